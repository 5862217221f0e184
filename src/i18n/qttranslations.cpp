/*
 * Keeps at most one translator for Qt's own texts installed on the application, and removes it
 * before each switch and when the object is destroyed.
 */
#include "qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

QtTranslations::QtTranslations(const QString &folder)
    : m_folder(folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder)
{ }

QtTranslations::~QtTranslations()
{
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
}

bool QtTranslations::switchTo(const QString &code)
{
    if (m_installed) {
        QCoreApplication::removeTranslator(&m_translator);
        m_installed = false;
    }
    // An empty code or a failed load returns with no translator installed, so Qt's texts fall back
    // to English. A code of "CS" looks for qtbase_cs in m_folder.
    if (code.isEmpty() || !m_translator.load(QStringLiteral("qtbase_") + code.toLower(), m_folder))
        return false;
    m_installed = QCoreApplication::installTranslator(&m_translator);
    return m_installed;
}
