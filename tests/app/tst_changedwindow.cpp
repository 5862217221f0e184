// Printing only what changed, as the user does it in the window: import, print, import the next
// export, take the offer, look at the grid and print only the changed items.
#include "exportoptionsdialog.h"
#include "filelistbox.h"
#include "labelhistory.h"
#include "labelprinter.h"
#include "lexicon.h"
#include "listmodel.h"
#include "liststore.h"
#include "mainwindow.h"
#include "previewwindow.h"
#include "programfolder.h"
#include "scripteddialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStringDecoder>
#include <QTest>

namespace {

const QByteArray firstExport = "8594001234561;;Mléko polotučné;24,9;;;;;;\r\n"
                               "8594000000013;;Chléb kmínový;39,5;;;;;;\r\n"
                               "8594000000020;;Máslo;59,9;;;;;;\r\n";
const QByteArray nextExport = "8594001234561;;Mléko polotučné;26,9;;;;;;\r\n"
                              "8594000000013;;Chléb kmínový;39,5;;;;;;\r\n"
                              "8594000000037;;Káva;129;;;;;;\r\n";

QString csvText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QStringDecoder("windows-1250").decode(file.readAll())
                                          : QString();
}

QStringList gridRows(const ListModel &view)
{
    QStringList rows;
    for (int row = 0; row < view.rowCount(); ++row)
        rows << view.data(view.index(row, ItemField::Nazev), Qt::DisplayRole).toString()
                + QStringLiteral(" | ")
                + view.data(view.index(row, ItemField::Cena), Qt::DisplayRole).toString();
    return rows;
}

} // namespace

class TestChangedWindow : public QObject
{
    Q_OBJECT
    Lexicon lexicon;

private slots:
    void importPrintImportShowsAndPrintsOnlyTheChanges()
    {
        ProgramFolder folder;
        QFile shipped(qEnvironmentVariable("LEMMIK_TEST_DATA")
            + "/../../data/reports/regalove-stitky-A4-3x8.fr3");
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        folder.write("reports/regal.fr3", shipped.readAll());
        ScriptedDialogs dialogs;
        MainWindow form(folder.path(), {}, dialogs, lexicon);
        QVERIFY(form.FormCreate());
        auto *flb1 = form.findChild<FileListBox *>("flb1");
        auto *tiskcb = form.findChild<QComboBox *>("tiskcb");
        auto *zmenenechb = form.findChild<QCheckBox *>("zmenenechb");
        auto *zmenenel = form.findChild<QLabel *>("zmenenel");
        auto *nacist = form.findChild<QPushButton *>("nacistseznamb");
        QVERIFY(flb1 && tiskcb && zmenenechb && zmenenel && nacist);
        flb1->item(0)->setSelected(true);
        const LabelHistory history(form.store());

        // The preview as the user leaves it: closed without output, or exported to a CSV file.
        QString exportTo;
        form.labelPrinter().setRunPreview([&](PreviewWindow &preview) {
            if (exportTo.isEmpty())
                return;
            preview.optionsDialog = [](ExportOptionsDialog &) { return true; };
            dialogs.fileAnswers << exportTo;
            preview.exportAs(ExportFormats::Format::Csv);
        });
        const auto print = [&](int choice, const QString &csv) {
            tiskcb->setCurrentIndex(choice);
            exportTo = csv;
            QFile::remove(csv);
            emit flb1->listDoubleClicked();
            return csvText(csv);
        };

        // The first import; a preview closed without printing keeps no history.
        dialogs.fileAnswers << folder.write("den1.txt", firstExport);
        nacist->click();
        QCOMPARE(form.listView().rowCount(), 3);
        print(0, QString());
        QCOMPARE(history.count(), 0);
        QString csv = print(0, folder.file("den1.csv"));
        QVERIFY2(csv.contains("Máslo") && csv.contains("Mléko"), qPrintable(csv));
        QCOMPARE(history.count(), 3);

        // The next day's export replaces the list; the program offers what changed.
        dialogs.shown.clear();
        dialogs.fileAnswers << folder.write("den2.txt", nextExport);
        dialogs.questionAnswers << true << true; // delete the previous items; show the changes
        nacist->click();
        QCOMPARE(dialogs.shown.size(), 3); // the file, the question about the old items, the offer
        QCOMPARE(dialogs.shown.last().caption, lexicon.getItem(Lexicon::Question));
        QCOMPARE(dialogs.shown.last().text, QStringLiteral("Změněno 2 položek — zobrazit?"));
        QVERIFY(zmenenechb->isChecked());
        QCOMPARE(tiskcb->currentText(), QStringLiteral("jen změněné")); // printing keeps the filter
        QCOMPARE(gridRows(form.listView()),
            (QStringList { "Mléko polotučné | 24,90 → 26,90", "Káva | nová 129,00" }));
        QCOMPARE(zmenenel->text(), QStringLiteral("Změněné položky: 2 z 3 (nové: 1)."));
        QVERIFY(!zmenenel->isHidden());

        // Only the changed ones print; then nothing is left to print.
        csv = print(2, folder.file("den2.csv"));
        QVERIFY2(csv.contains("Káva") && csv.contains("Mléko") && !csv.contains("Chléb"),
            qPrintable(csv));
        QCOMPARE(form.listView().rowCount(), 0);
        QCOMPARE(zmenenel->text(), QStringLiteral("Změněné položky: 0 z 3 (nové: 0)."));
        dialogs.shown.clear();
        QVERIFY(print(2, folder.file("den3.csv")).isEmpty());
        QCOMPARE(dialogs.messageTexts(),
            QStringList { "Od posledního tisku se nic nezměnilo, není co tisknout." });

        // The whole list again takes the filter off.
        csv = print(0, folder.file("cely.csv"));
        QVERIFY(!zmenenechb->isChecked());
        QVERIFY(zmenenel->isHidden());
        QCOMPARE(form.listView().rowCount(), 3);
        QVERIFY2(csv.contains("Chléb"), qPrintable(csv));
    }
};

QTEST_MAIN(TestChangedWindow)
#include "tst_changedwindow.moc"
