/*
 * Loads the template document, or creates a new one, and turns a load failure into an error dialog
 * and a false return. It then runs a modal DesignerWindow on the document, with the program
 * folder's reports subfolder and a settings store. The store is the designer's own only when none
 * is passed and a program folder is known.
 */
#include "templatedesigner.h"

#include "designerwindow.h"
#include "dialogs.h"
#include "lexicon.h"
#include "reportsettingsstore.h"
#include "templatedocument.h"
#include "templateerror.h"

#include <QDir>

bool designTemplate(const QString &path, const QString &programFolder, const DataSource *rows,
    Dialogs &dialogs, const Lexicon &lexicon, QWidget *parent, ReportSettingsStore *settings)
{
    std::unique_ptr<TemplateDocument> document;
    try {
        document = path.isEmpty() ? std::make_unique<TemplateDocument>()
                                  : std::make_unique<TemplateDocument>(path);
    } catch (const TemplateError &error) {
        dialogs.message(lexicon.getItem(Lexicon::Error), error.message(), Dialogs::Icon::Error);
        return false;
    }
    // The document is moved into the window.
    DesignerWindow window(std::move(document), dialogs, lexicon,
        QDir(programFolder).filePath(QStringLiteral("reports")), rows, parent);
    // One store per program folder in a process: a second copy would write back stale values.
    std::unique_ptr<ReportSettingsStore> own;
    // With no store passed and an empty program folder, the window gets null.
    if (!settings && !programFolder.isEmpty()) {
        own = std::make_unique<ReportSettingsStore>(programFolder);
        settings = own.get();
    }
    window.setSettingsStore(settings);
    // Blocks until the designer is closed.
    window.execModal();
    return true;
}
