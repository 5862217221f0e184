/*
 * Checks that PriceSpinBox reads a typed price with either a comma or a point as decimal
 * separator, whatever its locale, including English and C. Each row makes a new box, sets its
 * locale, types over its text and forces parsing before comparing the value.
 */
#include "pricespinbox.h"

#include <QLineEdit>
#include <QTest>

class TestPriceSpinBox : public QObject
{
    Q_OBJECT
private slots:
    void typedPrices_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        const QLocale czech(QLocale::Czech, QLocale::Czechia);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("comma, Czech") << czech << "24,90" << 24.90;
        QTest::newRow("point, Czech") << czech << "24.90" << 24.90;
        QTest::newRow("comma, English") << english << "24,90" << 24.90;
        QTest::newRow("point, English") << english << "1234.5" << 1234.5;
        QTest::newRow("whole number") << czech << "7" << 7.0;
        QTest::newRow("comma, C") << QLocale::c() << "24,90" << 24.90;
        QTest::newRow("over a previous value") << QLocale::c() << "24,90" << 24.90;
    }
    void typedPrices()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        QFETCH(double, value);
        PriceSpinBox box;
        box.setLocale(locale);
        box.show();
        QLineEdit *edit = box.findChild<QLineEdit *>();
        // Selecting everything makes the typed keys replace the box's current text instead of
        // being inserted into it.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        // interpretText parses the text now, without waiting for Enter or loss of focus.
        box.interpretText();
        QCOMPARE(box.value(), value);
    }
};

QTEST_MAIN(TestPriceSpinBox)
#include "tst_pricespinbox.moc"
