#pragma once

#include "report.h"

#include <QDateTime>
#include <QStringList>

class DataSource;

// Texts and bar codes that name a field the list does not have, or a variable the report does
// not define, print their error in place on every label; this says so once per object, so that
// a user who exports without looking at the labels learns of it too.
namespace ReferenceCheck {
QStringList unknownNames(const Report &report, const DataSource &data, const QDateTime &now);
}
