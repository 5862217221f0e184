// Times what a user feels in the designer's canvas: a page of 500 objects opened and painted, and
// 100 selected objects dragged across it, one mouse move after another, each with the repaint it
// causes. With --shot, shows a template and saves a picture of the canvas instead.
//
//   bench_designercanvas [drag.png]
//   bench_designercanvas --shot out.png template.fr3 [zoom] [--sample] [--select Name,Name]
//     [--edit Name]
//   bench_designercanvas --gesture out.png template.fr3 zoom x0 y0 x1 y1 [--select Name,Name]
//     (presses at x0, y0 mm from the paper's corner, moves to x1, y1 and takes the picture
//     before letting go: guides, rubber band, live position)
#include "designercanvas.h"
#include "designerscene.h"
#include "designerselection.h"
#include "designerview.h"
#include "memorytable.h"
#include "objectitem.h"
#include "templatedocument.h"
#include "units.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double cpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void report(const char *what, double ms, double limit)
{
    std::printf("%-58s %8.2f ms   (target < %.0f ms)%s\n", what, ms, limit,
        ms < limit ? "" : "   OVER TARGET");
}

// An A4 page with one data band of 25 rows × 20 objects: texts with a field, framed prices,
// and a bar code in every fifth place.
QByteArray bigTemplate()
{
    QByteArray objects;
    int n = 0;
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 20; ++column, ++n) {
            const QByteArray geometry
                = QStringLiteral(R"(Left="%1" Top="%2" Width="34" Height="36")")
                      .arg(4 + column * 37.8)
                      .arg(4 + row * 40)
                      .toUtf8();
            if (n % 5 == 4)
                objects += "      <TfrxBarCodeView Name=\"Code" + QByteArray::number(n) + "\" "
                    + geometry
                    + R"( BarType="bcCodeEAN8" AutoSize="False" Text="12345670" ShowText="False" Zoom="1"/>)"
                    + "\n";
            else
                objects += "      <TfrxMemoView Name=\"Memo" + QByteArray::number(n) + "\" "
                    + geometry
                    + (n % 2
                            ? R"( Frame.Typ="15" Font.Height="-9" Font.Name="Arial" ParentFont="False" Text="[frxDBDataset1.&#34;cena&#34;]")"
                            : R"( Font.Height="-11" Font.Name="Arial" Font.Style="1" ParentFont="False" Text="Zboží [frxDBDataset1.&#34;nazev&#34;]")")
                    + "/>\n";
        }
    return R"(<?xml version="1.0" encoding="utf-8" standalone="no"?>
<TfrxReport Version="6.9.3">
  <Datasets>
    <item DataSet="frxDBDataset1" DataSetName="frxDBDataset1"/>
  </Datasets>
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" PaperSize="9" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">
    <TfrxMasterData Name="MasterData1" Height="1010" Left="0" Top="18.89765" Width="718.1107" DataSet="frxDBDataset1" DataSetName="frxDBDataset1">
)" + objects
        + R"(    </TfrxMasterData>
  </TfrxReportPage>
</TfrxReport>
)";
}

void waitForPaint(QWidget *widget)
{
    widget->repaint();
    QApplication::processEvents();
}

