#pragma once

#include <QList>
#include <QString>

// Every text of the program's windows that is not a numbered catalogue entry, by name, with its
// built-in Czech. A language file translates them by the same names.
//
// A widget text is named "objectName.property" and is put on the window by the language client:
// property is a Qt property of the object (text, title, windowTitle, toolTip, caption, …) or one
// of "label" (the label whose buddy the object is), "tabN" (a tab's caption), "itemN" (an item
// of a combo box) and "columnN" (a grid column's title). Any other text has a dotted name
// ("settings.saveFailed") and is fetched by the code that shows it.
class WindowTexts
{
public:
    struct Entry
    {
        QString name;
        QString czech;
        bool widgetText; // put on the window by the language client
    };

    // In the order in which they appear in the window.
    static const QList<Entry> &entries();
    // The Czech text of a name; empty for a name that is not in the table.
    static QString czech(const QString &name);
    static bool contains(const QString &name);
};
