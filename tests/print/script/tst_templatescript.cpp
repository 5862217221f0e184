// Scripts of templates: the OnBeforePrint idioms of label templates change what each label
// prints, anything else is left out with one warning, and no script can hang or crash printing.

#include "memorytable.h"
#include "pagepainter.h"
#include "preparer.h"
#include "printedvalues.h"
#include "sharedfiles.h"
#include "templateerror.h"
#include "templatereader.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

QByteArray attribute(const QString &text)
{
    // XML turns a literal newline inside an attribute into a space when it reads it back. Writing
    // the newline as the CR LF character references keeps the script's lines, and so the line
    // numbers that warnings quote.
    return text.toHtmlEscaped()
        .replace(u'"', QStringLiteral("&#34;"))
        .replace(u'\n', QStringLiteral("&#13;&#10;"))
        .toUtf8();
}

// A page of labels: MasterData1 prints Memo1 (text1), Memo2 ("x") and BarCode1 (kod) for each
// row. handlers: component name -> OnBeforePrint procedure.
QByteArray labelTemplate(const QString &script, const QMap<QString, QString> &handlers)
{
    // Gives the OnBeforePrint attribute, with its leading space, for a component that handlers
    // names. Any other component gets nothing and has no handler.
    const auto on = [&](const char *name) -> QByteArray {
        const QString handler = handlers.value(QString::fromLatin1(name));
        return handler.isEmpty() ? QByteArray() : " OnBeforePrint=\"" + handler.toUtf8() + "\"";
    };
    // The script goes into ScriptText.Text. The expected labels show that BarCode1 prints its
    // DataField kod (1001…), not its designed Text 12345678.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport ScriptText.Text=\""
        + attribute(script)
        + "\">\n<Datasets><item DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\"/>"
          "</Datasets>\n<TfrxReportPage Name=\"Page1\" PaperWidth=\"100\" PaperHeight=\"100\">\n"
          "<TfrxMasterData Name=\"MasterData1\" Height=\"100\" Width=\"370\" "
          "DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\""
        + on("MasterData1")
        + ">\n<TfrxMemoView Name=\"Memo1\" Left=\"0\" Top=\"0\" Width=\"150\" Height=\"20\" "
          "Text=\"[frxDBDataset1.&#34;text1&#34;]\""
        + on("Memo1")
        + "/>\n<TfrxMemoView Name=\"Memo2\" Left=\"0\" Top=\"25\" Width=\"150\" Height=\"20\" "
          "Text=\"x\""
        + on("Memo2")
        + "/>\n<TfrxBarCodeView Name=\"BarCode1\" Left=\"160\" Top=\"0\" Width=\"200\" "
          "Height=\"90\" BarType=\"bcCode128\" DataSetName=\"frxDBDataset1\" DataField=\"kod\" "
          "Text=\"12345678\" Zoom=\"2\""
        + on("BarCode1") + "/>\n</TfrxMasterData>\n</TfrxReportPage>\n</TfrxReport>\n";
}

// The second row has an empty text1, so it is the label where the visibility idioms hide Memo1.
// Its text2 "akce" makes it the one row that the if and colour cases change.
MemoryTable rows()
{
    // The second row keeps text1 empty and text2 "akce" so that one label differs from the other
    // two.
    MemoryTable table({ "kod", "text1", "text2" });
    table.appendRow({ "1001", "Jablka", "ok" });
    table.appendRow({ "1002", "", "akce" });
    table.appendRow({ "1003", "Hrušky", "ok" });
    return table;
}

// What each label prints: "Memo1=Jablka Memo2=x BarCode1=1001" per row, in reading order,
// with a font colour other than black after the text.
QStringList printedLabels(const PreparedReport &prepared)
{
    // Keying by row keeps the labels in row order, however the rows fall across pages. Within a
    // row, items come in the order PrintedValues yields them: Memo1 and BarCode1 at Top 0 before
    // Memo2 at Top 25.
    QMap<int, QStringList> byRow;
    PrintedValues values(prepared);
    for (int page = 0; page < prepared.pageCount(); ++page)
        for (const PrintedObject &o : values.page(page)) {
            QString item = o.object->name + u'=' + o.text;
            // QColor::name gives "#rrggbb", so clRed shows as "#ff0000". A black font adds
            // nothing.
            if (o.object->font.color != Qt::black)
                item += u' ' + o.object->font.color.name();
            byRow[o.row].append(item);
        }
    QStringList labels;
    for (const QStringList &items : byRow)
        labels.append(items.join(u' '));
    return labels;
}

