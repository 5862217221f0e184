#pragma once

#include "outcome.h"
#include "report.h"

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>

// The template being designed: the file's element tree (the only source of truth), the model
// read from it, the undo stack of every change, and where it is saved. Every change goes through
// apply(): the edit changes a copy of the tree, the model is rebuilt from it, and the tree before
// and after is kept on the undo stack, so undo gives back exactly what was there. The document
// knows nothing of windows or selection.
class TemplateDocument : public QObject
{
    Q_OBJECT
public:
    // A new template as the designer makes one: A4 portrait, 10 mm margins, one data band bound
    // to the label list, the list named in the template's data set list.
    TemplateDocument(QObject *parent = nullptr);
    // The template read from path; throws TemplateError when it cannot be read. A path that does
    // not exist gives a new template that will be saved there.
    explicit TemplateDocument(const QString &path, QObject *parent = nullptr);

    const Report &report() const { return m_report; }
    const Fr3Document &tree() const { return m_report.document; }
    QUndoStack *undoStack() { return &m_undo; }

    QString filePath() const { return m_path; }
    bool isModified() const { return !m_undo.isClean(); }

    // An edit changes the tree it is given; returning false means it changed nothing, and then
    // no undo step is made. Edits with the same mergeId that follow one another (a drag, a run of
    // arrow-key nudges) become one undo step; -1 never merges. A failing rebuild of the model
    // (TemplateError) leaves the document as it was and is passed on.
    bool apply(
        const QString &stepName, const std::function<bool(Fr3Document &)> &edit, int mergeId = -1);

    // Writes the tree to the file (atomically). A failure leaves the file as it was and the
    // document modified; the reason names the file.
    Outcome save();
    Outcome saveAs(const QString &path);

signals:
    // The model was rebuilt: after an edit, an undo or a redo.
    void changed();
    void filePathChanged(const QString &path);
    void modifiedChanged(bool modified);

private:
    friend class TreeChange;
    // Puts tree in place and rebuilds the model from it (undo and redo).
    void setTree(const Fr3Document &tree);

    Report m_report;
    QString m_path;
    QUndoStack m_undo;
};
