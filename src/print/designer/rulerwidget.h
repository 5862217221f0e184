#pragma once

#include <QWidget>
#include <limits>

// A ruler in millimetres beside the canvas's view: 0 at the paper's edge, ticks and numbers at
// a spacing that stays readable at every zoom, and a mark where the cursor is.
class RulerWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int thickness = 22;

    explicit RulerWidget(Qt::Orientation orientation, QWidget *parent = nullptr);

    // origin: where 0 mm lies, in pixels along the ruler; pixelsPerMm: the zoom.
    void setMapping(double origin, double pixelsPerMm);
    // The cursor's position along the ruler in pixels; NaN hides the mark.
    void setCursorAt(double position);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
    double m_origin = 0;
    double m_pixelsPerMm = 1;
    double m_cursor = std::numeric_limits<double>::quiet_NaN();
};
