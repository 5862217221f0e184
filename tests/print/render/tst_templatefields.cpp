// Which free texts a template prints: what decides whether a changed text needs a new label.
#include "labelhistory.h"
#include "report.h"
#include "templatefields.h"
#include "templatereader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestTemplateFields : public QObject
{
    Q_OBJECT
private slots:
    // Each row names a shipped template and an optional text substitution in it. used is the set
    // of free texts the template should print, built from ComparedTexts values, and bit(n) stands
    // for the n-th text.
    void usedTexts_data()
    {
        QTest::addColumn<QString>("shipped");
        QTest::addColumn<QString>("replace"); // in the template's file: this …
        QTest::addColumn<QString>("with"); // … by this
        QTest::addColumn<int>("used");
        QTest::newRow("price tags print text1") << "cenovky-A4-2x5.fr3" << "" << "" << ComparedTexts::bit(1);
        QTest::newRow("business cards print all five") << "vizitky-A4-2x5.fr3" << "" << "" << ComparedTexts::All;
        QTest::newRow("shelf labels print none") << "regalove-stitky-A4-3x8.fr3" << "" << "" << ComparedTexts::None;
        // Only what stands in brackets is read from the list; the rest is printed as written.
        QTest::newRow("field in brackets, word outside")
            << "regalove-stitky-A4-3x8.fr3" << "Text=\"[frxDBDataset1.&#34;nazev&#34;]\""
            << "Text=\"text3: [frxDBDataset1.&#34;TEXT4&#34;]\"" << ComparedTexts::bit(4);
        // A text named only in the report script still counts as used. text2 is expected even
        // though no memo prints it.
        QTest::newRow("the script reads a text")
            << "regalove-stitky-A4-3x8.fr3" << "ScriptText.Text=\"begin&#13;&#10;&#13;&#10;end.\""
            << "ScriptText.Text=\"begin&#13;&#10;if &lt;frxDBDataset1.&#34;text2&#34;&gt; = '' then "
               "Memo1.Visible := False;&#13;&#10;end.\""
            << ComparedTexts::bit(2);
    }
    void usedTexts()
    {
        QFETCH(QString, shipped);
        QFETCH(QString, replace);
        QFETCH(QString, with);
        QFETCH(int, used);
        // Templates are found relative to the directory in LEMMIK_TEST_DATA. When it is unset the
        // path starts at the root, and the open fails with the file name shown.
        QFile file(qEnvironmentVariable("LEMMIK_TEST_DATA") + "/../../../data/reports/" + shipped);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QString text = QString::fromUtf8(file.readAll());
        if (!replace.isEmpty()) {
            // Requiring the text to be present stops a changed shipped template from silently
            // turning the row into an unmodified run.
            QVERIFY(text.contains(replace));
            text.replace(replace, with);
        }
        QTemporaryDir dir;
        // The copy keeps the shipped file name because TemplateReader::load takes a path, not
        // bytes.
        QFile changed(dir.filePath(shipped));
        QVERIFY(changed.open(QIODevice::WriteOnly));
        changed.write(text.toUtf8());
        changed.close();
        QCOMPARE(TemplateFields::usedTexts(TemplateReader::load(changed.fileName())), used);
    }
};

// Only template reading is exercised here, so no GUI application is created.
QTEST_GUILESS_MAIN(TestTemplateFields)
#include "tst_templatefields.moc"
