// Fills the list database of a program folder with generated items, for the benchmark and for
// looking at the shipped templates: makelabellist FOLDER COUNT
#include "liststore.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

// Builds the same codes as the label floor program: "859", then number modulo 10^9 padded to nine
// digits, then a check digit where digits at odd positions weigh 3. A weighted sum of 87 gives (10
// - 7) % 10 = 3, and a sum of 90 gives 0, the outer modulo keeping it one digit.
QString ean13(qint64 number)
{
    QString digits = QStringLiteral("859%1").arg(number % 1000000000, 9, 10, QChar(u'0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (digits[i].digitValue()) * (i % 2 ? 3 : 1);
    return digits + QString::number((10 - sum % 10) % 10);
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: makelabellist FOLDER COUNT\n");
        return 1;
    }
    // The folder is created first so that the program database can be opened inside it.
    QDir().mkpath(args[1]);
    const QString folder = QDir(args[1]).absolutePath() + u'/';
    const int count = args[2].toInt();
    static const char *const names[] = { "Jogurt bílý 150 g", "Chléb kmínový 1,2 kg", "Máslo 250 g",
        "Mléko polotučné 1 l", "Sýr eidam 30 % plátky 100 g", "Káva zrnková 1 kg",
        "Čokoláda hořká 85 % 100 g", "Šunka dušená nejvyšší jakosti 100 g" };
    try {
        ListStore store(QStringLiteral("makelabellist"));
        store.openProgramDatabase(folder);
        // Emptying the list first makes a second run replace the items rather than add to them.
        store.clearAll();
        store.batch([&] {
            for (int i = 0; i < count; ++i) {
                Item item;
                // Codes, names and prices follow the same formulas as the label floor program, so
                // both put the same items on their pages.
                item.kod = ean13(100000 + i);
                item.kods = u'*' + item.kod + u'*';
                item.nazev = QString::fromUtf8(names[i % 8]);
                // Item 5 costs 9.9 + 185 + 0.25 = 195.15.
                item.cena = 9.9 + (i * 37 % 1000) + (i % 4) * 0.25;
                item.text1 = QStringLiteral("Jana Nováková");
                item.text2 = QStringLiteral("obchodní zástupkyně");
                item.text3 = QStringLiteral("Potraviny U Lípy s.r.o.");
                // Item 7 gets "tel. 601 234 007".
                item.text4 = QStringLiteral("tel. 601 234 %1").arg(i % 1000, 3, 10, QChar(u'0'));
                item.text5 = QStringLiteral("Lipová 12\n602 00 Brno");
                store.insertItem(item);
            }
        });
    } catch (const StoreError &e) {
        // A store failure from opening, clearing or inserting ends the run with its text and
        // status 1.
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
