// Builds the controls of the main window's three tabs.
#include "commandlineoptions.h"
#include "copiesspinbox.h"
#include "filelistbox.h"
#include "gtin.h"
#include "labelprinter.h"
#include "lexicon.h"
#include "listgrid.h"
#include "listmodel.h"
#include "mainwindow.h"
#include "memoedit.h"
#include "mouseupcheckbox.h"
#include "platform.h"
#include "pricespinbox.h"
#include "selectallonfocus.h"
#include "uitext.h"
#include "valuedlabel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Sets the object name and returns the same pointer with its own type kept, so a widget can be
// created, named and stored in one expression.
template<typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLineEdit *lineEdit(const char *name)
{
    return named(new QLineEdit, name);
}

// Never narrower than its caption, however long the caption of the language is.
QPushButton *button(const QString &caption, const char *name)
{
    auto *pushButton = named(new QPushButton(caption), name);
    // A Minimum horizontal policy makes the size hint, which covers the caption, the least width a
    // layout may give. A Fixed vertical policy keeps every button at its hinted height.
    pushButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return pushButton;
}

const QString contactAddress = QStringLiteral("podpora@lemmik.cz");

} // namespace

void MainWindow::buildWindow()
{
    setWindowTitle(uiText("Form1.windowTitle"));
    resize(980, 600);

    // The tabs' order must stay labels, settings, info: the currentChanged handler below picks its
    // handler by index 1 and 2.
    pc1 = named(new QTabWidget, "pc1");
    pc1->addTab(buildLabelsTab(), uiText("pc1.tab0"));
    pc1->addTab(buildSettingsTab(), uiText("pc1.tab1"));
    pc1->addTab(buildInfoTab(), uiText("pc1.tab2"));
    setCentralWidget(pc1);
    // Switching to a tab calls its show handler each time. Tab 0 has none.
    connect(pc1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            nastavenitsShow();
        else if (index == 2)
            infotsShow();
    });
}

// A code of 13 digits is printed as an EAN-13 by the shop's templates: a wrong check digit is
// told while it is typed, not first on the printed labels.
QLabel *MainWindow::buildEanWarning(QLineEdit *kodle)
{
    auto *warning = named(new QLabel, "eanl");
    warning->setStyleSheet(QStringLiteral("color: #c80000;"));
    warning->setWordWrap(true);
    warning->setVisible(false);
    // The warning is recomputed on every edit. Gtin::wrongEan13CheckDigit gives the digit that
    // would be right only when the check digit is wrong; otherwise the text is cleared and the
    // label hidden. trimmed.back(), the last character as typed, is only evaluated when a digit
    // was given.
    connect(kodle, &QLineEdit::textChanged, warning, [warning](const QString &code) {
        const QString trimmed = code.trimmed();
        const std::optional<int> expected = Gtin::wrongEan13CheckDigit(trimmed);
        warning->setText(expected
                ? uiText("eanl.wrongCheckDigit").arg(trimmed).arg(trimmed.back()).arg(*expected)
                : QString());
        warning->setVisible(expected.has_value());
    });
    return warning;
}

