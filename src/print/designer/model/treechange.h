#pragma once

#include "fr3document.h"

#include <QUndoCommand>

class TemplateDocument;

// One undo step of the designer: the whole tree before and after the change. The tree is
// implicitly shared, so keeping both costs little, and undo is exact by construction.
class TreeChange : public QUndoCommand
{
public:
    TreeChange(TemplateDocument &document, const QString &name, Fr3Document before,
        Fr3Document after, int mergeId);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    TemplateDocument &m_document;
    Fr3Document m_before, m_after;
    int m_mergeId;
    bool m_firstRedo = true; // the change is already in place when the step is pushed
};
