/*
 * Draws every tool bar icon from painter calls on a 32 × 32 unit grid, kept as lambdas in a
 * name-keyed table that is built on first use. DesignerIcons::icon checks its own cache first,
 * then the table. For a known name it renders that drawing at four pixel sizes by scaling the
 * painter by size / 32, stores the resulting QIcon in the cache and returns it. Small helpers
 * share one palette, one pen style, a blank sheet, a magnifier, an arrow and a bar pattern, so the
 * icons match. An unknown name returns a null QIcon and is never cached, so every such call
 * searches the table again.
 */
#include "designericons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>
#include <functional>

namespace {

// Every icon is drawn on a 32 × 32 square and scaled to the sizes a tool bar asks for.
using Drawing = std::function<void(QPainter &)>;

// The shared palette: ink for outlines and text, accent for highlights, paper for sheet fills and
// danger for the destructive actions (cut handles, delete).
const QColor ink(45, 55, 70);
const QColor accent(0, 110, 220);
const QColor paper(255, 255, 255);
const QColor danger(200, 40, 40);

// Round caps and joins soften the ends of thick strokes at small sizes. Widths are in grid units,
// so the default of 2 becomes 1 pixel at 16 and 3 pixels at 48.
QPen pen(const QColor &colour, double width = 2)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A white sheet with a thin ink outline. It leaves that pen and brush on the painter, so each
// caller sets its own before drawing anything else.
void sheet(QPainter &p, const QRectF &r)
{
    p.setPen(pen(ink, 1.5));
    p.setBrush(paper);
    p.drawRect(r);
}

// The lens is centred at (13, 13) with radius 8, and the handle runs to (28, 28). An empty sign
// draws the lens alone. Any other sign adds the horizontal bar, and only "+" also adds the
// vertical one.
void magnifier(QPainter &p, const QString &sign)
{
    p.setPen(pen(ink, 2.5));
    p.setBrush(QColor(220, 235, 250));
    p.drawEllipse(QPointF(13, 13), 8, 8);
    p.drawLine(QPointF(19, 19), QPointF(28, 28));
    p.setPen(pen(accent, 2.5));
    if (!sign.isEmpty())
        p.drawLine(QPointF(9, 13), QPointF(17, 13));
    if (sign == u"+")
        p.drawLine(QPointF(13, 9), QPointF(13, 17));
}

// The drawing is the undo arrow. For redo the painter is mirrored about x = 16 by translating 32
// and negating x, so (26, 25) lands at (6, 25). save and restore keep the mirror from reaching
// later drawing.
void curvedArrow(QPainter &p, bool back)
{
    p.save();
    if (!back) {
        p.translate(32, 0);
        p.scale(-1, 1);
    }
    QPainterPath path(QPointF(26, 25));
    path.cubicTo(QPointF(27, 12), QPointF(16, 8), QPointF(8, 14));
    p.setPen(pen(accent, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setBrush(accent);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({ QPointF(3, 10), QPointF(12, 7), QPointF(10, 19) }));
    p.restore();
}

// Widths alternate between bar and gap, starting with a bar, and the loop stops once x reaches the
// right edge. For the 1D barcode the area runs from 6 to 26. The running x reaches 26 after 13 of
// the 16 widths, so the last three are never used.
void bars(QPainter &p, const QRectF &area)
{
    static const int pattern[] = { 1, 1, 2, 1, 1, 3, 1, 2, 1, 1, 2, 1, 3, 1, 1, 1 };
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    double x = area.left();
    bool bar = true;
    for (int w : pattern) {
        if (x >= area.right())
            break;
        if (bar)
            p.drawRect(QRectF(x, area.top(), w, area.height()));
        x += w;
        bar = !bar;
    }
}

// The table is a function-local static, built on the first call and then shared. Each lambda draws
// in grid units on a painter that render creates fresh for every pixmap, so transforms such as
// those in "preview" do not carry over.
const QHash<QString, Drawing> &drawings()
{
    static const QHash<QString, Drawing> table = {
        { "save",
            [](QPainter &p) {
                p.setPen(pen(ink, 1.5));
                p.setBrush(accent);
                p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
                p.setBrush(paper);
                p.drawRect(QRectF(9, 4, 14, 9));
                p.setBrush(QColor(230, 230, 230));
                p.drawRect(QRectF(8, 18, 16, 10));
            } },
        { "preview",
            [](QPainter &p) {
                sheet(p, QRectF(4, 3, 18, 24));
                p.setPen(pen(QColor(150, 160, 175), 1.5));
                for (double y : { 9.0, 13.0, 17.0 })
                    p.drawLine(QPointF(8, y), QPointF(18, y));
                // The magnifier is shrunk to three quarters and moved so that its lens centre
                // lands at 8 + 13 × 0.75 = 17.75 on both axes, over the sheet's lower right.
                p.translate(8, 8);
                p.scale(0.75, 0.75);
                magnifier(p, QString());
            } },
        { "undo", [](QPainter &p) { curvedArrow(p, true); } },
        { "redo", [](QPainter &p) { curvedArrow(p, false); } },
        { "cut",
            [](QPainter &p) {
                p.setPen(pen(ink, 2));
                p.drawLine(QPointF(9, 4), QPointF(21, 21));
                p.drawLine(QPointF(23, 4), QPointF(11, 21));
                p.setPen(pen(danger, 2.5));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(QPointF(9, 25), 4, 4);
                p.drawEllipse(QPointF(23, 25), 4, 4);
            } },
        { "copy",
            [](QPainter &p) {
                sheet(p, QRectF(4, 4, 16, 19));
                sheet(p, QRectF(12, 10, 16, 19));
            } },
        { "paste",
            [](QPainter &p) {
                p.setPen(pen(ink, 1.5));
                p.setBrush(QColor(200, 160, 100));
                p.drawRoundedRect(QRectF(5, 5, 20, 24), 2, 2);
                p.setBrush(QColor(150, 150, 150));
                p.drawRect(QRectF(10, 3, 10, 5));
                sheet(p, QRectF(14, 12, 14, 17));
            } },
        { "delete",
            [](QPainter &p) {
                p.setPen(pen(danger, 4));
                p.drawLine(QPointF(8, 8), QPointF(24, 24));
                p.drawLine(QPointF(24, 8), QPointF(8, 24));
            } },
        { "insertText",
            [](QPainter &p) {
                sheet(p, QRectF(3, 5, 26, 22));
                QFont font(QStringLiteral("Arial"));
                font.setPixelSize(18);
                font.setBold(true);
                p.setFont(font);
                p.setPen(ink);
                p.drawText(QRectF(3, 5, 26, 22), Qt::AlignCenter, QStringLiteral("A"));
            } },
        { "barcode1D",
            [](QPainter &p) {
                sheet(p, QRectF(3, 5, 26, 22));
                bars(p, QRectF(6, 8, 20, 16));
            } },
        { "barcode2D",
            [](QPainter &p) {
                sheet(p, QRectF(4, 4, 24, 24));
                p.setPen(Qt::NoPen);
                p.setBrush(ink);
                // Three solid squares sit in three corners, and a few fixed small squares fill the
                // rest to suggest data.
                for (const QPointF &corner : { QPointF(7, 7), QPointF(19, 7), QPointF(7, 19) }) {
                    p.drawRect(QRectF(corner, QSizeF(6, 6)));
                }
                for (const QPointF &dot : { QPointF(15, 9), QPointF(15, 15), QPointF(19, 15),
                         QPointF(23, 19), QPointF(17, 21), QPointF(21, 23), QPointF(11, 15) })
                    p.drawRect(QRectF(dot, QSizeF(2.5, 2.5)));
            } },
        { "insertPicture",
            [](QPainter &p) {
                sheet(p, QRectF(3, 6, 26, 20));
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(240, 180, 40));
                p.drawEllipse(QPointF(22, 12), 3, 3);
                p.setBrush(QColor(60, 150, 80));
                p.drawPolygon(QPolygonF({ QPointF(5, 24), QPointF(13, 13), QPointF(20, 24) }));
                p.setBrush(QColor(40, 120, 60));
                p.drawPolygon(QPolygonF({ QPointF(14, 24), QPointF(20, 17), QPointF(27, 24) }));
            } },
        { "insertLine",
            [](QPainter &p) {
                p.setPen(pen(ink, 3));
                p.drawLine(QPointF(5, 27), QPointF(27, 5));
            } },
        { "insertRectangle",
            [](QPainter &p) {
                p.setPen(pen(ink, 2));
                p.setBrush(QColor(220, 235, 250));
                p.drawRect(QRectF(4, 8, 24, 16));
            } },
        { "insertRoundRectangle",
            [](QPainter &p) {
                p.setPen(pen(ink, 2));
                p.setBrush(QColor(220, 235, 250));
                p.drawRoundedRect(QRectF(4, 8, 24, 16), 5, 5);
            } },
        { "insertEllipse",
            [](QPainter &p) {
                p.setPen(pen(ink, 2));
                p.setBrush(QColor(220, 235, 250));
                p.drawEllipse(QRectF(4, 8, 24, 16));
            } },
        { "insertGradient",
            [](QPainter &p) {
                QLinearGradient gradient(4, 0, 28, 0);
                gradient.setColorAt(0, paper);
                gradient.setColorAt(1, accent);
                p.setPen(pen(ink, 1.5));
                p.setBrush(gradient);
                p.drawRect(QRectF(4, 8, 24, 16));
            } },
        { "zoomIn", [](QPainter &p) { magnifier(p, QStringLiteral("+")); } },
        { "zoomOut", [](QPainter &p) { magnifier(p, QStringLiteral("-")); } },
        { "zoomPage",
            [](QPainter &p) {
                p.setPen(pen(accent, 2));
                // Four corners of a frame around the page.
                const QPolygonF corner({ QPointF(3, 9), QPointF(3, 3), QPointF(9, 3) });
                // Rotating the corner about the centre (16, 16) by 0, 90, 180 and 270 degrees puts
                // it at each corner. For example, 90 degrees maps (3, 3) to (29, 3).
                for (int turn = 0; turn < 4; ++turn) {
                    QTransform t;
                    t.translate(16, 16).rotate(90 * turn).translate(-16, -16);
                    p.drawPolyline(t.map(corner));
                }
                sheet(p, QRectF(10, 7, 12, 18));
            } },
        { "grid",
            [](QPainter &p) {
                p.setPen(Qt::NoPen);
                p.setBrush(ink);
                // Five dots in each direction, at 6, 11, 16, 21 and 26.
                for (int y = 6; y <= 26; y += 5)
                    for (int x = 6; x <= 26; x += 5)
                        p.drawEllipse(QPointF(x, y), 1.3, 1.3);
            } },
        { "sampleData",
            [](QPainter &p) {
                sheet(p, QRectF(3, 6, 26, 20));
                QFont font(QStringLiteral("Arial"));
                font.setPixelSize(11);
                font.setBold(true);
                p.setFont(font);
                p.setPen(accent);
                p.drawText(QRectF(3, 6, 26, 20), Qt::AlignCenter, QStringLiteral("123"));
            } },
    };
    return table;
}

// The pixmap starts transparent, so only the drawing shows. Scaling by size / 32 lets one drawing
// serve every size; at 24 pixels the factor is 0.75.
QPixmap render(const Drawing &draw, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(size / 32.0, size / 32.0);
    draw(painter);
    return pixmap;
}

} // namespace

// A known name is rendered once per process and then served from made.
QIcon DesignerIcons::icon(const QString &name)
{
    static QHash<QString, QIcon> made;
    if (const auto it = made.constFind(name); it != made.constEnd())
        return *it;
    const auto drawing = drawings().constFind(name);
    if (drawing == drawings().constEnd())
        return {};
    QIcon icon;
    // Several pixmap sizes let QIcon pick the one nearest the size a tool bar asks for instead of
    // scaling a single image.
    for (int size : { 16, 24, 32, 48 })
        icon.addPixmap(render(*drawing, size));
    made.insert(name, icon);
    return icon;
}
