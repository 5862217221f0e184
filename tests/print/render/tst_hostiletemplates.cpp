// Templates a user may receive from someone else, built to exhaust the engine: each is refused
// with a message or printed within bounds, quickly, and never crashes.

#include "memorytable.h"
#include "pagepainter.h"
#include "preparer.h"
#include "templateerror.h"
#include "templatereader.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// Escapes text for use inside a double-quoted XML attribute: markup characters go through
// toHtmlEscaped, and any double quote becomes &#34;, the same form the data rows use around the
// field name.
QByteArray escaped(const QString &text)
{
    return text.toHtmlEscaped().replace(QStringLiteral("\""), QStringLiteral("&#34;")).toUtf8();
}

// One A4 page with one data band holding one text object.
QByteArray templateWith(const QByteArray &pageAttributes, const QByteArray &bandAttributes,
    const QByteArray &memoAttributes)
{
    // The caller's attribute strings are spliced in verbatim, so each must already be well-formed
    // attribute text. The report declares one dataset, frxDBDataset1; the band is 40 high and the
    // memo 200 by 30 at its top-left corner.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport>\n"
           "<Datasets><item DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\"/></Datasets>\n"
           "<TfrxReportPage Name=\"Page1\" "
        + pageAttributes + ">\n<TfrxMasterData Name=\"MasterData1\" Height=\"40\" Width=\"700\" "
        + bandAttributes
        + ">\n<TfrxMemoView Name=\"Memo1\" Left=\"0\" Top=\"0\" Width=\"200\" Height=\"30\" "
        + memoAttributes + "/>\n</TfrxMasterData>\n</TfrxReportPage>\n</TfrxReport>\n";
}

// A4 size, 210 by 297, used by every row except those testing the paper size.
const QByteArray a4 = "PaperWidth=\"210\" PaperHeight=\"297\"";
// Binds the band to the template's one dataset, which is the three-row table the test fills; the
// endless-rows case replaces this with RowCount.
const QByteArray listBand = "DataSet=\"frxDBDataset1\" DataSetName=\"frxDBDataset1\"";

} // namespace

class TestHostileTemplates : public QObject
{
    Q_OBJECT
private slots:
    void refusedOrBounded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Each row gives the template bytes and the text expected in the TemplateError message. An
        // empty refusal means the template must be read, prepared and painted without throwing.
        QTest::addColumn<QString>("refusal"); // part of the message; empty: prints

        // Negative, not-a-number, overflowing and zero widths must each be refused with the
        // paper-size message; the height stays a valid 297.
        for (const char *size : { "-5", "NaN", "1e308", "0" })
            QTest::addRow("paper width %s", size) << templateWith(
                QByteArray("PaperWidth=\"") + size + "\" PaperHeight=\"297\"", listBand,
                "Text=\"x\"") << QStringLiteral("rozměr papíru");
        // A virtual row count of 2147483647 must be refused with a message that names the 100000
        // limit.
        QTest::newRow("endless virtual rows") << templateWith(a4, "RowCount=\"2147483647\"",
            "Text=\"x\"") << QStringLiteral("nejvýše lze 100000");
        // The remaining rows must print. Here the field cena (24.9 in each of the three rows) is
        // formatted with a width of a billion.
        QTest::newRow("format width of a billion") << templateWith(a4, listBand,
            "Text=\"[frxDBDataset1.&#34;cena&#34;]\" DisplayFormat.Kind=\"fkNumeric\" "
            "DisplayFormat.FormatStr=\"%999999999.2m\"")
                                                   << QString();
        QTest::newRow("format precision of a billion") << templateWith(a4, listBand,
            "Text=\"[frxDBDataset1.&#34;cena&#34;]\" DisplayFormat.Kind=\"fkNumeric\" "
            "DisplayFormat.FormatStr=\"%.999999999f\"") << QString();
        // Nested 5000 deep around 1 inside one expression bracket; escaped keeps the attribute
        // well-formed.
        QTest::newRow("5,000 nested parentheses") << templateWith(a4, listBand,
            "Text=\"[" + escaped(QString(5000, u'(') + u'1' + QString(5000, u')')) + "]\"")
                                                  << QString();
        QTest::newRow("100,000 leading minus signs")
            << templateWith(a4, listBand, "Text=\"[" + QByteArray(100000, '-') + "1]\"")
            << QString();
        // Unclosed brackets only, then 50,000 opening brackets followed by 50,000 closing ones.
        QTest::newRow("100,000 opening brackets")
            << templateWith(a4, listBand, "Text=\"" + QByteArray(100000, '[') + "\"") << QString();
        QTest::newRow("100,000 bracket pairs nested") << templateWith(
            a4, listBand, "Text=\"" + QByteArray(50000, '[') + QByteArray(50000, ']') + "\"")
                                                      << QString();
    }

    void refusedOrBounded()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        // Column names match the fields the templates refer to; kod holds 0, 1 and 2, and cena
        // holds 24.9.
        MemoryTable rows({ "kod", "cena" });
        for (int i = 0; i < 3; ++i)
            rows.appendRow({ QString::number(i), 24.9 });

        QString message;
        // Only TemplateError is caught, from reading, preparing or painting; any other exception
        // escapes and fails the test.
        try {
            const Report report = TemplateReader::read(bytes, QStringLiteral("cizi.fr3"));
            const PreparedReport prepared = Preparer::prepare(report, rows);
            // A template that is accepted must produce at least one page.
            QVERIFY(prepared.pageCount() >= 1);
            QImage image(210, 297, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&image);
            PagePainter(prepared).paint(painter, 0, 0.26, true);
        } catch (const TemplateError &error) {
            message = error.message();
        }
        // QVERIFY2 prints the message on failure, so an unexpected refusal shows its text.
        if (refusal.isEmpty())
            QVERIFY2(message.isEmpty(), qPrintable(message));
        else
            QVERIFY2(message.contains(refusal), qPrintable(message));
    }
};

QTEST_MAIN(TestHostileTemplates)
#include "tst_hostiletemplates.moc"
