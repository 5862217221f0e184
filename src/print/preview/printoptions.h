#pragma once

#include <QPointF>
#include <QString>

// How the preview prints. Printer "Default" is the system's default printer; PrintOnSheet 0
// prints every page at its own paper size. offsetMm moves everything on the paper, for printers
// that feed labels a little off.
struct PrintOptions
{
    QString Printer = QStringLiteral("Default");
    int PrintOnSheet = 0;
    QPointF offsetMm;
};
