#include "titlewidth.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

void keepTitleWhole(QWidget *window)
{
    // Title bars commonly use a bold face a little larger than the window's own text; the
    // icon and the three buttons take about as much again as a short title.
    constexpr int decorations = 160;
    QFont titleFont = window->font();
    titleFont.setBold(true);
    if (titleFont.pointSizeF() > 0)
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.1);
    const int needed
        = QFontMetrics(titleFont).horizontalAdvance(window->windowTitle()) + decorations;
    window->setMinimumWidth(std::max(window->minimumWidth(), needed));
}
