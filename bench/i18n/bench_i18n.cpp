// Times a change of language as the user sees it: from the choice in the language list until
// the window has taken every new text and laid itself out again.
#include "languageclient.h"
#include "languageengine.h"
#include "windowtexts.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <cstdio>

namespace {

// Ten columns whose titles the language client sets, as the list's grid has.
class GridModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex & = {}) const override { return 40; }
    int columnCount(const QModelIndex & = {}) const override { return 10; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(index.row() * 10 + index.column()) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_titles[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    bool setHeaderData(
        int section, Qt::Orientation orientation, const QVariant &value, int role) override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return false;
        m_titles[section] = value.toString();
        emit headerDataChanged(orientation, section, section);
        return true;
    }

private:
    QString m_titles[10];
};

// A window with a control for every window text of the program, on three tabs, filled up with
// unnamed controls to the size of the main window.
int buildWindow(QMainWindow &window, GridModel &model)
{
    window.setObjectName("Form1");
    auto *tabs = new QTabWidget;
    tabs->setObjectName("pc1");
    window.setCentralWidget(tabs);
    QWidget *pages[3];
    QGridLayout *layouts[3];
    for (int i = 0; i < 3; ++i) {
        pages[i] = new QWidget;
        layouts[i] = new QGridLayout(pages[i]);
        tabs->addTab(pages[i], QString::number(i));
    }
    auto *menu = new QMenu(&window);
    int row = 0;
    for (const WindowTexts::Entry &entry : WindowTexts::entries()) {
        if (!entry.widgetText)
            continue;
        const QString name = entry.name.section(u'.', 0, 0);
        const QString property = entry.name.section(u'.', 1);
        QGridLayout *layout = layouts[row % 3];
        const int at = row++ / 3;
        if (name == u"Form1" || name == u"pc1" || window.findChild<QObject *>(name))
            continue;
        if (property == u"label") {
            auto *field = new QLineEdit(QStringLiteral("typed"));
            field->setObjectName(name);
            auto *label = new QLabel(entry.czech);
            label->setBuddy(field);
            layout->addWidget(label, at, 0);
            layout->addWidget(field, at, 1);
        } else if (property.startsWith(u"column")) {
            auto *grid = new QTableView;
            grid->setObjectName(name);
            grid->setModel(&model);
            layout->addWidget(grid, at, 0, 1, 2);
        } else if (name.endsWith(u'1') && name != u"text1le") {
            menu->addAction(entry.czech)->setObjectName(name);
        } else if (name.endsWith(u"chb")) {
            layout->addWidget(new QCheckBox(entry.czech), at, 0, 1, 2);
            layout->itemAtPosition(at, 0)->widget()->setObjectName(name);
        } else if (name.endsWith(u"gb")) {
            auto *box = new QGroupBox(entry.czech);
            box->setObjectName(name);
            layout->addWidget(box, at, 0, 1, 2);
        } else if (name.endsWith(u'b')) {
            auto *button = new QPushButton(entry.czech);
            button->setObjectName(name);
            layout->addWidget(button, at, 0);
        } else {
            auto *label = new QLabel(entry.czech);
            label->setObjectName(name);
            layout->addWidget(label, at, 0, 1, 2);
        }
    }
    int count = int(window.findChildren<QWidget *>().size());
    for (int i = 0; count < 150; ++i, count += 2) {
        layouts[i % 3]->addWidget(new QLabel(QStringLiteral("filler %1").arg(i)), 100 + i, 0);
        layouts[i % 3]->addWidget(new QLineEdit, 100 + i, 1);
    }
    return int(window.findChildren<QWidget *>().size());
}

// The offscreen platform remarks on every title change; the figures are what counts here.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && type != QtWarningMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quiet);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_i18n PROGRAM-FOLDER [SWITCHES]\n");
        return 2;
    }
    const int switches = argc > 2 ? std::max(1, atoi(argv[2])) : 50;
    LanguageEngine engine(QString::fromLocal8Bit(argv[1]));
    QMainWindow window;
    GridModel model;
    const int widgets = buildWindow(window, model);
    new LanguageClient(engine, &window);
    window.resize(890, 426);
    window.show();
    QApplication::processEvents();

    const QStringList languages = engine.languageNames();
    if (languages.size() < 2) {
        std::fprintf(stderr, "bench_i18n: no language files in %s\n", argv[1]);
        return 1;
    }
    QList<double> times;
    double clientOnly = 0;
    for (int i = 1; i <= switches; ++i) {
        QElapsedTimer timer;
        timer.start();
        engine.setCurrentLanguage(languages[i % languages.size()]);
        clientOnly += timer.nsecsElapsed() / 1e6;
        QApplication::processEvents(); // the new layout and the repaint
        times.append(timer.nsecsElapsed() / 1e6);
    }
    // The figures mean nothing if the texts did not change.
    const auto *button = window.findChild<QPushButton *>(QStringLiteral("pridatb"));
    if (!button || button->text() != engine.text(QStringLiteral("pridatb.text"))) {
        std::fprintf(stderr, "bench_i18n: the window did not take the language's texts\n");
        return 1;
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    const double slowest = times.last();
    std::printf("%-58s %8.2f ms\n",
        qPrintable(QStringLiteral("language switch, %1 widgets, texts set").arg(widgets)),
        clientOnly / times.size());
    std::printf("%-58s %8.2f ms   (target < 100 ms)\n",
        qPrintable(QStringLiteral("language switch, %1 widgets, average").arg(widgets)),
        sum / times.size());
    std::printf("%-58s %8.2f ms   (target < 100 ms)%s\n",
        qPrintable(QStringLiteral("language switch, %1 widgets, slowest").arg(widgets)), slowest,
        slowest < 100 ? "" : "   OVER TARGET");
    return 0;
}
