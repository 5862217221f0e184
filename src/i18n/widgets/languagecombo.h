#pragma once

#include <QIcon>
#include <QObject>

class LanguageEngine;
class QComboBox;

// The language list of the settings tab (LangCombo1): the languages on offer by name with their
// flags, the current one shown. Choosing another language switches the engine at once.
class LanguageCombo : public QObject
{
    Q_OBJECT
public:
    // Fills combo and keeps it in step with engine; the link is the combo's child.
    LanguageCombo(QComboBox *combo, LanguageEngine &engine);

    // The picture of a flag file; the empty 16 × 16 flag when there is none or it is unreadable.
    static QIcon flagIcon(const QString &file);

private:
    void showCurrent();

    QComboBox *m_combo;
    LanguageEngine &m_engine;
};
