/*
 * Runs the new-template-from-stock flow. It shows the stock dialog, or asks execDialog instead,
 * builds the template bytes from the accepted stock and layout, and asks for a file under
 * reports/. It writes the file through QSaveFile, then opens the designer, or openDesigner
 * instead. Each stop on the way returns an empty path.
 */
#include "labelstockwizard.h"

#include "designertexts.h"
#include "dialogs.h"
#include "labelstockcatalogue.h"
#include "labelstockdialog.h"
#include "labelstockedits.h"
#include "lexicon.h"
#include "templatedesigner.h"

#include <QDir>
#include <QSaveFile>

LabelStockWizard::LabelStockWizard(
    const QString &programFolder, Dialogs &dialogs, const Lexicon &lexicon)
    : m_programFolder(programFolder)
    , m_dialogs(dialogs)
    , m_lexicon(lexicon)
{ }

QString LabelStockWizard::run(const DataSource *rows, QWidget *parent)
{
    // The dialog keeps a reference to the catalogue, so the catalogue is declared first and
    // outlives it.
    LabelStockCatalogue catalogue;
    LabelStockDialog dialog(catalogue, parent);
    const bool accepted = execDialog ? execDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (!accepted)
        return {};
    const QByteArray bytes = TemplateEdits::newTemplateForStock(dialog.stock(), dialog.layout());
    if (bytes.isEmpty()) // the dialog lets no such stock through
        return {};

    const QString reports = QDir(m_programFolder).filePath(QStringLiteral("reports"));
    const QString path = m_dialogs.saveFile(designerText("labelStock.saveTitle"), reports,
        designerText("labelStock.saveFilter"), QStringLiteral("fr3"));
    if (path.isEmpty())
        return {};
    QSaveFile file(path);
    // QSaveFile writes to a temporary file; only a complete write and a successful commit replace
    // the target.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_dialogs.message(m_lexicon.getItem(Lexicon::Error),
            designerText("labelStock.saveFailed")
                .arg(QDir::toNativeSeparators(path), file.errorString()),
            Dialogs::Icon::Error);
        return {};
    }
    if (openDesigner)
        openDesigner(path);
    else
        designTemplate(path, m_programFolder, rows, m_dialogs, m_lexicon, parent, settingsStore);
    return path;
}
