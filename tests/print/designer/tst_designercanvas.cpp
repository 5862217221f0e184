/*
 * Drives DesignerCanvas with simulated mouse, key, wheel and drag-and-drop events on a fixed
 * template, then checks both the live scene and the TemplateDocument behind it. The Canvas helper
 * owns the folder, document, selection and canvas in that order. It converts millimetres from the
 * band's corner into viewport pixels, so each case states positions as the fixture's comment does.
 * Most cases count the document's undo steps and undo them, because each gesture must become
 * exactly one step that restores the template. MemoFactory supplies the object factory, recording
 * each CanvasCreation and inserting a Memo9 text object.
 */
#include "banditem.h"
#include "canvascreation.h"
#include "canvastexteditor.h"
#include "designercanvas.h"
#include "designerscene.h"
#include "designerselection.h"
#include "designerview.h"
#include "memorytable.h"
#include "objectitem.h"
#include "programfolder.h"
#include "templatedocument.h"
#include "templatereader.h"
#include "units.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

namespace {

// An A4 page with 10 mm margins and one data band (at the top margin, 190 × 80 mm). In the band,
// in millimetres from its corner: Hello 10..50 × 5..15, Other 70..100 × 30..40 (a field),
// Line1 from (10, 60) to (60, 60), Code (EAN-13 bound to kod) 120..160 × 5..25, Ghost (hidden)
// 10..50 × 45..55, Chart1 (a class the engine does not print) 120..150 × 40..60.
const QByteArray fixture = R"(<?xml version="1.0" encoding="utf-8" standalone="no"?>
<TfrxReport Version="6.9.3">
  <Datasets>
    <item DataSet="frxDBDataset1" DataSetName="frxDBDataset1"/>
  </Datasets>
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" PaperSize="9" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">
    <TfrxMasterData Name="MasterData1" Height="302,3622" Left="0" Top="18,89765" Width="718,1102" DataSet="frxDBDataset1" DataSetName="frxDBDataset1">
      <TfrxMemoView Name="Hello" Left="37,79528" Top="18,89764" Width="151,1811" Height="37,79528" Font.Height="-27" Font.Name="Arial" Font.Style="1" ParentFont="False" Text="Hello"/>
      <TfrxMemoView Name="Other" Left="264,5669" Top="113,3858" Width="113,3858" Height="37,79528" Font.Height="-16" Font.Name="Arial" ParentFont="False" Text="[frxDBDataset1.&#34;nazev&#34;]"/>
      <TfrxLineView Name="Line1" Left="37,79528" Top="226,7717" Width="188,9764" Height="0" Frame.Typ="4"/>
      <TfrxBarCodeView Name="Code" Left="453,5433" Top="18,89764" Width="151,1811" Height="75,59055" AutoSize="False" BarType="bcCodeEAN13" DataField="kod" DataSet="frxDBDataset1" DataSetName="frxDBDataset1" Expression="&#60;frxDBDataset1.&#34;kod&#34;&#62;" Text="8590000000008" Zoom="1"/>
      <TfrxMemoView Name="Ghost" Left="37,79528" Top="170,0787" Width="151,1811" Height="37,79528" Visible="False" Font.Height="-27" Font.Name="Arial" Font.Style="1" ParentFont="False" Text="Ghost"/>
      <TfrxChartView Name="Chart1" Left="453,5433" Top="151,1811" Width="113,3858" Height="75,59055"/>
    </TfrxMasterData>
  </TfrxReportPage>
</TfrxReport>
)";

// Converts template pixels to millimetres; in the fixture 37,79528 pixels is Hello's 10 mm left
// edge, so results compare with the millimetre figures in the fixture's comment.
double mm(double pixels)
{
    return Units::pixelsToMm(pixels);
}

// The canvas on the fixture, shown at true size with a 1 mm grid.
struct Canvas
{
    // Declared before document, which is built from the file this folder writes, because members
    // are initialised in declaration order.
    ProgramFolder folder;
    TemplateDocument document;
    DesignerSelection selection;
    // Declared last, since its constructor is given the document and the selection, which must
    // already exist.
    DesignerCanvas canvas;

    Canvas()
        : document(folder.write(QStringLiteral("reports/canvas.fr3"), fixture))
        , canvas(document, selection)
    {
        canvas.resize(1000, 800);
        canvas.show();
        canvas.setZoom(1);
        canvas.setGridStep(1);
        // Guides start off; only the cases that test them turn them on.
        canvas.setGuides(false);
    }

