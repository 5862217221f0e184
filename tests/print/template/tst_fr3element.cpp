/*
 * Tests Fr3Element, the element tree of a parsed fr3 document. It checks how an ElementPath of
 * child indices addresses an element, how components are found by their Name attribute, how copies
 * of a tree share their unchanged parts while an edit stays in one copy, and how very deep trees
 * are copied and destroyed. Each data-driven test parses the constructs.fr3 fixture afresh, so the
 * expected indices follow that fixture's layout. The const and mutable forms of at and findByName
 * are compared, which shows that a lookup through an unshared tree returns the same element either
 * way.
 */
#include "fr3document.h"
#include "templatefixtures.h"

#include <QFile>
#include <QtTest>

using TemplateFixtures::fixture;

namespace {

// Returns an empty array when the file cannot be opened, so a missing fixture is not reported
// here; it shows up later, in the parse or the comparisons.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestFr3Element : public QObject
{
    Q_OBJECT
private slots:
    void pathsLeadToElements_data();
    void pathsLeadToElements();
    void componentsAreFoundByName_data();
    void componentsAreFoundByName();
    void editingACopyLeavesTheOriginal();
    void deepTreesAreCopiedAndDestroyedWithoutRecursion();
};

void TestFr3Element::pathsLeadToElements_data()
{
    QTest::addColumn<ElementPath>("path");
    QTest::addColumn<QString>("name"); // empty: the path leads nowhere
    // The empty path is the root itself, and each further index picks a child in order.
    QTest::newRow("root") << ElementPath {} << "TfrxReport";
    QTest::newRow("page") << ElementPath { 4 } << "Page1";
    QTest::newRow("object in a band") << ElementPath { 4, 1, 3 } << "BarCode1";
    // Paths can go below objects into their own child elements, four levels deep here.
    QTest::newRow("element below an object") << ElementPath { 4, 2, 4, 0 } << "TeeChart";
    // The last three rows expect null: an index past the child count, a negative index, and a step
    // below an element that has no children all end the lookup.
    QTest::newRow("past the last child") << ElementPath { 4, 7 } << "";
    QTest::newRow("negative index") << ElementPath { -1 } << "";
    QTest::newRow("below a leaf") << ElementPath { 4, 0, 0 } << "";
}

void TestFr3Element::pathsLeadToElements()
{
    QFETCH(ElementPath, path);
    QFETCH(QString, name);
    Fr3Document document = Fr3Document::parse(readAll(fixture("constructs.fr3")), "constructs.fr3");
    const Fr3Element &root = document.root;
    // The const overload is looked up first, and the mutable overload is compared against it
    // below.
    const Fr3Element *element = root.at(path);
    if (name.isEmpty()) {
        QVERIFY(!element);
        QVERIFY(!document.root.at(path)); // the mutable form too
        return;
    }
    QVERIFY(element);
    // Components are matched by their Name attribute; the root has no Name, so the tag name is the
    // fallback, which is how the root row expects TfrxReport.
    QCOMPARE(element->value(u"Name", element->name), name);
    QCOMPARE(document.root.at(path), element); // an unshared tree is not copied
}

void TestFr3Element::componentsAreFoundByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ElementPath>("path");
    QTest::newRow("band") << "MasterData1" << ElementPath { 4, 1 };
    QTest::newRow("object below a band") << "QR1" << ElementPath { 4, 1, 4 };
    QTest::newRow("object on the page") << "Styled" << ElementPath { 4, 6 };
    // This row expects a match whatever the case of the component name.
    QTest::newRow("case of component names") << "memo3" << ElementPath { 4, 1, 2 };
    // A page is found whether or not it is visible.
    QTest::newRow("invisible page") << "Hidden" << ElementPath { 5 };
    // "Shop" names a variable, "Title" a style: collection items, not components.
    QTest::newRow("variable") << "Shop" << ElementPath { -1 };
    QTest::newRow("style") << "Title" << ElementPath { -1 };
    // ElementPath { -1 } marks "not found" in this table, because no real path holds a negative
    // index.
    QTest::newRow("nothing") << "Memo99" << ElementPath { -1 };
}

