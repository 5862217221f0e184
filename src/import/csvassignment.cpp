/*
 * Turns an assignment text into a column index, or -1.
 */
#include "csvassignment.h"

int csvAssignedColumn(const QString &assignment)
{
    bool ok = false;
    const int column = assignment.mid(7).toInt(&ok);
    return ok && column >= 0 ? column : -1;
}
