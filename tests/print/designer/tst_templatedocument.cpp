/*
 * Tests TemplateDocument, which holds an .fr3 template as an Fr3Document tree and as the Report
 * model returned by report(). Edits are closures passed to apply; they go onto an undo stack and
 * are written out by save or saveAs. Most tests copy a template into a ProgramFolder and open that
 * copy. They check results by reloading the saved file with TemplateReader, or by comparing the
 * tree's serialized bytes with those that were read.
 */
#include "objectedits.h"
#include "programfolder.h"
#include "sharedfiles.h"
#include "templatedocument.h"
#include "templatereader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

// Reads one value of the model that was read back from a saved file.
using ReadBack = std::function<QVariant(const Report &)>;
Q_DECLARE_METATYPE(ReadBack)

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array rather than an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Within each page, band objects are searched before the page's own objects. The first object with
// that name wins, and the pointer points into the given report, so it is valid only while that
// report lives.
const ReportObject *objectNamed(const Report &report, const QString &name)
{
    for (const ReportPage &page : report.pages) {
        for (const Band &band : page.bands)
            for (const ReportObject &object : band.objects)
                if (object.name == name)
                    return &object;
        for (const ReportObject &object : page.objects)
            if (object.name == name)
                return &object;
    }
    return nullptr;
}

// Changes one attribute of a component through the document, as the designer's panels do.
bool setOn(TemplateDocument &document, const QString &component, const QString &attribute,
    const QVariant &value, int mergeId = -1)
{
    // apply reports false when the closure does. This happens when no element has that name or
    // when setAttribute refuses, so a missing component adds no undo step. A mergeId of -1 is the
    // default passed by callers that give none.
    return document.apply(
        QStringLiteral("Změnit"),
        [&](Fr3Document &tree) {
            const std::optional<ElementPath> path = tree.root.findPath(component);
            return path && tree.setAttribute(*path, attribute, value);
        },
        mergeId);
}

const ReportObject &object(const Report &report, const QString &name)
{
    // A default object returned for a missing name lets the read-back lambdas take a reference
    // without a null check. A missing object then shows up as a value that does not match.
    static const ReportObject none;
    const ReportObject *o = objectNamed(report, name);
    return o ? *o : none;
}

// The first text object of a template, wherever it stands.
const ReportObject *firstText(const Report &report)
{
    // Uses the same search order as objectNamed, but selects the first object of kind Memo.
    for (const ReportPage &page : report.pages) {
        for (const Band &band : page.bands)
            for (const ReportObject &object : band.objects)
                if (object.kind == ObjectKind::Memo)
                    return &object;
        for (const ReportObject &object : page.objects)
            if (object.kind == ObjectKind::Memo)
                return &object;
    }
    return nullptr;
}

// A line of a template without the attributes a font change writes.
QByteArray withoutFontChange(QByteArray line)
{
    // The pattern includes the leading space and matches either attribute case-insensitively, so
    // removing it leaves the rest of the line exactly as written.
    static const QRegularExpression written(QStringLiteral(" (Font\\.Name|ParentFont)=\"[^\"]*\""),
        QRegularExpression::CaseInsensitiveOption);
    return QString::fromUtf8(line).remove(written).toUtf8();
}

} // namespace

class TestTemplateDocument : public QObject
{
    Q_OBJECT
private slots:
    // An edit, its undo and its redo: the model follows, undo gives back the very bytes that
    // were read, and saving writes the edit.
    void editUndoRedoSave()
    {
        ProgramFolder folder;
        const QByteArray original
            = readAll(QStringLiteral(LEMMIK_DATA_DIR "/reports/cedulka-A5.fr3"));
        const QString path = folder.write(QStringLiteral("reports/cedulka-A5.fr3"), original);
        TemplateDocument document(path);
        // The spy counts modifiedChanged emissions; one edit from the clean state should emit it
        // exactly once.
        QSignalSpy modified(&document, &TemplateDocument::modifiedChanged);
        QVERIFY(!document.isModified());

        QVERIFY(setOn(document, QStringLiteral("Nazev"), QStringLiteral("Font.Name"),
            QStringLiteral("Times New Roman")));
        QCOMPARE(objectNamed(document.report(), QStringLiteral("Nazev"))->font.family,
            QStringLiteral("Times New Roman"));
        QVERIFY(document.isModified());
        QCOMPARE(modified.count(), 1);

        document.undoStack()->undo();
        QCOMPARE(objectNamed(document.report(), QStringLiteral("Nazev"))->font.family,
            QStringLiteral("Arial"));
        // Undo must restore the serialized tree byte for byte, not just an equal model.
        QCOMPARE(document.tree().serialize(), original);
        QVERIFY(!document.isModified());

        document.undoStack()->redo();
        QVERIFY(document.save().ok());
        QVERIFY(!document.isModified());
        // Reads the file from disk rather than the document's own model, so the check covers what
        // save actually wrote.
        const Report saved = TemplateReader::load(path);
        QCOMPARE(objectNamed(saved, QStringLiteral("Nazev"))->font.family,
            QStringLiteral("Times New Roman"));
    }

