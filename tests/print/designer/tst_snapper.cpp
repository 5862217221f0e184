/*
 * Table-driven tests for Snapper::snap, which takes a moving rectangle, a grid step with its
 * origin, other rectangles and a tolerance, and returns an offset with guide lines. Each row of
 * snap_data gives the expected offset and guides for one case. snap compares the offset to within
 * 1e-9 and checks that every expected guide is present, in any order.
 */
#include "snapper.h"

#include <QtTest>

using Rects = QList<QRectF>;
using Lines = QList<QLineF>;

class TestSnapper : public QObject
{
    Q_OBJECT
private slots:
    void snap_data()
    {
        QTest::addColumn<QRectF>("moving");
        QTest::addColumn<double>("grid");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<Rects>("others");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<Lines>("guides");

        const QRectF other(100, 100, 50, 20); // edges x 100, 125, 150; y 100, 110, 120

        // A grid of 0 turns rounding off, and every edge of the moving rectangle lies far from
        // 100, 125 and 150, so nothing moves.
        QTest::newRow("no grid, nothing near: stays")
            << QRectF(10.3, 20.7, 30, 10) << 0.0 << QPointF() << Rects { other } << 4.0
            << QPointF(0, 0) << Lines {};
        QTest::newRow("grid rounds the top-left corner to the nearest point")
            << QRectF(10.3, 20.7, 30, 10) << 5.0 << QPointF() << Rects {} << 4.0
            << QPointF(-0.3, -0.7) << Lines {};
        // With the origin at (1, 2), x 12 is 11 from the origin and rounds to 10, giving offset
        // -1; y 31 is 29 from it and rounds to 30, giving +1.
        QTest::newRow("grid counts from its origin (the band's corner)")
            << QRectF(12.0, 31.0, 30, 10) << 5.0 << QPointF(1, 2) << Rects {} << 4.0
            << QPointF(-1.0, 1.0) << Lines {};
        // 12.6 goes to 15 (+2.4), and 17.5, exactly halfway between 15 and 20, goes up to 20
        // (+2.5).
        QTest::newRow("grid rounds up past the middle")
            << QRectF(12.6, 17.5, 30, 10) << 5.0 << QPointF() << Rects {} << 4.0
            << QPointF(2.4, 2.5) << Lines {};
        // The guide runs from the other rectangle's top (y 100) to the moving rectangle's bottom
        // (y 210).
        QTest::newRow("left edge onto another left edge, guide spans both")
            << QRectF(102, 200, 30, 10) << 0.0 << QPointF() << Rects { other } << 4.0
            << QPointF(-2, 0) << Lines { QLineF(100, 100, 100, 210) };
        // x 98 is 2 from the edge at 100, so x takes +2 from the edge; y 201.2 has no edge near
        // and rounds to 200, giving -1.2. The guide ends at the snapped bottom, 210.
        QTest::newRow("an edge beats the grid on its axis; the other axis takes the grid")
            << QRectF(98, 201.2, 30, 10) << 5.0 << QPointF() << Rects { other } << 4.0
            << QPointF(2, -1.2) << Lines { QLineF(100, 100, 100, 210) };
        QTest::newRow("right edge meets another's left edge")
            << QRectF(68, 300, 30, 10) << 0.0 << QPointF() << Rects { other } << 4.0
            << QPointF(2, 0) << Lines { QLineF(100, 100, 100, 310) };
        // The moving centre 126 is 1 from 125, while its left and right edges are 11 and 9 away,
        // beyond the tolerance.
        QTest::newRow("centres line up")
            << QRectF(111, 300, 30, 10) << 0.0 << QPointF() << Rects { other } << 4.0
            << QPointF(-1, 0) << Lines { QLineF(125, 100, 125, 310) };
        QTest::newRow("top edges, horizontal guide")
            << QRectF(300, 97, 30, 60) << 0.0 << QPointF() << Rects { other } << 4.0
            << QPointF(0, 3) << Lines { QLineF(100, 100, 330, 100) };
        // The moving edges 105, 120 and 135 are each at least 5 from the edges 100, 125 and 150,
        // which exceeds the tolerance of 4.
        QTest::newRow("beyond the tolerance: not caught")
            << QRectF(105, 300, 30, 10) << 0.0 << QPointF() << Rects { other } << 4.0
            << QPointF(0, 0) << Lines {};
        // Edges 203, 208 and 213 sit 1 from the second rectangle (202, 207, 212) but at least 2
        // from the first. After the shift all three edges coincide with the second rectangle, so
        // it yields three guides starting at its top, y 50.
        QTest::newRow("the nearest of several wins")
            << QRectF(203, 300, 10, 10) << 0.0 << QPointF()
            << Rects { QRectF(200, 0, 10, 10), QRectF(202, 50, 10, 10) } << 4.0 << QPointF(-1, 0)
            << Lines { QLineF(202, 50, 202, 310), QLineF(207, 50, 207, 310),
                   QLineF(212, 50, 212, 310) };
        // x 100 is an edge of both rectangles, so it yields one guide from y 0 to 510. The edges
        // 105 and 110 belong only to the first rectangle, so they run from 0 to the moving bottom,
        // 310.
        QTest::newRow("one guide for two rectangles on the same line")
            << QRectF(101, 300, 10, 10) << 0.0 << QPointF()
            << Rects { QRectF(100, 0, 10, 10), QRectF(100, 500, 40, 10) } << 4.0 << QPointF(-1, 0)
            << Lines { QLineF(100, 0, 100, 510), QLineF(105, 0, 105, 310),
                   QLineF(110, 0, 110, 310) };
        // The left edge 148 meets the right edge 150, and the top 118 meets the bottom 120. The
        // vertical guide runs from y 100 to the moving bottom 140, and the horizontal guide from x
        // 100 to the moving right 170.
        QTest::newRow("both axes at once")
            << QRectF(148, 118, 20, 20) << 0.0 << QPointF() << Rects { other } << 4.0
            << QPointF(2, 2) << Lines { QLineF(150, 100, 150, 140), QLineF(100, 120, 170, 120) };
        // An empty rectangle is snapped as a point. x 151.5 is 1.5 from the edge at 150, so the
        // edge wins; y 43.2 has no edge near and rounds to 40 on the grid of 10.
        QTest::newRow("a point (a resize handle) onto an edge and the grid")
            << QRectF(151.5, 43.2, 0, 0) << 10.0 << QPointF() << Rects { other } << 4.0
            << QPointF(-1.5, -3.2) << Lines { QLineF(150, 40, 150, 120) };
        // At tolerance 0 a gap of 1 between x 101 and 100 is not caught.
        QTest::newRow("tolerance 0 leaves edges alone")
            << QRectF(101, 300, 30, 10) << 0.0 << QPointF() << Rects { other } << 0.0
            << QPointF(0, 0) << Lines {};
        // Rounding goes to the nearest grid point on both sides of zero: -12.4 rounds to -10
        // (+2.4) and -7.6 rounds to -10 (-2.4).
        QTest::newRow("negative coordinates round to the grid too")
            << QRectF(-12.4, -7.6, 5, 5) << 5.0 << QPointF() << Rects {} << 4.0
            << QPointF(2.4, -2.4) << Lines {};
    }

