// "Nová šablona z etiket": a geometry typed by hand is refused where it is wrong, the picture
// shows the sheet as the engine prints it, and the wizard writes a template that reproduces the
// sheet.
#include "labelstockcatalogue.h"
#include "labelstockdialog.h"
#include "labelstockpicture.h"
#include "labelstockwizard.h"
#include "lexicon.h"
#include "memorytable.h"
#include "preparer.h"
#include "scripteddialogs.h"
#include "templatereader.h"
#include "units.h"

#include <QAbstractSpinBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Field = LabelStockCheck::Field;

// Puts a value into the custom page's box for a field: a double box takes it as is, while a count
// gets an integer box and the value truncated by int(). The dialog reacts at once, since the tests
// read its problem right after.
void type(LabelStockDialog &dialog, Field field, double value)
{
    QAbstractSpinBox *box = dialog.customField(field);
    if (auto *number = qobject_cast<QDoubleSpinBox *>(box))
        number->setValue(value);
    else
        qobject_cast<QSpinBox *>(box)->setValue(int(value));
}

// The A4 sheet of 3 × 8 labels of 70 × 37 mm, typed on the custom page.
void typeShelfSheet(LabelStockDialog &dialog)
{
    // Index 1 of the dialog's pages is the one with the custom geometry fields.
    dialog.pages()->setCurrentIndex(1);
    type(dialog, Field::PaperWidth, 210);
    type(dialog, Field::PaperHeight, 297);
    type(dialog, Field::LabelWidth, 70);
    type(dialog, Field::LabelHeight, 37);
    type(dialog, Field::Columns, 3);
    type(dialog, Field::Rows, 8);
    type(dialog, Field::LeftOffset, 0);
    type(dialog, Field::TopOffset, 0.5);
    type(dialog, Field::HorizontalPitch, 70);
    type(dialog, Field::VerticalPitch, 37);
}

// Create is the Ok button of the dialog's button box, and the tests expect it enabled only while
// the typed geometry passes.
bool createEnabled(LabelStockDialog &dialog)
{
    return dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled();
}

}