    // A drag is many small moves with one merge id: one undo step back to where it began.
    void mergedStepsAreOneUndoStep()
    {
        TemplateDocument document;
        // Inserts Memo1 at Left 10 under MasterData1 of the new empty template, as one undo step
        // without a merge id.
        QVERIFY(document.apply(QStringLiteral("Vložit"), [](Fr3Document &tree) {
            Fr3Element memo;
            memo.name = QStringLiteral("TfrxMemoView");
            memo.attributes = { { QStringLiteral("Name"), QStringLiteral("Memo1") },
                { QStringLiteral("Left"), QStringLiteral("10") },
                { QStringLiteral("Top"), QStringLiteral("0") },
                { QStringLiteral("Width"), QStringLiteral("100") },
                { QStringLiteral("Height"), QStringLiteral("20") } };
            tree.root.findByName(QStringLiteral("MasterData1"))->children.append(memo);
            return true;
        }));
        constexpr int dragId = 1;
        // Thirty moves, to Left 11 through 40, all share dragId. They merge into one step, so
        // together with the insertion the stack holds 2 entries, and one undo returns to 10.
        for (int left = 11; left <= 40; ++left)
            QVERIFY(setOn(
                document, QStringLiteral("Memo1"), QStringLiteral("Left"), double(left), dragId));
        QCOMPARE(document.undoStack()->count(), 2);
        QCOMPARE(objectNamed(document.report(), QStringLiteral("Memo1"))->left, 40.0);
        document.undoStack()->undo();
        QCOMPARE(objectNamed(document.report(), QStringLiteral("Memo1"))->left, 10.0);
    }

    // An edit that changes nothing, or a tree the reader refuses, makes no undo step.
    void refusedEditsLeaveNoStep()
    {
        TemplateDocument document;
        // A closure that returns false makes apply return false and pushes nothing.
        QVERIFY(!document.apply(QStringLiteral("Nic"), [](Fr3Document &) { return false; }));
        QVERIFY(!setOn(document, QStringLiteral("Neexistuje"), QStringLiteral("Left"), 1.0));
        QCOMPARE(document.undoStack()->count(), 0);
        QVERIFY(!document.isModified());
    }

    // A save that cannot write says why, leaves the file alone and keeps the changes.
    void failedSaveKeepsTheChanges()
    {
        ProgramFolder folder;
        const QString path = folder.write(QStringLiteral("reports/a.fr3"),
            readAll(QStringLiteral(LEMMIK_DATA_DIR "/reports/cedulka-A5.fr3")));
        TemplateDocument document(path);
        QVERIFY(setOn(document, QStringLiteral("Nazev"), QStringLiteral("Left"), 5.0));
        // The target's directory does not exist, so saveAs fails. The reason must name the file,
        // and the document keeps its path and its modified state.
        const Outcome saved = document.saveAs(folder.file(QStringLiteral("missing/dir/b.fr3")));
        QVERIFY(!saved.ok());
        QVERIFY(saved.reason().contains(QStringLiteral("b.fr3")));
        QVERIFY(document.isModified());
        QCOMPARE(document.filePath(), path);
    }

    void fontChangeTouchesOnlyThatAttribute_data();
    void fontChangeTouchesOnlyThatAttribute();
    void propertySavesAndReadsBack_data();
    void propertySavesAndReadsBack();

    // A path that does not exist yet opens a new template that saves there.
    void newFileSavesWhereItWasNamed()
    {
        ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("nova.fr3"));
        TemplateDocument document(path);
        // A path with no file yet opens a default template with one page 210 mm wide and a
        // frxDBDataset1 dataset; once saved, it reloads with one band.
        QCOMPARE(document.report().pages.size(), size_t(1));
        QCOMPARE(document.report().pages.front().paperWidthMm, 210.0);
        QVERIFY(document.report().dataSetNames.contains(QStringLiteral("frxDBDataset1")));
        QVERIFY(document.save().ok());
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(TemplateReader::load(path).pages.front().bands.size(), size_t(1));
    }
};

