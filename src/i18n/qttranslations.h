#pragma once

#include <QString>
#include <QTranslator>

// Qt's own texts (the print, file and colour dialogs, the buttons of message boxes) in the
// program's language, from the translations that Qt ships.
class QtTranslations
{
public:
    // folder: where Qt's translation files lie; Qt's installed folder when empty.
    explicit QtTranslations(const QString &folder = QString());
    ~QtTranslations();
    QtTranslations(const QtTranslations &) = delete;
    QtTranslations &operator=(const QtTranslations &) = delete;

    // Puts Qt's texts of language code on the application. False when Qt has none for it;
    // Qt's dialogs then speak English.
    bool switchTo(const QString &code);

private:
    QString m_folder;
    QTranslator m_translator;
    bool m_installed = false;
};
