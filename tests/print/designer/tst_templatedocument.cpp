#include "programfolder.h"
#include "templatedocument.h"
#include "templatereader.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const ReportObject *objectNamed(const Report &report, const QString &name)
{
    for (const ReportPage &page : report.pages)
        for (const Band &band : page.bands)
            for (const ReportObject &object : band.objects)
                if (object.name == name)
                    return &object;
    return nullptr;
}

// Changes one attribute of a component through the document, as the designer's panels do.
bool setOn(TemplateDocument &document, const QString &component, const QString &attribute,
    const QVariant &value, int mergeId = -1)
{
    return document.apply(
        QStringLiteral("Změnit"),
        [&](Fr3Document &tree) {
            const std::optional<ElementPath> path = tree.root.findPath(component);
            return path && tree.setAttribute(*path, attribute, value);
        },
        mergeId);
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
        QCOMPARE(document.tree().serialize(), original);
        QVERIFY(!document.isModified());

        document.undoStack()->redo();
        QVERIFY(document.save().ok());
        QVERIFY(!document.isModified());
        const Report saved = TemplateReader::load(path);
        QCOMPARE(objectNamed(saved, QStringLiteral("Nazev"))->font.family,
            QStringLiteral("Times New Roman"));
    }

    // A drag is many small moves with one merge id: one undo step back to where it began.
    void mergedStepsAreOneUndoStep()
    {
        TemplateDocument document;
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
        for (int left = 11; left <= 40; ++left)
            QVERIFY(setOn(document, QStringLiteral("Memo1"), QStringLiteral("Left"),
                double(left), dragId));
        QCOMPARE(document.undoStack()->count(), 2);
        QCOMPARE(objectNamed(document.report(), QStringLiteral("Memo1"))->left, 40.0);
        document.undoStack()->undo();
        QCOMPARE(objectNamed(document.report(), QStringLiteral("Memo1"))->left, 10.0);
    }

    // An edit that changes nothing, or a tree the reader refuses, makes no undo step.
    void refusedEditsLeaveNoStep()
    {
        TemplateDocument document;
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
        const Outcome saved = document.saveAs(folder.file(QStringLiteral("missing/dir/b.fr3")));
        QVERIFY(!saved.ok());
        QVERIFY(saved.reason().contains(QStringLiteral("b.fr3")));
        QVERIFY(document.isModified());
        QCOMPARE(document.filePath(), path);
    }

    // A path that does not exist yet opens a new template that saves there.
    void newFileSavesWhereItWasNamed()
    {
        ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("nova.fr3"));
        TemplateDocument document(path);
        QCOMPARE(document.report().pages.size(), size_t(1));
        QCOMPARE(document.report().pages.front().paperWidthMm, 210.0);
        QVERIFY(document.report().dataSetNames.contains(QStringLiteral("frxDBDataset1")));
        QVERIFY(document.save().ok());
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(TemplateReader::load(path).pages.front().bands.size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(TestTemplateDocument)
#include "tst_templatedocument.moc"