// Keeps only the warnings carrying the ".fr3, řádek " marker that every expected script warning
// contains. Warnings of other kinds do not affect the comparisons.
QStringList scriptWarnings(const PreparedReport &prepared)
{
    return prepared.warnings.filter(QStringLiteral(".fr3, řádek "));
}

// Only the file name matters here: the expected warnings quote it as "skript.fr3".
const QString testFile = QStringLiteral("/sablony/skript.fr3");

} // namespace

class TestTemplateScript : public QObject
{
    Q_OBJECT
private slots:
    void idiomsChangeEachLabel_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("handlerOf"); // the component whose OnBeforePrint runs it
        QTest::addColumn<QStringList>("labels");

        // Wraps a statement into a procedure named Handler, followed by an empty main block. This
        // is the shape that labelTemplate wires to the component in handlerOf.
        const auto handler = [](const QString &body) {
            return QStringLiteral("procedure Handler(Sender: TfrxComponent);\nbegin\n") + body
                + QStringLiteral("\nend;\n\nbegin\n\nend.");
        };
        // The second row has an empty text1, so its label lacks Memo1 entirely. A hidden object is
        // left out of the label, whereas an empty text still prints as "Memo1=".
        QTest::newRow("memo visible by a field")
            << handler(QStringLiteral("  Memo1.Visible := <frxDBDataset1.\"text1\"> <> '';"))
            << "MasterData1"
            << QStringList { "Memo1=Jablka BarCode1=1001 Memo2=x", "BarCode1=1002 Memo2=x",
                   "Memo1=Hrušky BarCode1=1003 Memo2=x" };
        // The body has no closing semicolon, and the handler belongs to the bar code itself. Only
        // row 1002 has text2 other than "ok", so only its label loses BarCode1.
        QTest::newRow("bar code hidden, handler of the bar code itself")
            << handler(QStringLiteral("BarCode1.Visible := <frxDBDataset1.\"text2\"> = 'ok'"))
            << "BarCode1"
            << QStringList { "Memo1=Jablka BarCode1=1001 Memo2=x", "Memo1= Memo2=x",
                   "Memo1=Hrušky BarCode1=1003 Memo2=x" };
        QTest::newRow("if then else sets a text")
            << handler(QStringLiteral(
                   "if <frxDBDataset1.\"text2\"> = 'akce' then\n    Memo2.Memo.Text := 'AKCE!'\n"
                   "  else\n    Memo2.Memo.Text := 'běžná cena';"))
            << "MasterData1"
            << QStringList { "Memo1=Jablka BarCode1=1001 Memo2=běžná cena",
                   "Memo1= BarCode1=1002 Memo2=AKCE!",
                   "Memo1=Hrušky BarCode1=1003 Memo2=běžná cena" };
        // The brackets are expanded again for each row, giving "Kód: 1001", "Kód: 1002" and "Kód:
        // 1003".
        QTest::newRow("a text with fields in brackets, set by the memo's own handler")
            << handler(QStringLiteral("Memo2.Text := 'Kód: [frxDBDataset1.\"kod\"]';")) << "Memo2"
            << QStringList { "Memo1=Jablka BarCode1=1001 Memo2=Kód: 1001",
                   "Memo1= BarCode1=1002 Memo2=Kód: 1002",
                   "Memo1=Hrušky BarCode1=1003 Memo2=Kód: 1003" };
        // For row 1001: Copy("ok", 1, 2) upper-cased is "OK", Trim leaves "abc" of length 3,
        // FormatFloat gives "2,50" with a decimal comma, LowerCase gives "x" and Pos gives 2.
        // Together that is "OK32,50x2".
        QTest::newRow("functions")
            << handler(QStringLiteral("Memo2.Lines.Text := UpperCase(Copy(<frxDBDataset1.\"text2\">"
                                      ", 1, 2)) + IntToStr(Length(Trim('  abc  '))) + "
                                      "FormatFloat('0.00', StrToFloat('2.5')) + "
                                      "LowerCase('X') + IntToStr(Pos('b', 'abc'));"))
            << "MasterData1"
            << QStringList { "Memo1=Jablka BarCode1=1001 Memo2=OK32,50x2",
                   "Memo1= BarCode1=1002 Memo2=AK32,50x2",
                   "Memo1=Hrušky BarCode1=1003 Memo2=OK32,50x2" };
        // Only row 1003 has a non-empty text1 and kod 1003, so only its label gets "ano!". Row
        // 1001 fails the kod test, and row 1002 fails the not.
        QTest::newRow("and, or, not, nested begin and a local variable")
            << QStringLiteral(
                   "procedure Handler(Sender: TfrxComponent);\nvar s: String;\nbegin\n"
                   "  s := 'ne';\n  if not (<frxDBDataset1.\"text1\"> = '') and "
                   "((<frxDBDataset1.\"kod\"> = '1003') or (1 > 2)) then\n  begin\n"
                   "    s := 'ano';\n  end;\n  Memo2.Text := s + '!';\nend;\n\nbegin\nend.")
            << "MasterData1"
            << QStringList { "Memo1=Jablka BarCode1=1001 Memo2=ne!",
                   "Memo1= BarCode1=1002 Memo2=ne!", "Memo1=Hrušky BarCode1=1003 Memo2=ano!" };
        // A change holds for its label only: the next label starts from the design again.
        QTest::newRow("no else: the next label is as designed")
            << handler(QStringLiteral(
                   "if <frxDBDataset1.\"kod\"> = '1001' then Memo1.Visible := False;"))
            << "MasterData1"
            << QStringList { "BarCode1=1001 Memo2=x", "Memo1= BarCode1=1002 Memo2=x",
                   "Memo1=Hrušky BarCode1=1003 Memo2=x" };
        // IIF picks clRed only for the "akce" row. clBlack adds no suffix, and the yellow
        // background (Memo2.Color) does not show in the label text at all.
        QTest::newRow("colours by name")
            << handler(QStringLiteral("Memo2.Font.Color := IIF(<frxDBDataset1.\"text2\"> = "
                                      "'akce', clRed, clBlack); Memo2.Color := clYellow;"))
            << "MasterData1"
            << QStringList { "Memo1=Jablka BarCode1=1001 Memo2=x",
                   "Memo1= BarCode1=1002 Memo2=x #ff0000", "Memo1=Hrušky BarCode1=1003 Memo2=x" };
        // The main block runs once before the report; handlers start from what it left.
        QTest::newRow("main block for the whole report")
            << QStringLiteral(
                   "procedure Handler(Sender: TfrxComponent);\nbegin\n  if "
                   "<frxDBDataset1.\"text2\"> = 'akce' then Memo1.Visible := False;\nend;\n\n"
                   "begin\n  Memo2.Text := 'vše';\n  Memo2.Font.Color := clBlue;\nend.")
            << "MasterData1"
            << QStringList { "Memo1=Jablka BarCode1=1001 Memo2=vše #0000ff",
                   "BarCode1=1002 Memo2=vše #0000ff",
                   "Memo1=Hrušky BarCode1=1003 Memo2=vše #0000ff" };
    }

    // The one handler is attached to handlerOf and the template is prepared over the three rows.
    // No supported idiom may raise a script warning.
    void idiomsChangeEachLabel()
    {
        QFETCH(QString, script);
        QFETCH(QString, handlerOf);
        QFETCH(QStringList, labels);
        const Report report = TemplateReader::read(
            labelTemplate(script, { { handlerOf, QStringLiteral("Handler") } }), testFile);
        const MemoryTable table = rows();
        const PreparedReport prepared = Preparer::prepare(report, table);
        QCOMPARE(printedLabels(prepared), labels);
        QCOMPARE(scriptWarnings(prepared), QStringList());
        // The template itself is as designed.
        QVERIFY(report.pages[0].bands[0].objects[0].visible);
        QCOMPARE(report.pages[0].bands[0].objects[1].text, QStringLiteral("x"));
    }

    // The printed page itself leaves out a bar code the script hid.
    void hiddenBarcodeIsNotPainted()
    {
        // The bar code is hidden only for kod 1002, the middle of the three labels.
        const QString script = QStringLiteral(
            "procedure Handler(Sender: TfrxComponent);\nbegin\n"
            "  BarCode1.Visible := <frxDBDataset1.\"kod\"> <> '1002';\nend;\n\nbegin\nend.");
        const Report report = TemplateReader::read(
            labelTemplate(script, { { QStringLiteral("MasterData1"), QStringLiteral("Handler") } }),
            testFile);
        const MemoryTable table = rows();
        const PreparedReport prepared = Preparer::prepare(report, table);
        QImage image(378, 378, QImage::Format_RGB32); // 100 mm at 96 dpi
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PagePainter(prepared).paint(painter, 0, 1.0, true);
        }
        const auto darkInBarcodeOf = [&](int label) {
            int dark = 0;
            // Band n starts at y = n × 100. The window from 10 to 80 down and from 165 to 355
            // across lies inside BarCode1 (Left 160, Width 200, Height 90) and clear of both
            // memos, which end at x = 150.
            for (int y = label * 100 + 10; y < label * 100 + 80; ++y)
                for (int x = 165; x < 355; ++x)
                    dark += qGray(image.pixel(x, y)) < 128;
            return dark;
        };
        // More than 1000 dark pixels means bars were painted. The hidden middle bar code must
        // leave its window fully white.
        QVERIFY(darkInBarcodeOf(0) > 1000);
        QCOMPARE(darkInBarcodeOf(1), 0);
        QVERIFY(darkInBarcodeOf(2) > 1000);
    }

    void outsideTheSubsetWarnsOnceAndPrints_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("goesOn"); // the rest of the handler still runs

        const QString file = QStringLiteral("Skript šablony skript.fr3, řádek ");
        QTest::newRow("loading a picture from a file")
            << "Memo1.Visible := True;\n  Logo.Picture.LoadFromFile('C:\\logo.bmp');"
            << file + "5: „Logo.Picture.LoadFromFile('C:\\logo.bmp')“ program neprovádí." << true;
        QTest::newRow("running a program")
            << "Exec('cmd /c del *.*');" << file + "4: „Exec('cmd /c del *.*')“ program neprovádí."
            << true;
        QTest::newRow("a loop of another kind")
            << "for i := 1 to 10 do Memo2.Text := 'x';"
            << file + "4: „for i := 1 to 10 do Memo2.Text := 'x'“ program neprovádí." << true;
        QTest::newRow("a property the program does not set")
            << "Memo2.Font.Size := 20;" << file + "4: vlastnost „Font.Size“ nelze nastavit."
            << true;
        QTest::newRow("an object the template lacks")
            << "Memo9.Visible := False;" << file + "4: objekt „Memo9“ v šabloně není." << true;
        QTest::newRow("colouring a band") << "MasterData1.Color := clRed;"
                                          << file + "4: u pásu „MasterData1“ skript mění jen Visible."
                                          << true;
        QTest::newRow("a field the list lacks")
            << "Memo2.Visible := <frxDBDataset1.\"neni\"> = '';"
            << file + "4: pole „neni“ v datové sadě „frxDBDataset1“ neexistuje." << true;
        // goesOn is false: once the script is stopped, the rest of the handler, including
        // Memo1.Text := 'po', does not run.
        QTest::newRow("an endless loop")
            << "while True do Memo2.Visible := True;"
            << file + "4: skript byl zastaven po 10000 krocích." << false;
        QTest::newRow("a text that doubles without end")
            << "s := 'abc';\n  while Length(s) > 0 do s := s + s;"
            << file + "5: text je delší než 100000 znaků." << false;
        // 5000 nested begin/if pieces are built around one assignment and closed by 5000 ends.
        QString deep;
        for (int i = 0; i < 5000; ++i)
            deep += QStringLiteral("begin if True then ");
        deep += QStringLiteral("Memo2.Text := 'hluboko'");
        for (int i = 0; i < 5000; ++i)
            deep += QStringLiteral(" end");
        // The level beyond the 64th and everything inside it is left out.
        QTest::newRow("5,000 nested blocks") << deep + u';'
                                             << file + "4: „"
                + QStringLiteral("begin if True then ").repeated(3).left(57)
                + "…“ program neprovádí." << true;
        // The open quote takes in the rest of the script. The quote shows the wrapper's newline
        // and indent as one space: 13 + 16 + 20 + 5 + 3 = 57 characters up to "be", and then the
        // ellipsis.
        QTest::newRow("an unfinished script") << "if (((( then Memo2.Text := 'x"
                                              << file
                + "4: „if (((( then Memo2.Text := 'x Memo1.Text := 'po'; end; be…“ program "
                  "neprovádí." << false;
    }

    void outsideTheSubsetWarnsOnceAndPrints()
    {
        QFETCH(QString, body);
        QFETCH(QString, warning);
        QFETCH(bool, goesOn);
        const QString script = QStringLiteral("procedure Handler(Sender: TfrxComponent);\nvar s: "
                                              "String; i: Integer;\nbegin\n  ")
            + body + QStringLiteral("\n  Memo1.Text := 'po';\nend;\n\nbegin\nend.");
        const Report report = TemplateReader::read(
            labelTemplate(script, { { QStringLiteral("MasterData1"), QStringLiteral("Handler") } }),
            testFile);
        MemoryTable table = rows();
        // 300 more rows make 303 labels. Exactly one warning is still expected, although the
        // handler runs once per label.
        for (int i = 0; i < 300; ++i)
            table.appendRow({ QString::number(2000 + i), "dál", "ok" });
        const PreparedReport prepared = Preparer::prepare(report, table);
        QCOMPARE(scriptWarnings(prepared), QStringList { warning });
        // Every label still prints, and what follows the failing statement still runs.
        const QStringList labels = printedLabels(prepared);
        QCOMPARE(labels.size(), 303);
        // Only the last label is checked: it starts with "Memo1=po" only when the statement after
        // the failure still ran.
        QCOMPARE(labels.last().startsWith(u"Memo1=po"), goesOn);
    }

    // The real templates with scripts prepare, with the warnings their scripts call for.
    void realTemplates_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("warnings");
        // Of all the shared templates, only thermal-30x20-two-bands.fr3 expects a script warning.
        // Every other template expects none.
        for (const auto &[row, path] : SharedFiles::realTemplates()) {
            const QString name = QFileInfo(path).fileName();
            QTest::newRow(qPrintable(row))
                << path
                << (name == u"thermal-30x20-two-bands.fr3" ? QStringList { QStringLiteral(
                        "Skript šablony thermal-30x20-two-bands.fr3, "
                        "řádek 4: objekt „memService“ v šabloně není.") }
                                                           : QStringList());
        }
    }

    void realTemplates()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, warnings);
        REQUIRE_SHARED(file);
        const Report report = TemplateReader::load(file);
        // Five rows over the columns kod, nazev, text1 and text2 give the templates' scripts
        // fields to read.
        MemoryTable table({ "kod", "nazev", "text1", "text2" });
        for (int i = 0; i < 5; ++i)
            table.appendRow({ QString::number(1000 + i), "Zboží", "a", "" });
        try {
            const PreparedReport prepared = Preparer::prepare(report, table);
            QCOMPARE(scriptWarnings(prepared), warnings);
        } catch (const TemplateError &e) {
            // Templates of other programs' data sets are refused before any script runs.
            QVERIFY2(e.message().contains(u"Datová sada"), qPrintable(e.message()));
            // A refused template must be one that expected no script warning.
            QVERIFY(warnings.isEmpty());
        }
    }
};

QTEST_MAIN(TestTemplateScript)
#include "tst_templatescript.moc"
