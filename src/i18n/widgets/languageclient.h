#pragma once

#include <QObject>

class LanguageEngine;
class QWidget;

// Puts the window texts of the current language on a window whenever the language changes: by
// objectName and property, as the window text table names them. It sets captions, labels, texts,
// titles, hints, tab captions, combo box items, grid column titles and menu items; it never sets
// what the user types or chooses (the text of a one-line edit, the contents of a text edit, a
// spin box's value, a combo box's current text), never a status bar's message, and leaves out
// every object marked with the property lemmikNoTranslate, together with everything inside it.
//
// Grid column titles go to the view's model through setHeaderData (section, Qt::Horizontal,
// Qt::DisplayRole), so a grid's model keeps the titles it is given there.
class LanguageClient : public QObject
{
    Q_OBJECT
public:
    // The dynamic property that marks a control out of translation.
    static constexpr const char *noTranslateProperty = "lemmikNoTranslate";

    // Follows engine's changes on window (which becomes the client's parent).
    LanguageClient(const LanguageEngine &engine, QWidget *window);

    // Puts the current texts on root and every object under it.
    static void apply(QObject *root, const LanguageEngine &engine);

private:
    const LanguageEngine &m_engine;
};
