/*
 * Picks one of the "|"-separated forms by the count and writes the count in for "%n".
 */
#include "countedtext.h"

#include <QStringList>

#include <algorithm>

namespace {

int formOf(int count)
{
    const int n = count < 0 ? -count : count;
    if (n == 1)
        return 0;
    if (n >= 2 && n <= 4)
        return 1;
    return 2;
}

} // namespace

QString countedText(const QString &forms, int count)
{
    const QStringList all = forms.split(u'|');
    // With "%n item|%n items" and a count of 5, form 2 is clamped to the last one, giving "5
    // items".
    QString text = all.value(std::min<qsizetype>(formOf(count), all.size() - 1));
    return text.replace(QLatin1String("%n"), QString::number(count));
}
