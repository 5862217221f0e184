/*
 * Binds a combo box to the language engine in both directions. A user's choice sets the engine's
 * language by item text, and the engine's languageChanged moves the selection back without the
 * combo emitting signals.
 */
#include "languagecombo.h"

#include "languageengine.h"

#include <QComboBox>
#include <QPixmap>
#include <QSignalBlocker>

LanguageCombo::LanguageCombo(QComboBox *combo, LanguageEngine &engine)
    : QObject(combo)
    , m_combo(combo)
    , m_engine(engine)
{
    {
        // Signals are blocked while the items are cleared and added, so listeners of the combo
        // hear nothing of the refill.
        const QSignalBlocker blocker(combo);
        combo->clear();
        for (const Language &language : engine.languages())
            combo->addItem(flagIcon(language.flag), language.name);
    }
    showCurrent();
    connect(combo, &QComboBox::activated, this,
        [this](int index) { m_engine.setCurrentLanguage(m_combo->itemText(index)); });
    connect(&engine, &LanguageEngine::languageChanged, this, &LanguageCombo::showCurrent);
}

void LanguageCombo::showCurrent()
{
    const QSignalBlocker blocker(m_combo);
    // A current language that matches no item gives index -1, which leaves no item selected.
    m_combo->setCurrentIndex(m_combo->findText(m_engine.currentLanguage()));
}

QIcon LanguageCombo::flagIcon(const QString &file)
{
    QPixmap picture;
    // A missing or unreadable flag gets a transparent picture of the same size, so every row still
    // has an icon.
    if (file.isEmpty() || !picture.load(file)) {
        picture = QPixmap(16, 16);
        picture.fill(Qt::transparent);
    }
    return QIcon(picture);
}
