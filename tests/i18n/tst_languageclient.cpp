/*
 * Checks that a LanguageClient attached to a window puts the current language's texts onto its
 * widgets and brings the designed Czech texts back when Czech is chosen again. Window builds a
 * small main window whose object names match keys in an English file, keyed as name.text,
 * name.label, name.title, name.caption, tabN, columnN or windowTitle. The test switches the engine
 * to English and checks every part that must change and every part that must stay. It then
 * switches back and checks that the Czech texts return.
 */
#include "languageclient.h"
#include "languageengine.h"
#include "languagefixture.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// A grid model that keeps the column titles it is given, as the list's model does.
class TitledModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex & = {}) const override { return 0; }
    int columnCount(const QModelIndex & = {}) const override { return int(m_titles.size()); }
    QVariant data(const QModelIndex &, int) const override { return {}; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_titles.size())
            return m_titles.at(section);
        return {};
    }
    // Only horizontal display-role titles inside the existing columns can be set. Each change is
    // announced with headerDataChanged; anything else returns false and leaves the titles
    // unchanged.
    bool setHeaderData(
        int section, Qt::Orientation orientation, const QVariant &value, int role) override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= m_titles.size())
            return false;
        m_titles[section] = value.toString();
        emit headerDataChanged(orientation, section, section);
        return true;
    }

private:
    // Two columns: the English file translates only column1, so column 0 must stay id.
    QStringList m_titles { "id", "kód" };
};

// A caption with a value after it, like the version label of the info tab.
class CaptionLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    QString caption() const { return m_caption; }
    // Setting the caption rebuilds the text with the fixed value after it, so
    // verzevl.caption=version gives version: 3.00.00.01.
    void setCaption(const QString &caption)
    {
        m_caption = caption;
        setText(caption + ": 3.00.00.01");
    }

private:
    QString m_caption;
};

// Names the widget so the client can match its keys, and adds it to the parent's layout, which
// must already exist; returns the widget with its own type.
template<typename W> W *add(QWidget *parent, const char *name, W *widget)
{
    widget->setObjectName(QString::fromLatin1(name));
    parent->layout()->addWidget(widget);
    return widget;
}

// The label gets no object name of its own. The test expects the buddy's name.label key, such as
// kodle.label, to reach it.
QLabel *labelFor(QWidget *parent, QWidget *buddy, const QString &text)
{
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    parent->layout()->addWidget(label);
    return label;
}

// A small copy of the main window: one widget of every kind the client meets.
struct Window
{
    QMainWindow form;
    QTabWidget *pc1 = new QTabWidget;
    QLineEdit *kodle;
    QLabel *kodleLabel;
    QSpinBox *pocetspin;
    QLabel *pocetLabel;
    QPushButton *pridatb;
    QLineEdit *typedField;
    QListWidget *flb1;
    QLabel *flb1Label;
    QLabel *autorvl;
    QLabel *insideMarked;
    QTextEdit *navodre;
    QGroupBox *moneys3gb;
    QTableView *grid;
    TitledModel model;
    QMenu *menu;
    QAction *vymazat;
    QStatusBar *sb1;
    CaptionLabel *verzevl;

    // The designed texts set here are the Czech ones the test expects back after switching to
    // Czech again.
    Window()
    {
        form.setObjectName("Form1");
        form.setWindowTitle("Lemmik (nejen) na zboží");
        pc1->setObjectName("pc1");
        auto *page = new QWidget;
        page->setLayout(new QVBoxLayout);
        pc1->addTab(page, "lemmik");
        pc1->addTab(new QWidget, "nastavení");
        form.setCentralWidget(pc1);

        kodle = add(page, "kodle", new QLineEdit("typed code"));
        kodleLabel = labelFor(page, kodle, "kód zboží:");
        pocetspin = add(page, "pocetspin", new QSpinBox);
        pocetspin->setValue(5);
        pocetLabel = labelFor(page, pocetspin, "počet");
        pridatb = add(page, "pridatb", new QPushButton("přidat/vložit jako nové"));
        // A field that happens to carry a caption's name keeps what the user typed.
        typedField = add(page, "ulozitb", new QLineEdit("typed"));
        flb1 = add(page, "flb1", new QListWidget);
        flb1->addItems({ "cenovka.fr3" });
        // Marked controls keep their own texts: the list's file name, and autorvl together with
        // its child jazykl, even though jazykl.text is in the file.
        flb1->setProperty(LanguageClient::noTranslateProperty, true);
        flb1Label = labelFor(page, flb1, "tisknout sestavu (dvojklik)");
        autorvl = add(page, "autorvl", new QLabel("contact:"));
        autorvl->setProperty(LanguageClient::noTranslateProperty, true);
        // A marked control keeps even a child that carries a translated name.
        insideMarked = new QLabel("jazyk", autorvl);
        insideMarked->setObjectName("jazykl");
        navodre = add(page, "navodre", new QTextEdit("entry 28"));
        moneys3gb = add(page, "moneys3gb", new QGroupBox("Money S3"));
        // The grid's titles come from the model, so the test checks them through headerData rather
        // than through the view.
        grid = add(page, "DBGrid1", new QTableView);
        grid->setModel(&model);
        verzevl = add(page, "verzevl", new CaptionLabel);
        verzevl->setCaption("verze");
        menu = new QMenu(&form);
        menu->setObjectName("PopupMenu1");
        vymazat = menu->addAction("vymazat");
        vymazat->setObjectName("vymazatpoloku1");
        // The file has no key for the status bar, and its message must survive both switches
        // unchanged.
        sb1 = new QStatusBar;
        sb1->setObjectName("sb1");
        form.setStatusBar(sb1);
        sb1->showMessage("Dvojklikem na řádek v tabulce položku seznamu znovu upravíte.");
    }
};

} // namespace