void TestTemplateDocument::fontChangeTouchesOnlyThatAttribute_data()
{
    QTest::addColumn<QString>("path");
    const QDir shipped(QStringLiteral(LEMMIK_DATA_DIR "/reports"));
    // Rows are the shipped .fr3 files sorted by name, followed by the name and path pairs that
    // SharedFiles::realTemplates yields.
    for (const QString &name : shipped.entryList({ "*.fr3" }, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << shipped.filePath(name);
    for (const auto &[name, path] : SharedFiles::realTemplates())
        QTest::newRow(qPrintable(name)) << path;
}

// Every shipped template and every real one opens, takes a font change on a text object and is
// saved; the saved file differs from the original only in the line of that object, by the font
// name and the ParentFont="False" that marks a font as the object's own.
void TestTemplateDocument::fontChangeTouchesOnlyThatAttribute()
{
    QFETCH(QString, path);
    REQUIRE_SHARED(path);
    ProgramFolder folder;
    const QByteArray original = readAll(path);
    // The copy keeps the original file name under reports/ in the program folder, so the original
    // is never written.
    const QString copy
        = folder.write(QStringLiteral("reports/") + QFileInfo(path).fileName(), original);
    TemplateDocument document(copy);
    const ReportObject *text = firstText(document.report());
    QVERIFY(text);
    const QString name = text->name;
    // The new font always differs from the current one: Courier New, unless the text already uses
    // it, in which case Verdana.
    const QString font = text->font.family == u"Courier New" ? QStringLiteral("Verdana")
                                                             : QStringLiteral("Courier New");
    QVERIFY(setOn(document, name, QStringLiteral("Font.Name"), font));
    QVERIFY(document.save().ok());
    QCOMPARE(object(TemplateReader::load(copy), name).font.family, font);

    // Splitting on '\n' keeps any '\r' inside each line, so line endings are compared too. An
    // equal line count rules out lines being added or dropped.
    const QList<QByteArray> before = original.split('\n');
    const QList<QByteArray> after = readAll(copy).split('\n');
    QCOMPARE(after.size(), before.size());
    int changed = 0;
    for (int i = 0; i < before.size(); ++i) {
        if (before[i] == after[i])
            continue;
        ++changed;
        // The one changed line must carry the new font. Once Font.Name and ParentFont are removed
        // from both versions, it must equal the original line.
        QVERIFY2(after[i].contains(font.toUtf8()), after[i].constData());
        QCOMPARE(withoutFontChange(after[i]), withoutFontChange(before[i]));
    }
    QCOMPARE(changed, 1);
}

void TestTemplateDocument::propertySavesAndReadsBack_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<ReadBack>("read");
    QTest::addColumn<QVariant>("expected");
    // Builds a ReadBack that looks up the named object in a reloaded report and extracts one
    // field. The name is a string literal captured as a pointer, so it stays valid.
    const auto of = [](const char *name, std::function<QVariant(const ReportObject &)> field) {
        return ReadBack([=](const Report &r) { return field(object(r, name)); });
    };
    const auto row = [](const char *tag, const char *component, const char *attribute,
                         const QVariant &value, const ReadBack &read, const QVariant &expected) {
        QTest::newRow(tag) << QString::fromLatin1(component) << QString::fromLatin1(attribute)
                           << value << read << expected;
    };
    using O = const ReportObject &;
    row("left", "Nazev", "Left", 12.5, of("Nazev", [](O o) { return o.left; }), 12.5);
    row("width", "Nazev", "Width", 100.0, of("Nazev", [](O o) { return o.width; }), 100.0);
    row("font name", "Nazev", "Font.Name", "Times New Roman",
        of("Nazev", [](O o) { return o.font.family; }), "Times New Roman");
    // The attribute is written as -20 but read back as a pixel height of 20.
    row("font size", "Nazev", "Font.Height", -20.0,
        of("Nazev", [](O o) { return o.font.heightPx; }), 20.0);
    row("italic underline", "Nazev", "Font.Style", 6, of("Nazev", [](O o) { return o.font.style; }),
        6);
    row("font colour", "Nazev", "Font.Color", QColor(Qt::red),
        of("Nazev", [](O o) { return o.font.color; }), QColor(Qt::red));
    // The alignment is set as the number 2 in one row and by the name vaBottom in the next; both
    // must read back as the matching enum values.
    row("across", "Cena", "HAlign", 2, of("Cena", [](O o) { return int(o.hAlign); }),
        int(HAlign::Center));
    row("down by name", "Cena", "VAlign", "vaBottom", of("Cena", [](O o) { return int(o.vAlign); }),
        int(VAlign::Bottom));
    row("word wrap", "Nazev", "WordWrap", false, of("Nazev", [](O o) { return o.wordWrap; }),
        false);
    row("rotation", "Nazev", "Rotation", 90.0, of("Nazev", [](O o) { return o.rotation; }), 90.0);
    row("frame lines", "Nazev", "Frame.Typ", 15, of("Nazev", [](O o) { return o.frame.lines; }),
        15);
    row("frame width", "Nazev", "Frame.Width", 2.5, of("Nazev", [](O o) { return o.frame.width; }),
        2.5);
    row("frame colour", "Nazev", "Frame.Color", QColor(Qt::blue),
        of("Nazev", [](O o) { return o.frame.color; }), QColor(Qt::blue));
    row("fill", "Nazev", "Color", QColor(Qt::yellow), of("Nazev", [](O o) { return o.fill; }),
        QColor(Qt::yellow));
    row("format", "Cena", "DisplayFormat.FormatStr", "%2.2n Kč",
        of("Cena", [](O o) { return o.displayFormat.formatStr; }), "%2.2n Kč");
    // The numbers for the format kind and the shape read back as DisplayFormat::DateTime and
    // ReportObject::Ellipse.
    row("format kind", "Cena", "DisplayFormat.Kind", 2,
        of("Cena", [](O o) { return int(o.displayFormat.kind); }), int(DisplayFormat::DateTime));
    row("bar type", "EAN", "BarType", "bcCode128", of("EAN", [](O o) { return o.barType; }),
        "bcCode128");
    row("zoom", "EAN", "Zoom", 1.5, of("EAN", [](O o) { return o.zoom; }), 1.5);
    row("human-readable text", "EAN", "ShowText", false, of("EAN", [](O o) { return o.showText; }),
        false);
    row("bar colour", "EAN", "ColorBar", QColor(0, 128, 0),
        of("EAN", [](O o) { return o.barColor; }), QColor(0, 128, 0));
    row("error level", "Barcode2D1", "BarProperties.ErrorLevels", "ecH",
        of("Barcode2D1", [](O o) { return o.errorLevel; }), "ecH");
    row("shape", "Ramecek", "Shape", 2, of("Ramecek", [](O o) { return int(o.shape); }),
        int(ReportObject::Ellipse));
    row("stretch", "Picture1", "Stretched", false, of("Picture1", [](O o) { return o.stretched; }),
        false);
    row("keep aspect", "Picture1", "KeepAspectRatio", false,
        of("Picture1", [](O o) { return o.keepAspectRatio; }), false);
    row("centre", "Picture1", "Center", true, of("Picture1", [](O o) { return o.center; }), true);
    // The page margin and the band columns are read from the first page and its first band, not
    // through object().
    row("margin", "Page1", "LeftMargin", 12.5,
        ReadBack([](const Report &r) { return r.pages.front().leftMarginMm; }), 12.5);
    row("band columns", "MasterData1", "Columns", 2,
        ReadBack([](const Report &r) { return r.pages.front().bands.front().columns; }), 2);
}

// A property set as the property panel sets it is saved and read back as set; undo gives back
// the file's bytes.
void TestTemplateDocument::propertySavesAndReadsBack()
{
    QFETCH(QString, component);
    QFETCH(QString, attribute);
    QFETCH(QVariant, value);
    QFETCH(ReadBack, read);
    QFETCH(QVariant, expected);
    ProgramFolder folder;
    const QString path = folder.write(QStringLiteral("reports/a.fr3"),
        readAll(QStringLiteral(LEMMIK_DATA_DIR "/reports/regalove-stitky-A4-3x8.fr3")));
    {
        // In its own scope a first document adds a 2x2 red PNG picture and a QR barcode to
        // MasterData1 and saves them. That document is destroyed before the document under test
        // opens the file.
        TemplateDocument start(path);
        QVERIFY(start.apply("Vložit", [](Fr3Document &d) {
            const QRectF r(0, 0, 40, 40);
            QImage image(2, 2, QImage::Format_RGB32);
            image.fill(Qt::red);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return TemplateEdits::addPicture(d, "MasterData1", r, png)
                && TemplateEdits::addBarcode(d, "MasterData1", r, "bcCodeQR");
        }));
        QVERIFY(start.save().ok());
    }
    TemplateDocument document(path);
    // The bytes are taken after reopening, so undo is compared against the file as it was read,
    // not against the shipped template.
    const QByteArray before = document.tree().serialize();
    QVERIFY(setOn(document, component, attribute, value));
    QVERIFY(document.save().ok());
    QCOMPARE(read(TemplateReader::load(path)), expected);
    document.undoStack()->undo();
    QCOMPARE(document.tree().serialize(), before);
}

QTEST_GUILESS_MAIN(TestTemplateDocument)
#include "tst_templatedocument.moc"