QWidget *MainWindow::buildLabelsTab()
{
    auto *tab = named(new QWidget, "lemmikts");
    auto *panel = named(new QWidget, "Panel1");

    auto *kodle = lineEdit("kodle");
    auto *nazevle = lineEdit("nazevle");
    auto *cena = named(new PriceSpinBox, "cenajvspine");
    auto *text1le = lineEdit("text1le");
    auto *text2le = lineEdit("text2le");
    auto *text3le = lineEdit("text3le");
    auto *text4le = lineEdit("text4le");
    auto *text5re = named(new MemoEdit, "text5re");
    text5re->setTabChangesFocus(true);
    text5re->setMaximumHeight(64);
    auto *pocet = named(new CopiesSpinBox, "pocetspin");
    // The number of copies stays between 1 and 999 and starts at 1.
    pocet->setRange(1, 999);
    pocet->setValue(1);
    // Said beside the field too: an add right after it puts its own note in the status bar.
    connect(pocet, &CopiesSpinBox::corrected, this, [this, pocet](const QString &typed, int count) {
        // The note names what was typed, the allowed range and the count it became. It goes to the
        // status bar and also to a tooltip just below the field, because a following add replaces
        // the status bar's note.
        const QString note = uiText("status.countCorrected")
                                 .arg(typed)
                                 .arg(pocet->minimum())
                                 .arg(pocet->maximum())
                                 .arg(count);
        showNote(note);
        QToolTip::showText(pocet->mapToGlobal(QPoint(0, pocet->height())), note, pocet);
    });
    // A click or tab into the price or the count selects the whole value, so typing replaces it.
    SelectAllOnFocus::install(cena);
    SelectAllOnFocus::install(pocet);
    auto *idl = named(new QLabel, "idl");
    // idl stays hidden, kept with the editor's controls in m_editorControls.
    idl->setVisible(false);

    auto *pridatb = button(uiText("pridatb.text"), "pridatb");
    auto *ulozitb = button(uiText("ulozitb.text"), "ulozitb");
    auto *vymazatb = button(uiText("vymazatb.text"), "vymazatb");
    auto *importcsvb = button(uiText("importcsvb.text"), "importcsvb");
    auto *ulozitseznamb = button(uiText("ulozitseznamb.text"), "ulozitseznamb");
    auto *nacistseznamb = button(uiText("nacistseznamb.text"), "nacistseznamb");

    // flb1 lists the *.fr3 templates; a double-click on one prints with it.
    flb1 = named(new FileListBox(QStringLiteral("*.fr3")), "flb1");

    auto *fields = new QGridLayout;
    // Each caption goes in the given column and its field in the next. Calls use columns 0 and 2,
    // so fields sit in columns 1 and 3, the two that stretch.
    auto addField = [&](int row, int column, const QString &caption, QWidget *field,
                        const char *labelName = nullptr) {
        auto *label = new QLabel(caption);
        if (labelName)
            label->setObjectName(QString::fromLatin1(labelName));
        label->setBuddy(field);
        fields->addWidget(label, row, column);
        fields->addWidget(field, row, column + 1);
    };
    addField(0, 0, uiText("kodle.label"), kodle);
    addField(1, 0, uiText("nazevle.label"), nazevle);
    addField(2, 0, uiText("cenal.text"), cena, "cenal");
    addField(0, 2, uiText("text1le.label"), text1le);
    addField(1, 2, uiText("text2le.label"), text2le);
    addField(2, 2, uiText("text3le.label"), text3le);
    addField(3, 2, uiText("text4le.label"), text4le);
    addField(3, 0, uiText("pocetspin.label"), pocet);
    auto *text5label = named(new QLabel(uiText("text4l.text")), "text4l");
    text5label->setBuddy(text5re);
    fields->addWidget(text5label, 4, 0, Qt::AlignTop);
    // text5re spans columns 1 to 3 of row 4, under both columns of fields.
    fields->addWidget(text5re, 4, 1, 1, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    auto *buttons = new QGridLayout;
    buttons->addWidget(pridatb, 0, 0);
    buttons->addWidget(ulozitb, 0, 1);
    buttons->addWidget(vymazatb, 1, 0);
    buttons->addWidget(importcsvb, 1, 1);
    buttons->addWidget(ulozitseznamb, 2, 0);
    buttons->addWidget(nacistseznamb, 2, 1);

    auto *reports = new QVBoxLayout;
    auto *reportsLabel = new QLabel(uiText("flb1.label"));
    reportsLabel->setBuddy(flb1);
    reports->addWidget(reportsLabel);
    reports->addWidget(flb1);
    // Where the labels start on a used sheet and how many each row gets: kept until the program
    // closes, used by every print from flb1.
    auto *zacatekspin = named(new QSpinBox, "zacatekspin");
    // The first label to print on a partly used sheet, from 1 to maxStartAt.
    zacatekspin->setRange(1, maxStartAt);
    zacatekspin->setValue(1);
    auto *kopiecb = named(new QComboBox, "kopiecb");
    // The first item carries an empty string as its data; the others carry the name of the free
    // text that gives each item's number of copies.
    kopiecb->addItem(uiText("kopiecb.item0"), QString());
    for (const char *field : { "text1", "text2", "text3", "text4", "text5" })
        kopiecb->addItem(QString::fromLatin1(field), QString::fromLatin1(field));
    // Captions above their fields keep the column as narrow as the template list.
    for (QWidget *field : std::initializer_list<QWidget *> { zacatekspin, kopiecb }) {
        auto *caption
            = new QLabel(uiText(field == zacatekspin ? "zacatekspin.label" : "kopiecb.label"));
        caption->setBuddy(field);
        reports->addWidget(caption);
        reports->addWidget(field);
    }
    // What a double-click prints: the whole list, the selected rows, or only what changed.
    tiskcb = named(new QComboBox, "tiskcb");
    // The items' order must match PrintChoice in mainwindow_changed.cpp: whole list 0, selected
    // rows 1, only changed 2.
    for (const char *item : { "tiskcb.item0", "tiskcb.item1", "tiskcb.item2" })
        tiskcb->addItem(uiText(item));
    auto *tiskCaption = new QLabel(uiText("tiskcb.label"));
    tiskCaption->setBuddy(tiskcb);
    reports->addWidget(tiskCaption);
    reports->addWidget(tiskcb);
    // Both handlers write straight into m_printer's options, so m_printer must exist before the
    // user can change these controls.
    connect(zacatekspin, &QSpinBox::valueChanged, this,
        [this](int place) { m_printer->printOptions.startAtLabel = place; });
    connect(kopiecb, &QComboBox::currentIndexChanged, this, [this, kopiecb] {
        // The value passed on is the item's data, not its caption; an empty string for the first
        // item.
        m_printer->printOptions.copiesField = kopiecb->currentData().toString();
    });

    auto *editorRow = new QHBoxLayout;
    // Stretch factors 3, 0 and 1: the fields take most of the width, the buttons only what they
    // need, and the template column the rest.
    editorRow->addLayout(fields, 3);
    auto *middle = new QVBoxLayout;
    middle->addLayout(buttons);
    middle->addStretch();
    editorRow->addLayout(middle, 0);
    editorRow->addLayout(reports, 1);

    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(6, 6, 6, 2);
    panelLayout->addWidget(named(new QLabel(uiText("popisl.text")), "popisl"));
    panelLayout->addLayout(editorRow);
    panelLayout->addWidget(buildEanWarning(kodle));
    panelLayout->addWidget(idl);
    zmenenechb = named(new QCheckBox(uiText("zmenenechb.text")), "zmenenechb");
    panelLayout->addWidget(zmenenechb);
    // toggled also fires when code calls setChecked, as rowsToPrint and offerChanged do, so the
    // grid's filter always follows the box.
    connect(zmenenechb, &QCheckBox::toggled, this, [this] { guarded([this] { zmenenechbClick(); }); });

    DBGrid1 = named(new ListGrid, "DBGrid1");
    // The grid shows m_view, which must already exist when the window is built.
    DBGrid1->setModel(m_view.get());
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setWordWrap(false);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is a fixed 17 pixels high, the same height as the header row.
    DBGrid1->verticalHeader()->setDefaultSectionSize(17);
    DBGrid1->verticalHeader()->setMinimumSectionSize(17);
    DBGrid1->verticalHeader()->hide();
    // Columns can be dragged to a new order and clicked, which DBGrid1TitleClick uses for sorting.
    DBGrid1->horizontalHeader()->setSectionsMovable(true);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->horizontalHeader()->setFixedHeight(17);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    auto *vymazat = named(PopupMenu1->addAction(uiText("vymazatpoloku1.text")), "vymazatpoloku1");
    // Delete as a widget shortcut on the grid, so the key deletes an item only while the grid has
    // focus, not while a field is being edited.
    vymazat->setShortcut(QKeySequence::Delete);
    vymazat->setShortcutContext(Qt::WidgetShortcut);
    DBGrid1->addAction(vymazat);
    auto *zrusit = named(PopupMenu1->addAction(uiText("zruitazen1.text")), "zruitazen1");
    auto *naplnit = named(
        PopupMenu1->addAction(uiText("naplnitsloupechodnotami1.text")), "naplnitsloupechodnotami1");
    // This item is disabled from the start.
    naplnit->setEnabled(false);
    auto *vymazathistorii
        = named(PopupMenu1->addAction(uiText("vymazathistorii1.text")), "vymazathistorii1");
    connect(vymazathistorii, &QAction::triggered, this,
        [this] { guarded([this] { vymazathistorii1Click(); }); });

    sb1 = named(new QStatusBar, "sb1");
    sb1->setSizeGripEnabled(false);
    zmenenel = named(new QLabel, "zmenenel");
    zmenenel->hide();
    // A permanent widget stays at the right of the status bar while passing notes are shown. It
    // stays hidden until showChangedCount shows it under the changed-only filter.
    sb1->addPermanentWidget(zmenenel);

    auto *splitter = named(new QSplitter(Qt::Vertical), "Splitter1");
    splitter->addWidget(panel);
    splitter->addWidget(DBGrid1);
    // The editor panel keeps its height and the grid takes every change in the window's height.
    // Neither part can be collapsed to nothing.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);

    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter);
    layout->addWidget(sb1);

    // Assigning the whole aggregate resets every member, including the one buildSettingsTab fills
    // later (specznakle). That is why buildWindow must build this tab before the settings tab.
    m_editorControls = { kodle, nazevle, cena, text1le, text2le, text3le, text4le, text5re, pocet,
        idl, DBGrid1, nullptr };

    // Tab order: code, name, price, text1 to text4, text5, count, add, save.
    QWidget *order[] = { kodle, nazevle, cena, text1le, text2le, text3le, text4le, text5re, pocet,
        pridatb, ulozitb };
    // Chains neighbouring pairs: 11 widgets give 10 setTabOrder calls.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // Each handler runs through guarded, so an error escaping it shows in the program's error box
    // instead of leaving the event loop.
    connect(pridatb, &QPushButton::clicked, this,
        [this] { guarded([this] { m_editor->pridatbClick(); }); });
    connect(ulozitb, &QPushButton::clicked, this,
        [this] { guarded([this] { m_editor->ulozitbClick(); }); });
    connect(vymazatb, &QPushButton::clicked, this,
        [this] { guarded([this] { m_editor->vymazatbClick(); }); });
    connect(vymazat, &QAction::triggered, this,
        [this] { guarded([this] { m_editor->vymazatpoloku1Click(); }); });
    // Dropping the sort order is what users expect of this item: the list shows its stored order.
    connect(zrusit, &QAction::triggered, this, [this] { guarded([this] { m_view->reopen(); }); });
    return tab;
}