    void snap()
    {
        QFETCH(QRectF, moving);
        QFETCH(double, grid);
        QFETCH(QPointF, origin);
        QFETCH(Rects, others);
        QFETCH(double, tolerance);
        QFETCH(QPointF, offset);
        QFETCH(Lines, guides);

        const SnapResult result = Snapper::snap(moving, grid, origin, others, tolerance);
        // The offset is compared with a margin of 1e-9 because rounding fractional coordinates in
        // binary floating point need not give exact values.
        QVERIFY2(std::abs(result.offset.x() - offset.x()) < 1e-9
                && std::abs(result.offset.y() - offset.y()) < 1e-9,
            qPrintable(
                QStringLiteral("offset %1, %2").arg(result.offset.x()).arg(result.offset.y())));
        // Equal counts rule out extra guides in the result, so the loop below only has to find
        // each expected one.
        QCOMPARE(result.guides.size(), guides.size());
        for (const QLineF &expected : guides) {
            const bool found = std::any_of(
                result.guides.cbegin(), result.guides.cend(), [&](const QLineF &line) {
                    // Endpoints are matched p1 to p1 and p2 to p2, so a guide drawn in the
                    // opposite direction would not count as found.
                    return QLineF(line.p1(), expected.p1()).length() < 1e-9
                        && QLineF(line.p2(), expected.p2()).length() < 1e-9;
                });
            QVERIFY2(found,
                qPrintable(QStringLiteral("no guide %1,%2 - %3,%4")
                               .arg(expected.x1())
                               .arg(expected.y1())
                               .arg(expected.x2())
                               .arg(expected.y2())));
        }
    }
};

QTEST_APPLESS_MAIN(TestSnapper)
#include "tst_snapper.moc"
