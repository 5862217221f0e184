#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Named constants scripts use as values: the colours (clRed …) as the template format's colour
// numbers, written as expressions (name -> "255") so the expression evaluator can take them as
// report variables.
namespace ScriptConstants {
const QList<QPair<QString, QString>> &colors();
}
