/*
 * Checks that LanguageCombo fills a combo box from the engine, with Czech first and the offered
 * files after it, shows each file's flag, and keeps the combo and the engine's current language in
 * step both ways.
 */
#include "languagecombo.h"
#include "languageengine.h"
#include "languagefixture.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QTest>

class TestLanguageCombo : public QObject
{
    Q_OBJECT
private slots:
    void listsTheLanguagesAndSwitchesOnAChoice()
    {
        ProgramFolder folder;
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
        folder.write("lngs/en.png", png);
        folder.write("lngs/broken.png", "not a picture");
        addLanguage(folder, "english.lng",
            "LANGUAGE_FILE\n[language]\nname=English\ncode=en\nflag=../lngs/en.png\n");
        addLanguage(folder, "deutsch.lng",
            "LANGUAGE_FILE\n[language]\nname=Deutsch\ncode=de\nflag=broken.png\n");
        LanguageEngine engine(folder.path());
        engine.setCurrentLanguage("de");
        QComboBox combo;
        combo.addItem("čeština"); // the designed item goes
        new LanguageCombo(&combo, engine);

        // The designed item is replaced, leaving Czech, German and English; German is selected
        // because it was current when the combo was attached.
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.itemText(0), QStringLiteral("čeština"));
        QCOMPARE(combo.currentText(), QStringLiteral("Deutsch"));
        const QImage flag = combo.itemIcon(2).pixmap(16, 16).toImage();
        QCOMPARE(flag.pixelColor(8, 8), QColor(Qt::red));
        for (int item : { 0, 1 }) { // Czech has no file, German's picture is unreadable
            // Items without a usable flag get a fully transparent 16 by 16 picture.
            const QImage empty = combo.itemIcon(item).pixmap(16, 16).toImage();
            QCOMPARE(empty.size(), QSize(16, 16));
            QCOMPARE(empty.pixelColor(8, 8).alpha(), 0);
        }

        int changes = 0;
        connect(&engine, &LanguageEngine::languageChanged, this, [&] { ++changes; });
        combo.activated(2);
        QCOMPARE(engine.currentLanguage(), QStringLiteral("English"));
        combo.activated(2); // the current one again
        // Choosing the current language again emits no second languageChanged.
        QCOMPARE(changes, 1);
        engine.setCurrentLanguage("cs");
        QCOMPARE(combo.currentText(), QStringLiteral("čeština"));
    }
};

QTEST_MAIN(TestLanguageCombo)
#include "tst_languagecombo.moc"