void send(QWidget *target, QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Presses on the first selected object, moves the mouse 60 times with a repaint after each, and
// lets go; reports the time per move and for the drop.
bool dragOnce(DesignerCanvas &canvas, double zoom)
{
    DesignerView *view = canvas.view();
    QWidget *viewport = view->viewport();
    const ObjectItem *grabbed = canvas.scene()->objectItem(QStringLiteral("Memo0"));
    const QPointF start = view->viewportTransform().map(grabbed->sceneBox().center());
    send(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton);
    std::vector<double> perMove, wallPerMove;
    QElapsedTimer clock;
    for (int i = 1; i <= 60; ++i) {
        const QPointF at = start + QPointF(i * 3.3, i * 1.7);
        clock.start();
        const double cpu = cpuMs();
        send(viewport, QEvent::MouseMove, at, Qt::LeftButton);
        viewport->repaint(); // the frame the move causes, painted now
        perMove.push_back(cpuMs() - cpu);
        wallPerMove.push_back(clock.nsecsElapsed() / 1e6);
    }
    clock.start();
    const double cpu = cpuMs();
    send(viewport, QEvent::MouseButtonRelease, start + QPointF(60 * 3.3, 60 * 1.7), Qt::NoButton);
    viewport->repaint();
    const double releaseCpu = cpuMs() - cpu;
    const double releaseWall = clock.nsecsElapsed() / 1e6;

    std::sort(perMove.begin(), perMove.end());
    std::sort(wallPerMove.begin(), wallPerMove.end());
    double sum = 0;
    for (double ms : perMove)
        sum += ms;
    const auto line = [zoom](const char *what) {
        static QByteArray text;
        text = QStringLiteral("%1 % zoom: %2").arg(zoom * 100).arg(QLatin1String(what)).toUtf8();
        return text.constData();
    };
    report(line("CPU per mouse move, mean"), sum / perMove.size(), 16);
    report(line("CPU per mouse move, median"), perMove[perMove.size() / 2], 16);
    report(line("CPU per mouse move, slowest"), perMove.back(), 16);
    report(line("wall per mouse move, median"), wallPerMove[wallPerMove.size() / 2], 16);
    report(line("drop: one undo step, page rebuilt (CPU)"), releaseCpu, 100);
    report(line("drop: one undo step, page rebuilt (wall)"), releaseWall, 100);
    return true;
}

int benchmark(const QString &shot)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("big.fr3"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bigTemplate()) < 0)
        return 1;
    file.close();

    QElapsedTimer clock;
    clock.start();
    double cpu = cpuMs();
    TemplateDocument document(path);
    DesignerSelection selection;
    DesignerCanvas canvas(document, selection);
    canvas.resize(1280, 800);
    canvas.show();
    canvas.setZoom(1);
    waitForPaint(canvas.view()->viewport());
    report("open 500 objects and paint the page (wall)", clock.nsecsElapsed() / 1e6, 500);
    report("open 500 objects and paint the page (CPU)", cpuMs() - cpu, 500);

    QStringList names;
    for (int n = 0; names.size() < 100; ++n)
        names << (n % 5 == 4 ? QStringLiteral("Code%1") : QStringLiteral("Memo%1")).arg(n);
    selection.set(names);
    waitForPaint(canvas.view()->viewport());
    std::printf("dragging 100 selected of 500 objects, 60 mouse moves, canvas %d × %d\n",
        canvas.view()->viewport()->width(), canvas.view()->viewport()->height());

    for (double zoom : { 1.0, 3.0 }) {
        canvas.setZoom(zoom);
        // The user grabs what is on the screen: the first selected object in view.
        canvas.view()->centerOn(
            canvas.scene()->objectItem(QStringLiteral("Memo0"))->sceneBox().center()
            + QPointF(200, 150) / canvas.view()->scale());
        // The new zoom's first frames paint every object in view through the engine once; the
        // drag is measured from then on.
        for (int frame = 0; frame < 3; ++frame)
            waitForPaint(canvas.view()->viewport());
        const int before = document.undoStack()->count();
        if (!dragOnce(canvas, zoom) || document.undoStack()->count() != before + 1)
            return 1;
    }
    if (!shot.isEmpty())
        canvas.grab().save(shot);
    return 0;
}

int screenshot(const QStringList &args)
{
    // --shot out.png template.fr3 [zoom] [--sample] [--select A,B]
    const QString out = args.value(0), path = args.value(1);
    double zoom = 1;
    bool sample = false;
    QStringList select;
    QString edit;
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--sample"))
            sample = true;
        else if (args[i] == QLatin1String("--edit"))
            edit = args.value(++i);
        else if (args[i] == QLatin1String("--select"))
            select = args.value(++i).split(u',');
        else
            zoom = args[i].toDouble();
    }
    TemplateDocument document(path);
    DesignerSelection selection;
    DesignerCanvas canvas(document, selection);
    MemoryTable rows(
        { "id", "kod", "kods", "nazev", "cena", "text1", "text2", "text3", "text4", "text5" });
    rows.appendRow({ 1, "8594001234567", "*8594001234567*", "Mléko polotučné 1 l", 24.9, "ks", "",
        "", "", "" });
    if (sample)
        canvas.setSampleData(&rows, 0);
    canvas.resize(1100, 800);
    canvas.show();
    canvas.setZoom(zoom);
    selection.set(select);
    if (!edit.isEmpty())
        canvas.view()->editText(edit);
    QApplication::processEvents();
    return canvas.grab().save(out) ? 0 : 1;
}

int gesture(const QStringList &args)
{
    const QString out = args.value(0), path = args.value(1);
    const double zoom = args.value(2).toDouble();
    const QPointF from(args.value(3).toDouble(), args.value(4).toDouble());
    const QPointF to(args.value(5).toDouble(), args.value(6).toDouble());
    TemplateDocument document(path);
    DesignerSelection selection;
    DesignerCanvas canvas(document, selection);
    canvas.resize(1100, 800);
    canvas.show();
    canvas.setZoom(zoom);
    if (args.value(7) == QLatin1String("--select"))
        selection.set(args.value(8).split(u','));
    QApplication::processEvents();
    DesignerView *view = canvas.view();
    const QPointF middle = (from + to) / 2;
    view->centerOn(Units::mmToPixels(middle.x()), Units::mmToPixels(middle.y()));
    const auto at = [&](const QPointF &mm) {
        return view->viewportTransform().map(
            QPointF(Units::mmToPixels(mm.x()), Units::mmToPixels(mm.y())));
    };
    send(view->viewport(), QEvent::MouseButtonPress, at(from), Qt::LeftButton);
    for (int i = 1; i <= 10; ++i)
        send(
            view->viewport(), QEvent::MouseMove, at(from + (to - from) * i / 10.0), Qt::LeftButton);
    QApplication::processEvents();
    return canvas.grab().save(out) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--shot"))
        return screenshot(args.mid(1));
    if (args.value(0) == QLatin1String("--gesture"))
        return gesture(args.mid(1));
    return benchmark(args.value(0));
}