    DesignerView *view() const { return canvas.view(); }
    QWidget *viewport() const { return canvas.view()->viewport(); }
    ObjectItem *item(const QString &name) const { return canvas.scene()->objectItem(name); }
    const ReportObject *object(const QString &name) const
    {
        // Only the first page is searched, band after band, and the first object with the name
        // wins.
        for (const Band &band : document.report().pages.front().bands)
            for (const ReportObject &object : band.objects)
                if (object.name == name)
                    return &object;
        return nullptr;
    }
    // A point given in millimetres from the band's corner, in viewport pixels.
    QPoint at(const QPointF &bandMm) const
    {
        // The band item's position is its corner in scene coordinates; the millimetre offset is
        // added there and then mapped through the view's current zoom and scroll.
        const QPointF origin = canvas.scene()->bandItem(QStringLiteral("MasterData1"))->pos();
        const QPointF scene
            = origin + QPointF(Units::mmToPixels(bandMm.x()), Units::mmToPixels(bandMm.y()));
        return view()->viewportTransform().map(scene).toPoint();
    }
    // The object's Left, Top, Width, Height in millimetres as the model has it.
    QRectF rectMm(const QString &name) const
    {
        const ReportObject *o = object(name);
        // An unknown name gives an empty rectangle, which shows as 0, 0, 0 × 0 mm in failure
        // messages.
        return o ? QRectF(mm(o->left), mm(o->top), mm(o->width), mm(o->height)) : QRectF();
    }
    // The undo stack's command count, used by each case as the number of gestures that changed the
    // template.
    int steps() { return document.undoStack()->count(); }

    // A drag from one band point to another (millimetres) in a few mouse moves.
    void drag(const QPointF &fromMm, const QPointF &toMm,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool release = true)
    {
        const QPoint from = at(fromMm), to = at(toMm);
        QTest::mousePress(viewport(), Qt::LeftButton, modifiers, from);
        // Five moves, the last landing exactly on the target, give the canvas movement to follow
        // instead of one jump.
        for (int i = 1; i <= 5; ++i)
            QTest::mouseMove(viewport(), from + (to - from) * i / 5);
        // Leaving the button down lets a case inspect the scene mid-drag and release it itself.
        if (release)
            QTest::mouseRelease(viewport(), Qt::LeftButton, modifiers, to);
    }
};

bool near(const QRectF &a, const QRectF &b, double tolerance)
{
    // Position and size are compared one by one, so a shift and a resize both count against the
    // tolerance.
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance
        && std::abs(a.width() - b.width()) <= tolerance
        && std::abs(a.height() - b.height()) <= tolerance;
}

QString describe(const QRectF &r)
{
    // Formats a rectangle for QVERIFY2 failure messages, in the same order as the expected
    // rectangles.
    return QStringLiteral("%1, %2, %3 × %4 mm")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// Adds a text object named Memo9 where the canvas says, as the window's factory would.
struct MemoFactory
{
    QList<CanvasCreation> calls;

    ObjectFactory factory()
    {
        return [this](Fr3Document &tree, const CanvasCreation &creation, QString *name) {
            // Each call is recorded before anything else, so a call whose container is missing
            // still shows in calls.
            calls.append(creation);
            Fr3Element *container = tree.root.at(creation.containerPath);
            // A container path that no longer resolves makes the factory return false without
            // touching the tree.
            if (!container)
                return false;
            Fr3Element memo;
            memo.name = QStringLiteral("TfrxMemoView");
            memo.set(QStringLiteral("Name"), QStringLiteral("Memo9"));
            container->children.append(memo);
            ElementPath path = creation.containerPath;
            // The new child is last in its container, so its path is the container's path plus the
            // last index.
            path.append(int(container->children.size()) - 1);
            // A drop arrives as an empty rectangle at a point and gets 100 × 20 template pixels
            // there; a drawn rectangle is used as it is.
            const QRectF rect = creation.rect.isEmpty()
                ? QRectF(creation.rect.topLeft(), QSizeF(100, 20))
                : creation.rect;
            tree.setAttribute(path, u"Left", rect.x());
            tree.setAttribute(path, u"Top", rect.y());
            tree.setAttribute(path, u"Width", rect.width());
            tree.setAttribute(path, u"Height", rect.height());
            tree.setAttribute(path, u"Text", creation.text);
            *name = QStringLiteral("Memo9");
            return true;
        };
    }
};

int darkPixels(const QImage &image, const QRect &area, int below = 80)
{
    int dark = 0;
    // The area is clipped to the image, so boxes partly off screen can be passed without
    // out-of-range reads.
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(image.pixel(x, y)) < below)
                ++dark;
    return dark;
}

} // namespace