void TestFr3Element::componentsAreFoundByName()
{
    QFETCH(QString, name);
    QFETCH(ElementPath, path);
    Fr3Document document = Fr3Document::parse(readAll(fixture("constructs.fr3")), "constructs.fr3");
    const Fr3Element &root = document.root;
    const auto found = root.findPath(name);
    if (path == ElementPath { -1 }) {
        QVERIFY(!found);
        QVERIFY(!root.findByName(name));
        return;
    }
    QVERIFY(found);
    QCOMPARE(*found, path);
    // findByName must return the very element at the path found, in both the const and the mutable
    // form.
    QCOMPARE(root.findByName(name), root.at(path));
    QCOMPARE(document.root.findByName(name), document.root.at(path));
}

void TestFr3Element::editingACopyLeavesTheOriginal()
{
    // An undo step keeps the tree before an edit: the edit must not reach it, and the parts of
    // the tree the edit does not touch stay shared between the two.
    const QByteArray bytes = readAll(fixture("constructs.fr3"));
    Fr3Document document = Fr3Document::parse(bytes, "constructs.fr3");
    // The copy shares its children with document.root until one of the two is changed.
    const Fr3Element before = document.root;

    const ElementPath barcode = *document.root.findPath(u"BarCode1");
    // Writing through the mutable at separates the chain from the root down to the barcode, so the
    // copy keeps its old value and the lists off that chain stay shared.
    document.root.at(barcode)->set("Zoom", "3");

    QCOMPARE(document.root.at(barcode)->value(u"Zoom"), QString("3"));
    // The fixture writes the Zoom value with a decimal comma.
    QCOMPARE(before.at(barcode)->value(u"Zoom"), QString("1,5"));
    QVERIFY(before.children.at(4).children.at(2).children.isSharedWith(
        document.root.children.at(4).children.at(2).children)); // Child1's objects
    // The root's own child list lies on the edited chain, so it is no longer shared.
    QVERIFY(!before.children.isSharedWith(document.root.children));

    // Putting the saved tree into a copy of the document and serializing it must give back the
    // fixture byte for byte, which shows that the edit reached no level of the copy.
    Fr3Document original = document;
    original.root = before;
    QCOMPARE(original.serialize(), bytes);
}

void TestFr3Element::deepTreesAreCopiedAndDestroyedWithoutRecursion()
{
    // A stack frame per level would overflow the stack long before this depth.
    constexpr int depth = 300000;
    // Holds one 0 per level and is built alongside the chain, so it ends as the path of the
    // deepest element.
    ElementPath deepest;
    {
        Fr3Element root;
        root.name = "TfrxReport";
        Fr3Element *e = &root;
        for (int i = 0; i < depth; ++i) {
            e->children.append(Fr3Element());
            // Each new list gets exactly one append before the loop steps into it, so the pointer
            // to its last element stays valid.
            e = &e->children.last();
            e->name = "x";
            deepest.append(0);
        }
        e->set("Name", "Bottom");

        // The copy shares the whole chain, so setting Name at the bottom separates every one of
        // the 300000 levels on the way down.
        Fr3Element copy = root;
        copy.at(deepest)->set("Name", "Changed");
        QCOMPARE(root.at(deepest)->value(u"Name"), QString("Bottom"));
        // findPath has to walk the full depth and return the complete path.
        QCOMPARE(copy.findPath(u"Changed"), std::optional<ElementPath>(deepest));

        Fr3Element assigned;
        assigned = copy;
        copy = Fr3Element(); // drops its reference: the tree lives on in assigned
        QCOMPARE(assigned.at(deepest)->value(u"Name"), QString("Changed"));
    } // destroying root and assigned must not crash
}

QTEST_GUILESS_MAIN(TestFr3Element)
#include "tst_fr3element.moc"
