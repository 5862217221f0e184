#include "filelistbox.h"
#include "labelprinter.h"
#include "lexicon.h"
#include "liststore.h"
#include "listmodel.h"
#include "preparedlabels.h"
#include "programfolder.h"
#include "scripteddialogs.h"
#include "mainwindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

class TestTemplateLists : public QObject
{
    Q_OBJECT
    Lexicon lexicon;

    static QStringList items(const FileListBox *list)
    {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }

private slots:
    void bothListsShowTheTemplateFolder()
    {
        ProgramFolder folder;
        for (const char *name :
            { "reports/c.fr3", "reports/B.fr3", "reports/a.fr3", "reports/notes.txt",
                "reports/old.fr3.bak", "reports/.hidden.fr3", "reports/sub/inner.fr3", "x.fr3" })
            folder.write(name, "<TfrxReport/>");
        QDir(folder.path()).mkpath("reports/folder.fr3");

        ScriptedDialogs dialogs;
        MainWindow form(folder.path(), {}, dialogs, lexicon);
        QVERIFY(form.FormCreate());
        auto *flb1 = form.findChild<FileListBox *>("flb1");
        auto *flbnavrhar = form.findChild<FileListBox *>("flbnavrhar");
        QCOMPARE(items(flb1), (QStringList { "a.fr3", "B.fr3", "c.fr3" }));
        QCOMPARE(items(flbnavrhar), items(flb1));
        QVERIFY(!flb1->item(0)->icon().isNull());

        QCOMPARE(flb1->fileName(), QString());
        flb1->item(1)->setSelected(true);
        QCOMPARE(flb1->fileName(), folder.file("reports/B.fr3"));
        QCOMPARE(flbnavrhar->fileName(), QString());

        // A template saved meanwhile shows after the list is read again; the selection stays.
        folder.write("reports/A2.fr3", "<TfrxReport/>");
        flb1->update();
        QCOMPARE(items(flb1), (QStringList { "a.fr3", "A2.fr3", "B.fr3", "c.fr3" }));
        QCOMPARE(flb1->fileName(), folder.file("reports/B.fr3"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void doubleClickPrintsTheListInTheGridsOrder()
    {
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
        auto *flb1 = form.findChild<FileListBox *>("flb1");
        flb1->item(0)->setSelected(true);
        emit flb1->listDoubleClicked();
        QCOMPARE(pages, 1);
        QCOMPARE(printed, (QStringList { "Banány", "Chléb", "Mléko" }));
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(
            form.listView().sortOrder(), QStringLiteral("nazev ASC")); // printing changes nothing
    }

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