class TestDesignerCanvas : public QObject
{
    Q_OBJECT
private slots:
    // A drag shows the objects moving at once, and changes the template once, on release: one
    // undo step, which brings everything back.
    void drag_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPointF>("byMm");
        QTest::addColumn<double>("gridMm");
        QTest::addColumn<bool>("guides");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QPointF>("expectedMm");
        QTest::addColumn<double>("tolerance");

        // Hello's top-left starts at 10, 5; moved by 13.3, 5.6 it lands at 23.3, 10.6, which the 1
        // mm grid rounds to 23, 11.
        QTest::newRow("onto the 1 mm grid") << "Hello" << QPointF(13.3, 5.6) << 1.0 << false
                                            << Qt::KeyboardModifiers() << QPointF(23, 11) << 1e-3;
        // The same move on a 5 mm grid takes 23.3 to 25 and 10.6 to 10.
        QTest::newRow("onto the 5 mm grid") << "Hello" << QPointF(13.3, 5.6) << 5.0 << false
                                            << Qt::KeyboardModifiers() << QPointF(25, 10) << 1e-3;
        // Alt turns snapping off even with guides on, so the result is the raw 23.3, 10.6, within
        // the 0.3 mm that whole-pixel mouse positions allow.
        QTest::newRow("Alt: where the mouse left it")
            << "Hello" << QPointF(13.3, 5.6) << 1.0 << true
            << Qt::KeyboardModifiers(Qt::AltModifier) << QPointF(23.3, 10.6) << 0.3;
        // Grid 0 leaves only guides: Other's left edge, 70 − 59.3 = 10.7, is pulled to Hello's
        // left edge at 10, while its top stays at 30.
        QTest::newRow("a guide to another object's left edge")
            << "Other" << QPointF(-59.3, 0) << 0.0 << true << Qt::KeyboardModifiers()
            << QPointF(10, 30) << 1e-3;
    }

    void drag()
    {
        QFETCH(QString, name);
        QFETCH(QPointF, byMm);
        QFETCH(double, gridMm);
        QFETCH(bool, guides);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QPointF, expectedMm);
        QFETCH(double, tolerance);

        Canvas c;
        c.canvas.setGridStep(gridMm);
        c.canvas.setGuides(guides);
        const QRectF before = c.rectMm(name);
        // Grabbing the centre keeps the press inside the object rather than on its edges.
        const QPointF grab = before.center();
        const QRectF sceneBefore = c.item(name)->sceneBox();

        c.drag(grab, grab + byMm, modifiers, false);
        // Before release the scene item has already moved, while the undo stack is still empty.
        QVERIFY2(c.item(name)->sceneBox().topLeft() != sceneBefore.topLeft(),
            "the object follows the mouse during the drag");
        QCOMPARE(c.steps(), 0);
        QTest::mouseRelease(c.viewport(), Qt::LeftButton, modifiers, c.at(grab + byMm));

        QCOMPARE(c.steps(), 1);
        QCOMPARE(c.selection.names(), QStringList { name });
        const QRectF after = c.rectMm(name);
        QVERIFY2(
            near(after, QRectF(expectedMm, before.size()), tolerance), qPrintable(describe(after)));

        c.document.undoStack()->undo();
        // Undo restores both the model and the scene item to within rounding noise.
        QVERIFY(near(c.rectMm(name), before, 1e-9));
        QVERIFY(near(c.item(name)->sceneBox(), sceneBefore, 1e-9));
    }

    // Dragged to the right the rubber band takes what it encloses, to the left what it touches;
    // Shift adds to the selection.
    void rubberBand_data()
    {
        QTest::addColumn<QPointF>("fromMm");
        QTest::addColumn<QPointF>("toMm");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QStringList>("selected");

        // From 5, 2 to 80, 20 encloses Hello (10..50 × 5..15) and nothing else; Code, selected
        // beforehand, is dropped because no Shift is held.
        QTest::newRow("rightwards: enclosed only")
            << QPointF(5, 2) << QPointF(80, 20) << Qt::KeyboardModifiers()
            << QStringList { "Hello" };
        // The rectangle 30..105 × 10..44 touches Hello and encloses Other, while Ghost starts at
        // 45 and stays out.
        QTest::newRow("leftwards: whatever it touches")
            << QPointF(105, 44) << QPointF(30, 10) << Qt::KeyboardModifiers()
            << QStringList { "Hello", "Other" };
        // Drawn rightwards over the same area, only Other lies wholly inside.
        QTest::newRow("the same rectangle rightwards")
            << QPointF(30, 44) << QPointF(105, 10) << Qt::KeyboardModifiers()
            << QStringList { "Other" };
        QTest::newRow("Shift adds to what was selected")
            << QPointF(5, 2) << QPointF(80, 20) << Qt::KeyboardModifiers(Qt::ShiftModifier)
            << QStringList { "Code", "Hello" };
    }

    void rubberBand()
    {
        QFETCH(QPointF, fromMm);
        QFETCH(QPointF, toMm);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QStringList, selected);

        Canvas c;
        // Code is preselected in every row, so replacing the selection and Shift's adding can be
        // told apart.
        c.selection.set({ QStringLiteral("Code") });
        c.drag(fromMm, toMm, modifiers);
        QCOMPARE(c.selection.names(), selected);
        // Rubber-band selection adds no undo step.
        QCOMPARE(c.steps(), 0);
    }

    // A handle drags its edges to the grid; Shift keeps the proportions; a line's end point
    // keeps a horizontal line horizontal. One undo step.
    void resize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPointF>("handleMm");
        QTest::addColumn<QPointF>("byMm");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QRectF>("expectedMm");

        // The handle at 50, 15 moved to 58.2, 18.3 snaps to 58, 18, giving 48 × 13 with the
        // top-left fixed.
        QTest::newRow("bottom-right corner") << "Hello" << QPointF(50, 15) << QPointF(8.2, 3.3)
                                             << Qt::KeyboardModifiers() << QRectF(10, 5, 48, 13);
        // The left-edge handle acts only horizontally: 6.4 snaps to 6, the width grows to 44, and
        // the 2 mm vertical move leaves the height at 10.
        QTest::newRow("left edge") << "Hello" << QPointF(10, 10) << QPointF(-3.6, 2)
                                   << Qt::KeyboardModifiers() << QRectF(6, 5, 44, 10);
        // Hello is 40 × 10; with Shift the width 60.2 snaps to 60 and the height follows at a
        // quarter of it, 15.
        QTest::newRow("Shift keeps the aspect")
            << "Hello" << QPointF(50, 15) << QPointF(20.2, 0)
            << Qt::KeyboardModifiers(Qt::ShiftModifier) << QRectF(10, 5, 60, 15);
        // The end point goes to 70.3, 64, snapped to 70, while the height stays 0.
        QTest::newRow("end point of a horizontal line")
            << "Line1" << QPointF(60, 60) << QPointF(10.3, 4) << Qt::KeyboardModifiers()
            << QRectF(10, 60, 60, 0);
    }

    void resize()
    {
        QFETCH(QString, name);
        QFETCH(QPointF, handleMm);
        QFETCH(QPointF, byMm);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QRectF, expectedMm);

        Canvas c;
        c.selection.set({ name });
        QSignalSpy sizes(&c.canvas, &DesignerCanvas::selectionSizeMm);
        c.drag(handleMm, handleMm + byMm, modifiers);
        QCOMPARE(c.steps(), 1);
        QVERIFY2(near(c.rectMm(name), expectedMm, 1e-3), qPrintable(describe(c.rectMm(name))));
        QVERIFY(!sizes.isEmpty());
        // The last emission's first argument is the size; its width is compared with the absolute
        // expected width.
        const QSizeF shown = sizes.last().first().toSizeF();
        QVERIFY2(std::abs(shown.width() - std::abs(expectedMm.width())) < 1e-3,
            "the status bar hears the new size");
    }

    // A handle of one object of several moves the same edges of all of them; the bottom edge of
    // a band sets its height on the grid. Each gesture is one undo step.
    void resizeSeveralAndBands()
    {
        Canvas c;
        c.selection.set({ QStringLiteral("Hello"), QStringLiteral("Code") });
        // Dragging Hello's corner by 8.2, 3.3 snaps to 8, 3 and moves Code's right and bottom
        // edges by the same amounts, so 40 × 20 becomes 48 × 23.
        c.drag(QPointF(50, 15), QPointF(58.2, 18.3));
        QCOMPARE(c.steps(), 1);
        QVERIFY2(near(c.rectMm("Hello"), QRectF(10, 5, 48, 13), 1e-3),
            qPrintable(describe(c.rectMm("Hello"))));
        QVERIFY2(near(c.rectMm("Code"), QRectF(120, 5, 48, 23), 1e-3),
            qPrintable(describe(c.rectMm("Code"))));
        c.document.undoStack()->undo();
        // One undo restores Code too, since both objects changed in the same step.
        QVERIFY(near(c.rectMm("Code"), QRectF(120, 5, 40, 20), 1e-3));

        c.selection.clear();
        // With nothing selected, the band's bottom edge at 80 mm offers a vertical resize cursor.
        QCOMPARE(c.view()->tool().hoverCursor(c.at(QPointF(100, 80))), Qt::SizeVerCursor);
        // Dragging that edge to 90.4 snaps the band's height to 90 mm.
        c.drag(QPointF(100, 80), QPointF(100, 90.4));
        QCOMPARE(c.steps(), 1); // the undone resize was dropped from the stack
        const Band &band = c.document.report().pages.front().bands.front();
        QVERIFY2(
            std::abs(mm(band.height) - 90) < 1e-3, qPrintable(QString::number(mm(band.height))));
        c.document.undoStack()->undo();
        QVERIFY(std::abs(mm(c.document.report().pages.front().bands.front().height) - 80) < 1e-3);
    }

    // Arrow keys move by the grid step, with Alt by one template pixel; a run of them is one
    // undo step, and another selection starts another run. Delete asks the window.
    void nudges()
    {
        Canvas c;
        c.selection.set({ QStringLiteral("Hello") });
        c.view()->setFocus();
        // Three Right presses move 1 mm each on the 1 mm grid, and Alt+Down then moves one
        // template pixel, mm(1); all four merge into one step.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(c.view(), Qt::Key_Right);
        QTest::keyClick(c.view(), Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(c.steps(), 1);
        QVERIFY(near(c.rectMm(QStringLiteral("Hello")), QRectF(13, 5 + mm(1), 40, 10), 1e-4));

        c.selection.set({ QStringLiteral("Other") });
        // A different selection starts a new run, so Left on Other pushes a second step and moves
        // it from 70 to 69.
        QTest::keyClick(c.view(), Qt::Key_Left);
        QCOMPARE(c.steps(), 2);
        QVERIFY(near(c.rectMm(QStringLiteral("Other")), QRectF(69, 30, 30, 10), 1e-4));
        c.document.undoStack()->undo();
        QVERIFY(near(c.rectMm(QStringLiteral("Other")), QRectF(70, 30, 30, 10), 1e-4));
        c.document.undoStack()->undo();
        QVERIFY(near(c.rectMm(QStringLiteral("Hello")), QRectF(10, 5, 40, 10), 1e-4));

        // After an undo a new nudge is a new step, not a change of the one undone.
        c.selection.set({ QStringLiteral("Hello") });
        QTest::keyClick(c.view(), Qt::Key_Right);
        // After the two undos, the nudge leaves the stack index at 1 and moves Hello from its
        // restored 10 to 11.
        QCOMPARE(c.document.undoStack()->index(), 1);
        QVERIFY(near(c.rectMm(QStringLiteral("Hello")), QRectF(11, 5, 40, 10), 1e-4));

        QSignalSpy deletes(&c.canvas, &DesignerCanvas::deleteRequested);
        QTest::keyClick(c.view(), Qt::Key_Delete);
        // Delete only emits deleteRequested, once.
        QCOMPARE(deletes.count(), 1);
    }

    // What the canvas shows: the paper on the workspace, each object's own pixels where it
    // stands, a hidden object faded, an object the engine cannot print as a hatched box, and
    // with the sample switch the row's values in place of the expressions.
    void pixels()
    {
        Canvas c;
        // The grid is hidden so that only the paper and the objects colour pixels.
        c.canvas.setGridVisible(false);
        QImage shot = c.viewport()->grab().toImage();
        const auto box = [&](const QString &name) {
            return c.view()->viewportTransform().mapRect(c.item(name)->sceneBox()).toRect();
        };

        const QColor corner = shot.pixelColor(3, shot.height() - 3);
        // A pixel near the viewport's bottom-left corner is compared with the workspace colour,
        // within 12 levels per channel.
        QVERIFY2(std::abs(corner.red() - 218) < 12 && std::abs(corner.blue() - 182) < 12,
            "the workspace ends in the designer's gradient colour");
        // The point 60, 20 mm lies in the band between Hello and Code and above Other, so it shows
        // bare white paper.
        QCOMPARE(shot.pixelColor(c.at(QPointF(60, 20))), QColor(Qt::white));

        QVERIFY2(darkPixels(shot, box(QStringLiteral("Hello"))) > 100, "Hello is drawn");
        // The 10 × 23 mm gap to the right of Hello holds no dark pixel at all.
        QCOMPARE(darkPixels(shot, QRect(c.at(QPointF(55, 2)), c.at(QPointF(65, 25)))), 0);

        const QRect ghost = box(QStringLiteral("Ghost"));
        // Nothing in the hidden object is darker than 80, yet more than 50 pixels are darker than
        // 230, so it is drawn light rather than skipped.
        QCOMPARE(darkPixels(shot, ghost, 80), 0);
        QVERIFY2(darkPixels(shot, ghost, 230) > 50, "the hidden object is there, faded");

        // Two pixels come off each side to leave out the outline; inside, pixels of exactly
        // mid-grey count as hatching.
        const QRect chart = box(QStringLiteral("Chart1")).adjusted(2, 2, -2, -2);
        int grey = 0;
        for (int y = chart.top(); y <= chart.bottom(); ++y)
            for (int x = chart.left(); x <= chart.right(); ++x)
                grey += shot.pixelColor(x, y) == QColor(128, 128, 128);
        QVERIFY2(grey > 50, "the unsupported object is hatched");

        const QRect other = box(QStringLiteral("Other"));
        const int expression = darkPixels(shot, other, 128);
        MemoryTable rows({ QStringLiteral("nazev") });
        rows.appendRow({ QStringLiteral("I") });
        c.canvas.setSampleData(&rows, 0);
        shot = c.viewport()->grab().toImage();
        const int value = darkPixels(shot, other, 128);
        QVERIFY2(value > 0 && value * 4 < expression,
            qPrintable(QStringLiteral("%1 dark pixels for the value, %2 for the expression")
                           .arg(value)
                           .arg(expression)));
        c.canvas.setSampleData(nullptr);
        // Clearing the sample data brings back exactly the same count as before.
        QCOMPARE(darkPixels(c.viewport()->grab().toImage(), other, 128), expression);
    }

    // Double-click edits a text object's text in place: Enter keeps it (Shift+Enter breaks the
    // line), Esc throws it away.
    void editText_data()
    {
        QTest::addColumn<QList<int>>("keys"); // after typing "Bye"
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("steps");

        QTest::newRow("Enter keeps") << QList<int> { Qt::Key_Return } << "Bye" << 1;
        // Modifiers are packed into the key int and split off again by the loop below; the stored
        // break is a CR LF pair.
        QTest::newRow("Shift+Enter breaks the line")
            << QList<int> { int(Qt::ShiftModifier) | Qt::Key_Return, Qt::Key_N, Qt::Key_Return }
            << "Bye\r\nn" << 1;
        // Esc leaves Hello's original text and adds no step.
        QTest::newRow("Esc throws away") << QList<int> { Qt::Key_Escape } << "Hello" << 0;
    }

    void editText()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, text);
        QFETCH(int, steps);

        Canvas c;
        // 30, 10 is Hello's centre.
        QTest::mouseDClick(c.viewport(), Qt::LeftButton, {}, c.at(QPointF(30, 10)));
        auto *editor = c.viewport()->findChild<CanvasTextEditor *>();
        QVERIFY(editor && c.view()->isEditingText());
        // The expected texts show the typed Bye replacing Hello entirely, not being inserted into
        // it.
        QTest::keyClicks(editor, QStringLiteral("Bye"));
        for (int key : keys)
            QTest::keyClick(editor, Qt::Key(key & ~Qt::KeyboardModifierMask),
                Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
        // Every row's keys end editing, by Enter or by Esc.
        QVERIFY(!c.view()->isEditingText());
        QCOMPARE(c.steps(), steps);
        // The text is read from the element tree, that is, from the template itself.
        const Fr3Element *hello = c.document.tree().root.findByName(u"Hello");
        QCOMPARE(hello->value(u"Text"), text);
    }

    // With a kind to create, a drag draws the new object's rectangle for the window's factory:
    // one undo step, the new object selected, and back to selecting.
    void create()
    {
        Canvas c;
        MemoFactory made;
        c.canvas.setObjectFactory(made.factory());
        QSignalSpy kinds(&c.canvas, &DesignerCanvas::createKindChanged);
        c.canvas.setCreateKind(QStringLiteral("memo"));
        // The corners 60.3, 50.2 and 90.4, 60.1 snap to 60, 50 and 90, 60, a 30 × 10 mm rectangle.
        c.drag(QPointF(60.3, 50.2), QPointF(90.4, 60.1));

        QCOMPARE(made.calls.size(), 1);
        QCOMPARE(made.calls[0].kind, QStringLiteral("memo"));
        QCOMPARE(made.calls[0].container, QStringLiteral("MasterData1"));
        QCOMPARE(c.steps(), 1);
        // The single step's label includes the name the factory returned.
        QCOMPARE(c.document.undoStack()->text(0), QStringLiteral("Vložit objekt Memo9"));
        QVERIFY2(near(c.rectMm(QStringLiteral("Memo9")), QRectF(60, 50, 30, 10), 1e-3),
            qPrintable(describe(c.rectMm(QStringLiteral("Memo9")))));
        QCOMPARE(c.selection.names(), QStringList { QStringLiteral("Memo9") });
        QVERIFY(c.canvas.createKind().isEmpty());
        // The create kind resets after one object, so createKindChanged fires twice: on setting
        // memo and on clearing it.
        QCOMPARE(kinds.count(), 2);
        QVERIFY(c.item(QStringLiteral("Memo9")));
    }

    // A field of the data panel dropped on a band becomes a text object through the factory;
    // dropped on a bar code it becomes the code's data, the data field unbound.
    void dropField()
    {
        Canvas c;
        MemoFactory made;
        c.canvas.setObjectFactory(made.factory());
        const auto drop = [&](const QPointF &bandMm, const QString &field) {
            QMimeData data;
            // The payload has the same keys the data panel writes under its MIME type, format
            // included.
            const QJsonObject json { { "text",
                                         QStringLiteral("[frxDBDataset1.\"%1\"]").arg(field) },
                { "expression", QStringLiteral("<frxDBDataset1.\"%1\">").arg(field) },
                { "dataSet", "frxDBDataset1" }, { "field", field }, { "format", "price" } };
            data.setData(QStringLiteral("application/x-lemmik-designer-field"),
                QJsonDocument(json).toJson());
            const QPointF at = c.at(bandMm);
            // Enter, move and drop are sent in turn, and the lambda returns whether the drop was
            // accepted.
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(c.viewport(), &enter);
            QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(c.viewport(), &move);
            QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(c.viewport(), &dropped);
            return dropped.isAccepted();
        };

        QVERIFY(drop(QPointF(60.4, 70.3), QStringLiteral("cena")));
        QCOMPARE(made.calls.size(), 1);
        const CanvasCreation &creation = made.calls[0];
        QCOMPARE(creation.kind, CanvasCreation::droppedField);
        QCOMPARE(creation.text, QStringLiteral("[frxDBDataset1.\"cena\"]"));
        QCOMPARE(creation.field, QStringLiteral("cena"));
        QCOMPARE(creation.format, QStringLiteral("price"));
        // 60.4, 70.3 snaps to 60, 70, and the rectangle stays empty, so MemoFactory sizes the
        // object itself.
        QVERIFY2(near(QRectF(mm(creation.rect.x()), mm(creation.rect.y()), 0, 0),
                     QRectF(60, 70, 0, 0), 1e-3),
            "dropped on the grid point nearest the mouse");
        QCOMPARE(c.selection.names(), QStringList { QStringLiteral("Memo9") });
        QCOMPARE(c.steps(), 1);

        // The point 140, 15 lies inside Code (120..160 × 5..25), so the field becomes the code's
        // expression with no factory call, yet still as one step.
        QVERIFY(drop(QPointF(140, 15), QStringLiteral("nazev")));
        QCOMPARE(made.calls.size(), 1);
        QCOMPARE(c.steps(), 2);
        const Fr3Element *code = c.document.tree().root.findByName(u"Code");
        QCOMPARE(code->value(u"Expression"), QStringLiteral("<frxDBDataset1.\"nazev\">"));
        // DataField is removed from the element, and the rebuilt model carries the new expression.
        QVERIFY(!code->has(u"DataField"));
        QCOMPARE(c.object(QStringLiteral("Code"))->expression,
            QStringLiteral("<frxDBDataset1.\"nazev\">"));
    }

    // Whatever the mouse and keys do, in whatever order, the template stays readable and undo
    // takes it back to the very bytes it started from.
    void randomUseKeepsTheTemplateWhole()
    {
        Canvas c;
        MemoFactory made;
        c.canvas.setObjectFactory(made.factory());
        c.canvas.setGuides(true);
        const QByteArray original = c.document.tree().serialize();
        // A fixed seed makes the 300 events repeat identically on every run, so a failure can be
        // replayed.
        QRandomGenerator random(12);
        const auto point
            = [&] { return c.at(QPointF(random.bounded(220.0) - 20, random.bounded(120.0) - 20)); };
        const Qt::KeyboardModifiers modifiers[]
            = { Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier };
        const Qt::Key keys[] = { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
            Qt::Key_Escape, Qt::Key_Delete };
        for (int i = 0; i < 300; ++i) {
            const Qt::KeyboardModifiers modifier = modifiers[random.bounded(4)];
            // Eight cases with moves taking two of them, so moves come about twice as often as
            // each other kind of event.
            switch (random.bounded(8)) {
            case 0:
                QTest::mousePress(c.viewport(), Qt::LeftButton, modifier, point());
                break;
            case 1:
            case 2:
                QTest::mouseMove(c.viewport(), point());
                break;
            case 3:
                QTest::mouseRelease(c.viewport(), Qt::LeftButton, modifier, point());
                break;
            case 4:
                QTest::keyClick(c.view(), keys[random.bounded(6)], modifier);
                break;
            case 5:
                if (random.bounded(2))
                    c.document.undoStack()->undo();
                else
                    c.document.undoStack()->redo();
                break;
            case 6:
                c.canvas.setCreateKind(random.bounded(3) ? QString() : QStringLiteral("memo"));
                break;
            case 7:
                QTest::mouseDClick(c.viewport(), Qt::LeftButton, modifier, point());
                // A double-click opens an editor only on a text object; when one exists, Enter or
                // Esc closes it at once.
                if (auto *editor = c.viewport()->findChild<CanvasTextEditor *>())
                    QTest::keyClick(editor, random.bounded(2) ? Qt::Key_Return : Qt::Key_Escape);
                break;
            }
        }
        // A final release ends any press the random sequence left open.
        QTest::mouseRelease(c.viewport(), Qt::LeftButton, {}, point());
        QVERIFY(c.steps() > 0);
        // The serialized tree must still read back as a template.
        TemplateReader::read(c.document.tree().serialize(), QStringLiteral("canvas.fr3"));
        while (c.document.undoStack()->canUndo())
            c.document.undoStack()->undo();
        // Undoing every step must reproduce the original bytes, not just an equivalent template.
        QCOMPARE(c.document.tree().serialize(), original);
    }

    // Zoom stays within 25–800 %; Ctrl+wheel keeps the point under the mouse where it is; the
    // whole page fits when asked.
    void zoom()
    {
        Canvas c;
        QSignalSpy zooms(&c.canvas, &DesignerCanvas::zoomChanged);
        c.canvas.setZoom(100);
        // 100 is clamped to the 8× maximum, and 0.01 below to 0.25.
        QCOMPARE(c.canvas.zoom(), 8.0);
        c.canvas.setZoom(0.01);
        QCOMPARE(c.canvas.zoom(), 0.25);
        c.canvas.setZoom(1);
        c.canvas.zoomIn();
        QCOMPARE(c.canvas.zoom(), 1.25);
        c.canvas.zoomOut();
        c.canvas.zoomOut();
        // From 1 the steps go to 1.25, back to 1, then to 0.75.
        QCOMPARE(c.canvas.zoom(), 0.75);
        // Six emissions, one for each of the six calls above, because each of them changed the
        // zoom.
        QCOMPARE(zooms.count(), 6);

        c.canvas.setZoom(1);
        const QPointF mouse(300, 200);
        const QPointF under = c.view()->sceneAt(mouse);
        // A delta of 240 is two wheel notches of 120; the expected 1.44 is 1.2 squared, so each
        // notch multiplies the zoom by 1.2.
        QWheelEvent wheel(mouse, c.viewport()->mapToGlobal(mouse), QPoint(), QPoint(0, 240),
            Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(c.viewport(), &wheel);
        QVERIFY(std::abs(c.canvas.zoom() - 1.44) < 1e-9);
        // The mapped point must come back within 1.5 pixels of the mouse, which allows for
        // rounding of the scroll position.
        QVERIFY2(QLineF(c.view()->viewportTransform().map(under), mouse).length() < 1.5,
            "the point under the mouse stays there");

        c.canvas.fitPage();
        const QRectF paper = c.view()->viewportTransform().mapRect(
            QRectF(0, 0, Units::mmToPixels(210), Units::mmToPixels(297)));
        // After fitPage the whole A4 sheet lies inside the viewport and fills more than 90 % of
        // its height.
        QVERIFY(QRectF(c.viewport()->rect()).contains(paper));
        QVERIFY(paper.height() > c.viewport()->height() * 0.9);
    }
};

QTEST_MAIN(TestDesignerCanvas)
#include "tst_designercanvas.moc"
