/*
 * An undo step that hands the document's setTree() the tree from before or after a change; steps
 * with equal ids merge into one.
 */
#include "treechange.h"

#include "templatedocument.h"

TreeChange::TreeChange(TemplateDocument &document, const QString &name, Fr3Document before,
    Fr3Document after, int mergeId)
    : QUndoCommand(name)
    , m_document(document)
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_mergeId(mergeId)
{ }

void TreeChange::undo()
{
    m_document.setTree(m_before);
}

void TreeChange::redo()
{
    if (m_firstRedo) {
        m_firstRedo = false;
        return;
    }
    m_document.setTree(m_after);
}

bool TreeChange::mergeWith(const QUndoCommand *other)
{
    // Only steps of the same kind meet here (QUndoStack compares id() first).
    const auto *next = static_cast<const TreeChange *>(other);
    // The merged step keeps its own before tree and takes the later step's after tree and name.
    m_after = next->m_after;
    setText(next->text());
    return true;
}
