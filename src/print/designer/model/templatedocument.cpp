/*
 * Holds the report read from a template and routes every change through copies of its element
 * tree. apply() runs an edit on a copy, setTree() rebuilds the model from that copy and only then
 * swaps it in, and a TreeChange carrying both trees goes onto the undo stack. The clean state of
 * the undo stack stands for the saved state: save() marks it clean, and its cleanChanged signal
 * drives modifiedChanged.
 */
#include "templatedocument.h"

#include "newtemplate.h"
#include "templateerror.h"
#include "templatereader.h"
#include "templatewriter.h"
#include "treechange.h"

#include <QDir>
#include <QFileInfo>

TemplateDocument::TemplateDocument(QObject *parent)
    : QObject(parent)
    , m_report(TemplateReader::read(NewTemplate::bytes(), QString()))
{
    connect(&m_undo, &QUndoStack::cleanChanged, this,
        [this](bool clean) { emit modifiedChanged(!clean); });
}

// A path with no file behind it still becomes the document's path, so the first save() writes
// there.
TemplateDocument::TemplateDocument(const QString &path, QObject *parent)
    : QObject(parent)
    , m_report(QFileInfo::exists(path) ? TemplateReader::load(path)
                                       : TemplateReader::read(NewTemplate::bytes(), path))
    , m_path(path)
{
    m_report.fileName = path;
    connect(&m_undo, &QUndoStack::cleanChanged, this,
        [this](bool clean) { emit modifiedChanged(!clean); });
}

bool TemplateDocument::apply(
    const QString &stepName, const std::function<bool(Fr3Document &)> &edit, int mergeId)
{
    // Two copies are made so that before stays untouched for undo, whatever the edit does to
    // after.
    const Fr3Document before = m_report.document;
    Fr3Document after = before;
    if (!edit(after))
        return false;
    setTree(after); // throws before anything changed when the new tree cannot be read
    // Pushing calls redo() at once; TreeChange skips that first call because setTree() has already
    // run.
    m_undo.push(new TreeChange(*this, stepName, before, after, mergeId));
    return true;
}

void TemplateDocument::setTree(const Fr3Document &tree)
{
    // The model is rebuilt in a copy, so a rebuild that throws leaves m_report and its model as
    // they were and emits nothing.
    Report rebuilt = m_report;
    rebuilt.document = tree;
    TemplateReader::rebuildModel(rebuilt);
    m_report = std::move(rebuilt);
    emit changed();
}

Outcome TemplateDocument::save()
{
    if (m_path.isEmpty())
        return Outcome::failed(QStringLiteral("Šablona zatím nemá jméno souboru."));
    try {
        TemplateWriter::save(m_report, m_path);
    } catch (const TemplateError &error) {
        return Outcome::failed(error.message());
    }
    // Only a successful write marks the stack clean, which emits modifiedChanged(false) through
    // the connection made in the constructor.
    m_undo.setClean();
    return Outcome::done();
}

Outcome TemplateDocument::saveAs(const QString &path)
{
    // The new path is set before saving because save() writes to m_path; on failure both path and
    // file name go back to the previous ones.
    const QString previous = m_path;
    m_path = path;
    m_report.fileName = path;
    const Outcome saved = save();
    if (!saved) {
        m_path = previous;
        m_report.fileName = previous;
        return saved;
    }
    emit filePathChanged(path);
    return saved;
}