class TestLanguageClient : public QObject
{
    Q_OBJECT
private slots:
    void putsTheLanguageOnTheWindowAndBack()
    {
        ProgramFolder folder;
        addLanguage(folder, "english.lng",
            languageFile("English", "en",
                "Form1.windowTitle=Lemmik (not only) for goods\n"
                "pc1.tab0=lemmik\npc1.tab1=settings\npc1.tab5=no such tab\n"
                "kodle.label=goods code:\npocetspin.label=count\n"
                "pridatb.text=add/insert as new\nulozitb.text=save/update\n"
                "flb1.label=print a template (double-click)\n"
                "moneys3gb.title=Money S3 (en)\nverzevl.caption=version\njazykl.text=language\n"
                "DBGrid1.column1=code\nvymazatpoloku1.text=delete\n"));
        LanguageEngine engine(folder.path());
        Window w;
        // The client is attached to the form and acts on the engine's language changes; nothing in
        // the test calls it directly.
        new LanguageClient(engine, &w.form);

        // English, chosen by its name; keys with no matching widget, such as pc1.tab5 for a
        // missing tab, are passed over.
        QVERIFY(engine.setCurrentLanguage("English"));
        QCOMPARE(w.form.windowTitle(), QStringLiteral("Lemmik (not only) for goods"));
        QCOMPARE(w.pc1->tabText(1), QStringLiteral("settings"));
        QCOMPARE(w.kodleLabel->text(), QStringLiteral("goods code:"));
        QCOMPARE(w.pocetLabel->text(), QStringLiteral("count"));
        QCOMPARE(w.pridatb->text(), QStringLiteral("add/insert as new"));
        QCOMPARE(w.flb1Label->text(), QStringLiteral("print a template (double-click)"));
        QCOMPARE(w.moneys3gb->title(), QStringLiteral("Money S3 (en)"));
        QCOMPARE(w.verzevl->text(), QStringLiteral("version: 3.00.00.01"));
        QCOMPARE(w.grid->model()->headerData(1, Qt::Horizontal), QVariant("code"));
        QCOMPARE(w.grid->model()->headerData(0, Qt::Horizontal), QVariant("id"));
        QCOMPARE(w.vymazat->text(), QStringLiteral("delete"));
        // What the user typed, the marked controls and the status bar stay.
        QCOMPARE(w.kodle->text(), QStringLiteral("typed code"));
        QCOMPARE(w.typedField->text(), QStringLiteral("typed"));
        QCOMPARE(w.pocetspin->value(), 5);
        QCOMPARE(w.navodre->toPlainText(), QStringLiteral("entry 28"));
        QCOMPARE(w.flb1->item(0)->text(), QStringLiteral("cenovka.fr3"));
        QCOMPARE(w.autorvl->text(), QStringLiteral("contact:"));
        QCOMPARE(w.insideMarked->text(), QStringLiteral("jazyk"));
        QCOMPARE(w.sb1->currentMessage(),
            QStringLiteral("Dvojklikem na řádek v tabulce položku seznamu znovu upravíte."));

        // Back to the built-in Czech, which must restore the texts Window() designed, while typed
        // values and the list item still stay.
        QVERIFY(engine.setCurrentLanguage("čeština"));
        QCOMPARE(w.form.windowTitle(), QStringLiteral("Lemmik (nejen) na zboží"));
        QCOMPARE(w.pc1->tabText(1), QStringLiteral("nastavení"));
        QCOMPARE(w.kodleLabel->text(), QStringLiteral("kód zboží:"));
        QCOMPARE(w.pridatb->text(), QStringLiteral("přidat/vložit jako nové"));
        QCOMPARE(w.verzevl->text(), QStringLiteral("verze: 3.00.00.01"));
        QCOMPARE(w.grid->model()->headerData(1, Qt::Horizontal), QVariant("kód"));
        QCOMPARE(w.vymazat->text(), QStringLiteral("vymazat"));
        QCOMPARE(w.kodle->text(), QStringLiteral("typed code"));
        QCOMPARE(w.flb1->item(0)->text(), QStringLiteral("cenovka.fr3"));
    }
};

QTEST_MAIN(TestLanguageClient)
#include "tst_languageclient.moc"
