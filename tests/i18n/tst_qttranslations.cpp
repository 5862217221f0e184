/*
 * Checks that QtTranslations makes Qt's own texts, read through QCoreApplication::translate,
 * follow the language given to switchTo. For a language Qt lacks, switchTo fails and the texts
 * fall back to English, and destroying the object takes its translation away. The test is skipped
 * when Qt's German file is not installed.
 */
#include "qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTest>

class TestQtTranslations : public QObject
{
    Q_OBJECT
private slots:
    void qtsOwnTextsFollowTheLanguage()
    {
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm"))
            QSKIP("Qt's translations are not installed");
        const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
        {
            QtTranslations translations;
            QVERIFY(translations.switchTo("de"));
            QCOMPARE(cancel(), QStringLiteral("Abbrechen"));
            QVERIFY(translations.switchTo("cs"));
            QCOMPARE(cancel(), QStringLiteral("Zrušit"));
            QVERIFY(!translations.switchTo("xx")); // Qt has no such language: English
            QCOMPARE(cancel(), QStringLiteral("Cancel"));
            QVERIFY(translations.switchTo("cs"));
        }
        QCOMPARE(cancel(), QStringLiteral("Cancel")); // gone with the object
    }
};

QTEST_GUILESS_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