QWidget *MainWindow::buildSettingsTab()
{
    auto *tab = named(new QWidget, "nastavenits");

    navodre = named(new QTextEdit, "navodre");
    navodre->setReadOnly(true);
    navodre->setMaximumHeight(70);

    // The designer's template list, also *.fr3 files, and at most 240 pixels wide.
    flbnavrhar = named(new FileListBox(QStringLiteral("*.fr3")), "flbnavrhar");
    flbnavrhar->setMaximumWidth(240);

    auto *najitle = lineEdit("najitle");
    auto *nahraditle = lineEdit("nahraditle");
    auto *najitle1 = lineEdit("najitle1");
    auto *nahraditle1 = lineEdit("nahraditle1");
    auto *replace = new QGridLayout;
    // Two find-and-replace pairs: each caption sits left of its field, the find fields in columns
    // 0 to 1 and the replace fields in columns 2 to 3.
    const auto addPair = [replace](QLineEdit *field, const QString &caption, int row, int column) {
        auto *label = new QLabel(caption);
        label->setBuddy(field);
        replace->addWidget(label, row, column);
        replace->addWidget(field, row, column + 1);
    };
    addPair(najitle, uiText("najitle.label"), 0, 0);
    addPair(nahraditle, uiText("nahraditle.label"), 0, 2);
    addPair(najitle1, uiText("najitle1.label"), 1, 0);
    addPair(nahraditle1, uiText("nahraditle1.label"), 1, 2);

    moneys3gb = named(new QGroupBox(uiText("moneys3gb.title")), "moneys3gb");
    auto *replacecenachb = named(new QCheckBox(uiText("replacecenachb.text")), "replacecenachb");
    auto *dialogmoneychb
        = named(new MouseUpCheckBox(uiText("dialogmoneychb.text")), "dialogmoneychb");
    auto *poctyskladchb = named(new QCheckBox(uiText("poctyskladchb.text")), "poctyskladchb");
    auto *poctyprijemchb = named(new QCheckBox(uiText("poctyprijemchb.text")), "poctyprijemchb");
    auto *money = new QVBoxLayout(moneys3gb);
    money->addWidget(replacecenachb);
    money->addWidget(dialogmoneychb);
    money->addWidget(poctyskladchb);
    money->addWidget(poctyprijemchb);
    // Connected to the checkbox's own mouseUp signal, not to toggled, and without guarded.
    connect(dialogmoneychb, &MouseUpCheckBox::mouseUp, this, &MainWindow::dialogmoneychbMouseUp);

    auto *noveverzechb = named(new QCheckBox(uiText("noveverzechb.text")), "noveverzechb");

    auto *jazykl = named(new QLabel(uiText("jazykl.text")), "jazykl");
    // Filled with the languages on offer once the window is built (LanguageCombo).
    LangCombo1 = named(new QComboBox, "LangCombo1");
    LangCombo1->setMinimumWidth(145);
    jazykl->setBuddy(LangCombo1);

    auto *specznakle = lineEdit("specznakle");
    specznakle->setMaximumWidth(120);
    auto *bottom = named(new QWidget, "Panel2");
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    auto *specLabel = new QLabel(uiText("specznakle.label"));
    specLabel->setBuddy(specznakle);
    bottomLayout->addWidget(specLabel);
    bottomLayout->addWidget(specznakle);
    bottomLayout->addStretch();

    auto *options = new QVBoxLayout;
    options->addLayout(replace);
    options->addWidget(moneys3gb);
    options->addWidget(noveverzechb);
    auto *language = new QHBoxLayout;
    language->addWidget(jazykl);
    language->addWidget(LangCombo1);
    language->addStretch();
    options->addLayout(language);
    options->addStretch();

    auto *novasablonab = button(uiText("novasablonab.text"), "novasablonab");
    auto *kalibraceb = button(uiText("kalibraceb.text"), "kalibraceb");
    auto *serverb = button(uiText("serverb.text"), "serverb");
    connect(serverb, &QPushButton::clicked, this, [this] { guarded([this] { serverbClick(); }); });
    connect(novasablonab, &QPushButton::clicked, this,
        [this] { guarded([this] { novasablonabClick(); }); });
    connect(kalibraceb, &QPushButton::clicked, this,
        [this] { guarded([this] { kalibracebClick(); }); });
    auto *templates = new QVBoxLayout;
    templates->addWidget(flbnavrhar, 1);
    templates->addWidget(novasablonab);
    templates->addWidget(kalibraceb);
    templates->addWidget(serverb);
    auto *middle = new QHBoxLayout;
    middle->addLayout(templates, 1);
    middle->addLayout(options, 3);

    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(navodre);
    layout->addLayout(middle, 1);
    layout->addWidget(bottom);

    // The settings controls are handed over as one aggregate for reading and writing the settings.
    m_settingsControls = { specznakle, replacecenachb, noveverzechb, dialogmoneychb, najitle,
        najitle1, nahraditle, nahraditle1, poctyskladchb, poctyprijemchb };
    // The special-characters field is shared with the list editor.
    m_editorControls.specznakle = specznakle;
    return tab;
}