class TestLabelStockWizard : public QObject
{
    Q_OBJECT
private slots:
    void wrongGeometryIsRefusedWhereTyped_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("message");
        // Four columns of 70 mm end at 280 mm, and the message gives both that end and the paper's
        // width.
        QTest::newRow("a fourth column")
            << int(Field::Columns) << 4.0
            << "Počet sloupců 4 je příliš velký: poslední sloupec končí 280 mm od levé hrany "
               "papíru, papír je široký 210 mm.";
        QTest::newRow("pitch under the label's width")
            << int(Field::HorizontalPitch) << 60.0
            << "Vodorovná rozteč 60 mm je menší než šířka etikety 70 mm: etikety by se překrývaly.";
        QTest::newRow("label wider than the paper")
            << int(Field::LabelWidth) << 250.0
            << "Etiketa široká 250 mm se nevejde na papír široký 210 mm.";
        // A 280 mm offset plus the 37 mm label ends at 317 mm, past the 297 mm paper.
        QTest::newRow("top offset pushes the first label off")
            << int(Field::TopOffset) << 280.0
            << "Horní okraj 280 mm je příliš velký: první etiketa přesahuje papír.";
        QTest::newRow("no rows") << int(Field::Rows) << 0.0 << "Počet řad musí být alespoň 1.";
    }
    void wrongGeometryIsRefusedWhereTyped()
    {
        QFETCH(int, field);
        QFETCH(double, value);
        QFETCH(QString, message);
        // A folder that does not exist leaves only the built-in products, so the dialog needs no
        // files.
        LabelStockCatalogue catalogue(QStringLiteral("/nonexistent"));
        LabelStockDialog dialog(catalogue);
        typeShelfSheet(dialog);
        // The typed sheet is accepted and can be drawn beforehand, so the single change below is
        // what gets refused.
        QVERIFY(dialog.problem().isEmpty());
        QVERIFY(createEnabled(dialog));
        QVERIFY(!LabelStockPicture::render(dialog.stock(), dialog.layout(), { 200, 280 }).isNull());

        type(dialog, Field(field), value);

        QCOMPARE(dialog.problem(), message);
        QCOMPARE(dialog.findChild<QLabel *>("labelStockProblem")->text(), message);
        // Create stays disabled. The loop below walks the fields from PaperWidth to VerticalPitch
        // by enum value, so it relies on those fields being numbered one after another; only the
        // changed field has a style sheet set.
        QVERIFY(!createEnabled(dialog));
        // Only the value to correct is marked.
        for (int f = Field::PaperWidth; f <= Field::VerticalPitch; ++f)
            QCOMPARE(!dialog.customField(Field(f))->styleSheet().isEmpty(), f == field);
    }

    void catalogueListShowsEachSizeOnce()
    {
        LabelStockCatalogue catalogue(QStringLiteral("/nonexistent"));
        LabelStockDialog dialog(catalogue);
        auto *list = dialog.findChild<QListWidget *>();
        QVERIFY(list);
        QStringList lines;
        for (int row = 0; row < list->count(); ++row)
            lines << list->item(row)->text();
        // Sizes are written with a decimal comma, and the counts as columns × rows.
        for (const char *line : { "Běžný arch A4 – 70 × 37 mm, 3 × 8",
                 "Běžný arch A4 – 48,5 × 25,4 mm, 4 × 10", "Termo role – 50 × 30 mm, 1 × 1" })
            QVERIFY2(lines.contains(QString::fromUtf8(line)), qPrintable(lines.join('\n')));
        // Each line carries its size once, as " mm" once and with no decimal point.
        for (const QString &text : std::as_const(lines))
            QVERIFY2(text.count(" mm") == 1 && !text.contains('.'), qPrintable(text));
    }

    void pictureShowsALabelInEveryPlace()
    {
        LabelStock sheet;
        sheet.labelWidthMm = 70;
        sheet.labelHeightMm = 37;
        sheet.nx = 3;
        sheet.ny = 8;
        sheet.y0Mm = 0.5;
        sheet.dxMm = 70;
        sheet.dyMm = 37;
        const QImage picture = LabelStockPicture::render(
            sheet, TemplateEdits::StarterLayout::NamePriceEan13, { 420, 594 });
        // One label takes 140 × 74 pixels on this picture, and the 0.5 mm top offset is 1 pixel.
        QCOMPARE(picture.size(), QSize(420, 594)); // 2 pixels a millimetre
        for (int place = 0; place < 24; ++place) {
            // Each rectangle stays a few pixels inside its label, at column·140 + 4 and 1 + row·74
            // + 4, so that only the layout's contents count; place 4 is column 1, row 1, at 144,
            // 79.
            const QRect inner(4 + place % 3 * 140, 5 + place / 3 * 74, 132, 64);
            int ink = 0;
            for (int y = inner.top(); y <= inner.bottom(); ++y)
                for (int x = inner.left(); x <= inner.right(); ++x)
                    ink += qGray(picture.pixel(x, y)) < 100;
            // More than 200 pixels darker than gray 100 in each place means the sample layout is
            // drawn in all 24 labels, not only the first.
            QVERIFY2(ink > 200, qPrintable(QString::number(place + 1)));
        }
        sheet.nx = 4; // no longer fits the paper: nothing to show
        // A null image means the picture has nothing to draw for this sheet.
        QVERIFY(LabelStockPicture::render(
            sheet, TemplateEdits::StarterLayout::NamePriceEan13, { 420, 594 })
                    .isNull());
    }

    void wizardWritesATemplateThatReproducesTheSheet()
    {
        QTemporaryDir folder;
        // The wizard works in the temporary folder, and the queued file answer points into its
        // reports folder.
        QDir(folder.path()).mkdir("reports");
        const QString path = folder.filePath("reports/regal.fr3");
        ScriptedDialogs dialogs;
        dialogs.fileAnswers.enqueue(path);
        Lexicon lexicon;
        LabelStockWizard wizard(folder.path(), dialogs, lexicon);
        // execDialog stands in for showing the dialog: it types the shelf sheet and accepts.
        wizard.execDialog = [](LabelStockDialog &dialog) {
            typeShelfSheet(dialog);
            return true;
        };
        QString opened;
        // openDesigner records the path it is given instead of opening a window.
        wizard.openDesigner = [&](const QString &p) { opened = p; };

        QCOMPARE(wizard.run(nullptr, nullptr), path);
        QCOMPARE(opened, path);
        const Report report = TemplateReader::load(path);
        MemoryTable rows({ "nazev", "cena", "kod" });
        // 25 rows for 24 places, so the 25th label starts page 2.
        for (int i = 0; i < 25; ++i)
            rows.appendRow({ QStringLiteral("Zboží %1").arg(i), 10.0, "859000001234" });
        const PreparedReport prepared = Preparer::prepare(report, rows);
        QCOMPARE(prepared.pageCount(), 2);
        QList<QPointF> origins;
        for (const PlacedBand &b : prepared.bands)
            if (b.band->isData())
                origins << QPointF(Units::pixelsToMm(b.x), Units::pixelsToMm(b.y));
        QCOMPARE(origins.size(), 25);
        for (int i = 0; i < 25; ++i) {
            // i = 24 wraps to place 0 at 0, 0.5 mm; i = 5 is column 2, row 1, at 140, 37.5 mm.
            const int place = i % 24;
            const QPointF expected(place % 3 * 70.0, 0.5 + place / 3 * 37.0);
            QVERIFY2(
                (origins[i] - expected).manhattanLength() < 0.01, qPrintable(QString::number(i)));
        }
    }

    void stoppingAtTheFileDialogWritesNothing()
    {
        QTemporaryDir folder;
        // With no file answer queued, run returns an empty path, never calls openDesigner and
        // leaves the folder without files.
        ScriptedDialogs dialogs; // the file dialog is cancelled
        Lexicon lexicon;
        LabelStockWizard wizard(folder.path(), dialogs, lexicon);
        wizard.execDialog = [](LabelStockDialog &dialog) {
            typeShelfSheet(dialog);
            return true;
        };
        bool opened = false;
        wizard.openDesigner = [&](const QString &) { opened = true; };

        QCOMPARE(wizard.run(nullptr, nullptr), QString());
        QVERIFY(!opened);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    }
};

QTEST_MAIN(TestLabelStockWizard)
#include "tst_labelstockwizard.moc"
