#include "templatedesigner.h"

#include "designerwindow.h"
#include "dialogs.h"
#include "lexicon.h"
#include "templatedocument.h"
#include "templateerror.h"

#include <QDir>

bool designTemplate(const QString &path, const QString &programFolder, const DataSource *rows,
    Dialogs &dialogs, const Lexicon &lexicon, QWidget *parent)
{
    std::unique_ptr<TemplateDocument> document;
    try {
        document = path.isEmpty() ? std::make_unique<TemplateDocument>()
                                  : std::make_unique<TemplateDocument>(path);
    } catch (const TemplateError &error) {
        dialogs.message(lexicon.getItem(Lexicon::Error), error.message(), Dialogs::Icon::Error);
        return false;
    }
    DesignerWindow window(std::move(document), dialogs, lexicon,
        QDir(programFolder).filePath(QStringLiteral("reports")), rows, parent);
    window.execModal();
    return true;
}