QWidget *MainWindow::buildInfoTab()
{
    auto *tab = named(new QWidget, "infots");
    verzevl = named(new ValuedLabel(uiText("verzevl.caption")), "verzevl");
    auto *autorvl = named(new QLabel(uiText("autorvl.text")), "autorvl");
    auto *kontaktvl
        = named(new QLabel(QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(contactAddress)),
            "kontaktvl");
    // Only the link itself reacts to mouse and keyboard; the rest of the label stays inert text.
    kontaktvl->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(kontaktvl, &QLabel::linkActivated, this,
        [](const QString &link) { shellopen(link, QString(), QString()); });
    auto *overitab = button(uiText("overitab.text"), "overitab");
    connect(
        overitab, &QPushButton::clicked, this, [this] { guarded([this] { overitabClick(); }); });
    pb1 = named(new QProgressBar, "pb1");
    // The update progress runs from 0 to 100 and shows no percentage text.
    pb1->setRange(0, 100);
    pb1->setValue(0);
    pb1->setTextVisible(false);

    auto *contact = new QHBoxLayout;
    contact->addWidget(autorvl);
    contact->addWidget(kontaktvl);
    contact->addStretch();

    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(named(new QLabel(uiText("infol.text")), "infol"));
    layout->addWidget(verzevl);
    layout->addLayout(contact);
    layout->addSpacing(12);
    auto *update = new QHBoxLayout;
    update->addWidget(overitab);
    update->addStretch();
    layout->addLayout(update);
    layout->addWidget(pb1);
    layout->addStretch();
    return tab;
}
