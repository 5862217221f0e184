#pragma once

#include <QIcon>
#include <QString>

// The designer's tool bar icons, drawn by the program itself so that they look the same on every
// desktop, whatever icon theme it has (or none). Named by the action they stand for ("save",
// "insertText", "barcode1D"); an unknown name gives a null icon and the tool bar shows the
// action's text instead.
namespace DesignerIcons {
QIcon icon(const QString &name);
}
