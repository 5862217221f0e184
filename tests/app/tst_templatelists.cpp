/*
 * Qt Test cases for the window's two template lists, flb1 and flbnavrhar, which FormCreate fills
 * from the reports folder. Tests write files into a fresh ProgramFolder, start the window and read
 * the rows through items(). They then select, reload or print to check names, paths and order.
 * Printing is caught through the label printer's preview callback, so no printer is involved.
 */
#include "filelistbox.h"
#include "labelprinter.h"
#include "lexicon.h"
#include "listmodel.h"
#include "liststore.h"
#include "mainwindow.h"
#include "preparedlabels.h"
#include "programfolder.h"
#include "scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

class TestTemplateLists : public QObject
{
    Q_OBJECT
    Lexicon lexicon;

    // The row texts, top to bottom.
    static QStringList items(const FileListBox *list)
    {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }

private slots:
    // Only .fr3 files directly in reports that are not hidden are listed. The .txt, .bak, hidden
    // and nested files, the folder named like a template, and x.fr3 outside reports are left out.
    // Case does not affect the order, so B.fr3 falls between a.fr3 and c.fr3. fileName is empty
    // without a selection and the full path with one, and selecting in flb1 leaves flbnavrhar
    // unselected.
    void bothListsShowTheTemplateFolder()
    {
        ProgramFolder folder;
        for (const char *name :
            { "reports/c.fr3", "reports/B.fr3", "reports/a.fr3", "reports/notes.txt",
                "reports/regálové štítky A4 3×8 s čárovým kódem EAN-13 a cenou za kus.fr3",
                "reports/old.fr3.bak", "reports/.hidden.fr3", "reports/sub/inner.fr3", "x.fr3" })
            folder.write(name, "<TfrxReport/>");
        QDir(folder.path()).mkpath("reports/folder.fr3");

        ScriptedDialogs dialogs;
        MainWindow form(folder.path(), {}, dialogs, lexicon);
        QVERIFY(form.FormCreate());
        auto *flb1 = form.findChild<FileListBox *>("flb1");
        auto *flbnavrhar = form.findChild<FileListBox *>("flbnavrhar");
        const QString longName("regálové štítky A4 3×8 s čárovým kódem EAN-13 a cenou za kus.fr3");
        QCOMPARE(items(flb1), (QStringList { "a.fr3", "B.fr3", "c.fr3", longName }));
        QCOMPARE(items(flbnavrhar), items(flb1));
        // A name wider than the list shows whole when the mouse rests on it.
        QCOMPARE(flb1->item(3)->toolTip(), longName);
        QVERIFY(!flb1->item(0)->icon().isNull());

        QCOMPARE(flb1->fileName(), QString());
        flb1->item(1)->setSelected(true);
        QCOMPARE(flb1->fileName(), folder.file("reports/B.fr3"));
        QCOMPARE(flbnavrhar->fileName(), QString());

        // A template saved meanwhile shows after the list is read again; the selection stays.
        folder.write("reports/A2.fr3", "<TfrxReport/>");
        // The selection stays on the same file, though B.fr3 has moved down a row.
        flb1->update();
        QCOMPARE(items(flb1), (QStringList { "a.fr3", "A2.fr3", "B.fr3", "c.fr3", longName }));
        QCOMPARE(flb1->fileName(), folder.file("reports/B.fr3"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void doubleClickOrEnterPrintsTheListInTheGridsOrder_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("double-click") << false;
        QTest::newRow("Enter") << true;
    }
    // The grid is sorted by name before printing, so the labels must come out in that order, not
    // in insertion order. The callback counts pages and collects nazev for each band whose row is
    // not negative. pages starts at -1, so a preview that never runs fails the check.
    void doubleClickOrEnterPrintsTheListInTheGridsOrder()
    {
        QFETCH(bool, byKeyboard);
        ProgramFolder folder;
        QFile shipped(qEnvironmentVariable("LEMMIK_TEST_DATA")
            + "/../../data/reports/regalove-stitky-A4-3x8.fr3");
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        folder.write("reports/regal.fr3", shipped.readAll());
        ScriptedDialogs dialogs;
        MainWindow form(folder.path(), {}, dialogs, lexicon);
        QVERIFY(form.FormCreate());
        for (const char *name : { "Mléko", "Chléb", "Banány" }) {
            Item item;
            item.nazev = QString::fromUtf8(name);
            form.store().insertItem(item);
        }
        form.listView().reopen();
        form.DBGrid1TitleClick(ItemField::Nazev); // the grid shows them sorted by name

        QStringList printed;
        int pages = -1;
        form.labelPrinter().setShowPreview([&](PreparedLabels &labels) {
            pages = labels.prepared.pageCount();
            const int nazev = labels.data->fieldIndex("nazev");
            for (const PlacedBand &band : labels.prepared.bands) {
                if (band.row >= 0)
                    printed << labels.data->value(band.row, nazev).toString();
            }
        });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *flb1 = form.findChild<FileListBox *>("flb1");
        // The single click selects the template first, which the double-click or Enter then
        // prints.
        const QPoint onItem = flb1->visualItemRect(flb1->item(0)).center();
        QTest::mouseClick(flb1->viewport(), Qt::LeftButton, {}, onItem);
        if (byKeyboard)
            QTest::keyClick(flb1, Qt::Key_Return);
        else
            QTest::mouseDClick(flb1->viewport(), Qt::LeftButton, {}, onItem);
        QCOMPARE(pages, 1);
        QCOMPARE(printed, (QStringList { "Banány", "Chléb", "Mléko" }));
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(
            form.listView().sortOrder(), QStringLiteral("nazev ASC")); // printing changes nothing
    }

    // A missing reports folder is not created and leaves the list empty. A label in the window
    // names it instead of a dialog, and start-up still reaches its status message.
    void missingFolderIsReportedNotCreated()
    {
        ProgramFolder folder;
        ScriptedDialogs dialogs;
        MainWindow form(folder.path(), {}, dialogs, lexicon);
        QVERIFY(form.FormCreate());
        QCOMPARE(form.findChild<FileListBox *>("flb1")->count(), 0);
        QVERIFY(!QDir(folder.file("reports")).exists());
        auto *note = form.findChild<QLabel *>("reportsMissingl");
        QVERIFY(note);
        QVERIFY(note->text().contains("reports"));
        QCOMPARE(form.findChild<QStatusBar *>("sb1")->currentMessage(), lexicon.getItem(27));
        QVERIFY(dialogs.shown.isEmpty());
    }
};

QTEST_MAIN(TestTemplateLists)
#include "tst_templatelists.moc"
