// Template expressions of hostile size: each kind evaluated (or printed) at n and at 10n, its CPU
// time (user + system) per run measured, and the ratio of the two printed. Work that grows with
// the input gives about 10; work that grows with its square gives about 100. Exits with 1 when a
// ratio passes 20.

#include "expression.h"
#include "memorytable.h"
#include "report.h"
#include "textexpander.h"
#include "textpainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

namespace {

constexpr double maxRatio = 20;

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU seconds of one run of work: runs repeat until they have taken a fifth of a second, so that
// short runs are measured above the clock's resolution.
double perRun(const std::function<void()> &work)
{
    const double start = cpuSeconds();
    int runs = 0;
    double spent = 0;
    do {
        work();
        ++runs;
        spent = cpuSeconds() - start;
    } while (spent < 0.2);
    return spent / runs;
}

struct Kind
{
    const char *name;
    int n;
    // Prepares the input of size n (outside the measured time) and returns the work measured,
    // which answers whether its result was right.
    std::function<std::function<bool()>(int)> prepare;
};

QString repeated(const QString &piece, int times)
{
    return piece.repeated(times);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    MemoryTable rows({ "kod", "nazev", "cena" });
    rows.appendRow({ "8590001000007", "Jogurt bílý", 12.5 });
    ExpressionContext context;
    context.data = &rows;
    context.row = 0;

    // The work of evaluating expression, right when it gives expected (an invalid expected: when
    // it is refused).
    const auto evaluating = [&](const QString &expression, const QVariant &expected) {
        return std::function<bool()>([&context, expression, expected] {
            try {
                return Expression::evaluate(expression, context) == expected;
            } catch (const ExpressionError &) {
                return !expected.isValid();
            }
        });
    };
    QImage page(800, 600, QImage::Format_RGB32);
    const std::vector<Kind> kinds = {
        { "leading minus signs (refused at the nesting limit)", 10000,
            [&](int n) { return evaluating(QString(n, u'-') + u'1', QVariant()); } },
        { "leading minus signs in a text object, printed", 10000,
            [&](int n) {
                ReportObject memo;
                memo.kind = ObjectKind::Memo;
                memo.wordWrap = true;
                memo.clipped = true;
                memo.font.heightPx = 13;
                memo.text = u'[' + QString(n, u'-') + QStringLiteral("1]");
                return std::function<bool()>([&context, &page, memo] {
                    const QString printed = TextExpander::expand(memo, context);
                    QPainter painter(&page);
                    TextPainter::paint(painter, QRectF(0, 0, 200, 30), printed, memo, 1);
                    return printed.startsWith(QStringLiteral("[?---"));
                });
            } },
        { "sum of n numbers", 10000,
            [&](int n) {
                return evaluating(QStringLiteral("1") + repeated(QStringLiteral("+1"), n),
                    QVariant(qlonglong(n) + 1));
            } },
        { "text of n pieces joined by +", 10000,
            [&](int n) {
                return evaluating(QStringLiteral("'ab'") + repeated(QStringLiteral("+'ab'"), n),
                    QVariant(repeated(QStringLiteral("ab"), n + 1)));
            } },
        { "text literal of n quotes", 100000,
            [&](int n) {
                return evaluating(
                    u'\'' + QString(2 * n, u'\'') + u'\'', QVariant(QString(n, u'\'')));
            } },
        { "field named n times", 2000,
            [&](int n) {
                return evaluating(QStringLiteral("frxDBDataset1.\"cena\"")
                        + repeated(QStringLiteral(" + frxDBDataset1.\"cena\""), n - 1),
                    QVariant(qlonglong(n) * 25 / 2));
            } },
        // Each variable names the next three times: evaluated anew every time, a chain of n
        // variables would cost 3^n.
        { "chain of n variables, each naming the next 3 times", 1,
            [&](int n) {
                QList<QPair<QString, QString>> variables;
                for (int i = 0; i < n; ++i)
                    variables.append({ QStringLiteral("V%1").arg(i),
                        QStringLiteral("V%1 + V%1 + V%1").arg(i + 1) });
                variables.append({ QStringLiteral("V%1").arg(n), QStringLiteral("1") });
                qlonglong expected = 1;
                for (int i = 0; i < n; ++i)
                    expected *= 3;
                ExpressionContext withVariables = context;
                return std::function<bool()>([withVariables, variables, expected]() mutable {
                    withVariables.variables = &variables;
                    return Expression::evaluate(QStringLiteral("V0"), withVariables)
                        == QVariant(expected);
                });
            } },
    };

    std::printf("%-54s %10s %12s %12s %7s\n", "expression", "n", "CPU at n", "CPU at 10n",
        "ratio");
    int status = 0;
    for (const Kind &kind : kinds) {
        const std::function<bool()> atN = kind.prepare(kind.n);
        const std::function<bool()> atTenN = kind.prepare(10 * kind.n);
        if (!atN() || !atTenN()) {
            std::printf("%-54s  WRONG RESULT\n", kind.name);
            status = 1;
            continue;
        }
        const double small = perRun([&] { atN(); });
        const double large = perRun([&] { atTenN(); });
        const double ratio = large / small;
        const bool linear = ratio <= maxRatio;
        std::printf("%-54s %10d %10.3f ms %10.3f ms %7.1f%s\n", kind.name, kind.n, small * 1e3,
            large * 1e3, ratio, linear ? "" : "  NOT LINEAR");
        if (!linear)
            status = 1;
    }
    return status;
}
