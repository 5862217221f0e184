/*
 * The preview window is built around a PageView, with a hideable outline list beside it, two tool
 * bars above, a warnings bar, a find bar and a status bar. showLabels is the one place that points
 * the view, outline, page number, zoom, buttons and warnings at a PreparedLabels; it runs from the
 * constructor and again whenever the labels are replaced. The view reports its current page
 * through showPage, which updates the page number and outline without feeding back into the view.
 * find() walks the pages through PageTexts itself and keeps the current hit in m_hitPage and
 * m_hitIndex, while the view only marks the boxes.
 */
#include "previewwindow.h"

#include "barcodeproblems.h"
#include "dialogs.h"
#include "exportchoice.h"
#include "lexicon.h"
#include "outlinemodel.h"
#include "pageexport.h"
#include "pagetexts.h"
#include "pageview.h"
#include "templatesettings.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

namespace {

// The default zoom serves as both a list item and the first text shown, so the two match.
const QString zoom100 = QStringLiteral("100 %");

// Translated on each call, so the text is compared with the combo box in the same language it
// shows.
QString pageWidthChoice()
{
    return PreviewWindow::tr("Šířka stránky");
}

QString wholePageChoice()
{
    return PreviewWindow::tr("Celá stránka");
}

}

PreviewWindow::PreviewWindow(
    PreparedLabels &labels, Dialogs &dialogs, const Lexicon &lexicon, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , m_labels(&labels)
    , m_dialogs(dialogs)
    , m_lexicon(lexicon)
{
    setObjectName(QStringLiteral("preview"));
    resize(1000, 700);
    m_view = new PageView(this);
    m_view->setObjectName(QStringLiteral("pages"));
    m_outlineModel = new OutlineModel(this);
    m_outline = new QListView(this);
    m_outline->setObjectName(QStringLiteral("outline"));
    m_outline->setModel(m_outlineModel);
    m_outline->setUniformItemSizes(true); // keeps ten thousand entries cheap
    m_outline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outline->hide();
    // Both signals jump to the page, covering Return and a single click. A repeated jump to the
    // same page neither scrolls nor signals.
    connect(m_outline, &QListView::activated, this,
        [this](const QModelIndex &index) { m_view->goToPage(index.row()); });
    connect(m_outline, &QListView::clicked, this,
        [this](const QModelIndex &index) { m_view->goToPage(index.row()); });

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_outline);
    splitter->addWidget(m_view);
    // On resize the view takes the extra room, not the outline.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 220, 800 });

    buildToolBar();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bars = new QHBoxLayout;
    bars->setSpacing(0);
    bars->addWidget(m_toolBar, 1);
    bars->addWidget(m_pageBar, 0);
    layout->addLayout(bars);
    layout->addWidget(buildWarningsBar());
    layout->addWidget(splitter, 1);
    layout->addWidget(buildFindBar());
    // Says what the last export did, so a finished export is never left in doubt.
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("previewStatus"));
    m_statusBar->setSizeGripEnabled(false);
    layout->addWidget(m_statusBar);

    connect(m_view, &PageView::currentPageChanged, this, &PreviewWindow::showPage);
    // readFailed is emitted during a paint; queuing delays the message box until the paint is
    // over.
    connect(m_view, &PageView::readFailed, this, &PreviewWindow::showError, Qt::QueuedConnection);
    // Only a free zoom shows a percentage; in a fitting mode the combo box keeps the mode's name
    // while the zoom changes.
    connect(m_view, &PageView::zoomChanged, this, [this](double zoom) {
        if (m_view->zoomMode() == PageView::ZoomMode::Free)
            m_zoom->setCurrentText(QStringLiteral("%1 %").arg(qRound(zoom * 100)));
    });
    // Runs last, because it uses the view, outline, page number, zoom box, find text and warnings
    // bar built above.
    showLabels(m_labels);
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::buildToolBar()
{
    // Two bars side by side: the page buttons and Close keep their room whatever the width of the
    // screen; commands that do not fit beside them move into the first bar's overflow menu.
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("commandBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_pageBar = new QToolBar(this);
    m_pageBar->setObjectName(QStringLiteral("pageBar"));
    m_pageBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // add captures bar by reference, so the actions after it is switched to m_pageBar land on the
    // page bar.
    QToolBar *bar = m_toolBar;
    // Creates an action with a standard icon on the current bar, names it for lookup and connects
    // triggered to slot, which may be a member function or a lambda.
    const auto add = [this, &bar](const char *name, const QString &text,
                         QStyle::StandardPixmap icon, const QKeySequence &shortcut, auto slot) {
        QAction *action = bar->addAction(style()->standardIcon(icon), text);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add("printAction", tr("Tisk"), QStyle::SP_ComputerIcon, QKeySequence::Print,
        &PreviewWindow::print);
    // Opening and saving prepared labels is rare: their pictures (and tooltips) are enough.
    for (QAction *action :
        { add("openAction", tr("Otevřít připravené štítky"), QStyle::SP_DialogOpenButton,
              QKeySequence::Open, &PreviewWindow::openPrepared),
            add("saveAction", tr("Uložit připravené štítky"), QStyle::SP_DialogSaveButton,
                QKeySequence::Save, &PreviewWindow::savePrepared) })
        if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // Every format in the export menu, each with its options dialog first.
    auto *exportMenu = new QMenu(this);
    exportMenu->setObjectName(QStringLiteral("exportMenu"));
    auto *quickMenu = new QMenu(this);
    quickMenu->setObjectName(QStringLiteral("quickExportMenu"));
    // Each format gets two actions: the full one opens its options first (true), the quick one
    // uses the remembered options (false). The format is captured by value per action.
    for (const ExportFormats::Info &info : ExportFormats::all()) {
        QAction *full = exportMenu->addAction(info.name + QStringLiteral("…"));
        full->setObjectName(QStringLiteral("export.") + info.extension);
        connect(full, &QAction::triggered, this, [this, f = info.format] { exportAs(f, true); });
        QAction *quick = quickMenu->addAction(info.name);
        quick->setObjectName(QStringLiteral("quickExport.") + info.extension);
        connect(quick, &QAction::triggered, this, [this, f = info.format] { exportAs(f, false); });
    }
    m_exportButton = new QToolButton(this);
    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    m_exportButton->setText(tr("Export"));
    m_exportButton->setIcon(style()->standardIcon(QStyle::SP_DriveFDIcon));
    m_exportButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A click opens the menu; the button itself triggers nothing.
    m_exportButton->setPopupMode(QToolButton::InstantPopup);
    m_exportButton->setMenu(exportMenu);
    m_toolBar->addWidget(m_exportButton);
    // The quick export: a click repeats the last export; its list exports in any format with the
    // remembered options, asking for the file only.
    auto *quickAction
        = new QAction(style()->standardIcon(QStyle::SP_ArrowDown), tr("Rychlý export"), this);
    quickAction->setObjectName(QStringLiteral("quickExportAction"));
    quickAction->setToolTip(tr("Zopakuje poslední export (napoprvé PDF) a zeptá se jen na soubor"));
    connect(quickAction, &QAction::triggered, this, &PreviewWindow::quickExport);
    m_quickExportButton = new QToolButton(this);
    m_quickExportButton->setObjectName(QStringLiteral("quickExportButton"));
    m_quickExportButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The main part of the button triggers quickAction, and its arrow opens the list of formats.
    m_quickExportButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_quickExportButton->setDefaultAction(quickAction);
    m_quickExportButton->setMenu(quickMenu);
    m_toolBar->addWidget(m_quickExportButton);
    add("emailAction", tr("E-mail"), QStyle::SP_DirLinkIcon, QKeySequence(),
        &PreviewWindow::sendByMail)
        ->setToolTip(tr("Poslat štítky e-mailem"));
    findChild<QAction *>(QStringLiteral("emailAction"))->setEnabled(false);
    m_toolBar->addSeparator();

    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("zoom"));
    m_zoom->setEditable(true);
    // Typed values are not added to the list; setZoomChoice reads them instead.
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    m_zoom->addItems({ QStringLiteral("50 %"), QStringLiteral("75 %"), zoom100,
        QStringLiteral("150 %"), QStringLiteral("200 %"), pageWidthChoice(), wholePageChoice() });
    m_zoom->setCurrentText(zoom100);
    m_zoom->setMinimumContentsLength(10);
    connect(m_zoom, &QComboBox::textActivated, this, &PreviewWindow::setZoomChoice);
    // A typed zoom ("120") that is not in the list is taken on Return as well.
    connect(m_zoom->lineEdit(), &QLineEdit::returnPressed, this,
        [this] { setZoomChoice(m_zoom->currentText()); });
    m_toolBar->addWidget(m_zoom);

    QAction *find = add(
        "findAction", tr("Hledat"), QStyle::SP_FileDialogContentsView, QKeySequence::Find, [this] {
            m_findBar->show();
            m_findText->setFocus();
            m_findText->selectAll();
        });
    find->setToolTip(tr("Hledat text (Ctrl+F)"));
    QAction *outline = add("outlineAction", tr("Osnova"), QStyle::SP_FileDialogListView,
        QKeySequence(), [this](bool on) { m_outline->setVisible(on); });
    outline->setCheckable(true);
    outline->setToolTip(tr("Osnova: seznam stránek se štítky"));
    // Finding and the outline are known by their pictures; the page setup keeps its words.
    for (QAction *action : { find, outline })
        if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    add("pageSetupAction", tr("Vzhled stránky"), QStyle::SP_FileDialogDetailedView, QKeySequence(),
        &PreviewWindow::pageSetup);
    m_toolsButton = new QToolButton(this);
    m_toolsButton->setObjectName(QStringLiteral("toolsButton"));
    m_toolsButton->setText(tr("Nástroje"));
    m_toolsButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    m_toolsButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolsButton->setToolTip(tr("Nástroje: vzhled stránky, nastavení exportu"));
    m_toolsButton->setPopupMode(QToolButton::InstantPopup);
    m_toolsButton->setMenu(buildToolsMenu());
    m_toolBar->addWidget(m_toolsButton);

    // The page buttons show their pictures only, so that the bar stays narrow.
    bar = m_pageBar;
    const auto iconOnly = [this](QAction *action) {
        if (auto *button = qobject_cast<QToolButton *>(m_pageBar->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    };
    iconOnly(add("firstPageAction", tr("První stránka"), QStyle::SP_MediaSkipBackward,
        QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { m_view->goToPage(0); }));
    iconOnly(add("previousPageAction", tr("Předchozí stránka"), QStyle::SP_MediaSeekBackward,
        QKeySequence(), [this] { m_view->goToPage(m_view->currentPage() - 1); }));
    m_pageNumber = new QSpinBox(this);
    m_pageNumber->setObjectName(QStringLiteral("pageNumber"));
    // valueChanged fires only on Return or when focus leaves, so typing 12 does not first jump to
    // page 1.
    m_pageNumber->setKeyboardTracking(false);
    m_pageNumber->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pageNumber->setAlignment(Qt::AlignRight);
    connect(m_pageNumber, &QSpinBox::valueChanged, this, [this](int number) {
        // No jump when the number already names the page in view.
        if (number - 1 != m_view->currentPage())
            m_view->goToPage(number - 1);
    });
    m_pageBar->addWidget(m_pageNumber);
    m_pageTotal = new QLabel(this);
    m_pageTotal->setObjectName(QStringLiteral("pageTotal"));
    m_pageTotal->setContentsMargins(4, 0, 4, 0);
    m_pageBar->addWidget(m_pageTotal);
    iconOnly(add("nextPageAction", tr("Další stránka"), QStyle::SP_MediaSeekForward, QKeySequence(),
        [this] { m_view->goToPage(m_view->currentPage() + 1); }));
    iconOnly(add("lastPageAction", tr("Poslední stránka"), QStyle::SP_MediaSkipForward,
        QKeySequence(Qt::CTRL | Qt::Key_End),
        [this] { m_view->goToPage(m_view->pageCount() - 1); }));
    m_pageBar->addSeparator();

    iconOnly(add("fullScreenAction", tr("Celá obrazovka"), QStyle::SP_TitleBarMaxButton,
        QKeySequence(Qt::Key_F11), &PreviewWindow::toggleFullScreen));
    // Close sits on the page bar, so it never moves into the command bar's overflow menu.
    add("closeAction", tr("Zavřít"), QStyle::SP_DialogCloseButton, QKeySequence(),
        &QDialog::accept);
}

QWidget *PreviewWindow::buildFindBar()
{
    m_findBar = new QWidget(this);
    m_findBar->setObjectName(QStringLiteral("findBar"));
    auto *layout = new QHBoxLayout(m_findBar);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(new QLabel(tr("Hledat:"), m_findBar));
    m_findText = new QLineEdit(m_findBar);
    m_findText->setObjectName(QStringLiteral("findText"));
    m_findText->setClearButtonEnabled(true);
    layout->addWidget(m_findText, 1);
    auto *next = new QPushButton(tr("Najít další"), m_findBar);
    auto *previous = new QPushButton(tr("Najít předchozí"), m_findBar);
    auto *close = new QPushButton(tr("Zavřít hledání"), m_findBar);
    for (QPushButton *button : { next, previous, close }) {
        button->setAutoDefault(false); // Return in the text field finds once, through returnPressed
        layout->addWidget(button);
    }
    connect(m_findText, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Any edit restarts finding from the page in view and marks the new text.
        m_hitPage = m_hitIndex = -1;
        m_view->setSearchText(text);
    });
    connect(m_findText, &QLineEdit::returnPressed, this, &PreviewWindow::findNext);
    connect(next, &QPushButton::clicked, this, &PreviewWindow::findNext);
    connect(previous, &QPushButton::clicked, this, &PreviewWindow::findPrevious);
    connect(close, &QPushButton::clicked, this, [this] {
        // Clearing the text also clears the marks, through textChanged, before the bar hides.
        m_findText->clear();
        m_findBar->hide();
    });
    m_findBar->hide();
    return m_findBar;
}

QWidget *PreviewWindow::buildWarningsBar()
{
    m_warningsBar = new QFrame(this);
    m_warningsBar->setObjectName(QStringLiteral("warningsBar"));
    m_warningsBar->setFrameShape(QFrame::StyledPanel);
    m_warningsBar->setAutoFillBackground(true);
    QPalette palette = m_warningsBar->palette();
    palette.setColor(QPalette::Window, QColor(255, 243, 205));
    palette.setColor(QPalette::WindowText, QColor(80, 60, 0));
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
    m_warningsBar->setPalette(palette);

    auto *icon = new QLabel(m_warningsBar);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24, 24));
    m_warningsTitle = new QLabel(m_warningsBar);
    m_warningsTitle->setObjectName(QStringLiteral("warningsTitle"));
    m_warningsList = new QListWidget(m_warningsBar);
    m_warningsList->setObjectName(QStringLiteral("warningsList"));
    m_warningsList->setFrameShape(QFrame::NoFrame);
    m_warningsList->setSelectionMode(QAbstractItemView::NoSelection);
    m_warningsList->setFocusPolicy(Qt::NoFocus);
    m_warningsList->setWordWrap(true);
    auto *hide = new QPushButton(tr("Skrýt"), m_warningsBar);
    hide->setObjectName(QStringLiteral("hideWarnings"));
    hide->setAutoDefault(false);
    connect(hide, &QPushButton::clicked, m_warningsBar, &QWidget::hide);

    auto *text = new QVBoxLayout;
    text->addWidget(m_warningsTitle);
    text->addWidget(m_warningsList);
    auto *layout = new QHBoxLayout(m_warningsBar);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addLayout(text, 1);
    layout->addWidget(hide, 0, Qt::AlignTop);
    m_warningsBar->hide();
    return m_warningsBar;
}

void PreviewWindow::showWarnings(const QStringList &warnings)
{
    m_warningsList->clear();
    m_warningsList->addItems(warnings);
    // As high as its lines, up to four; more scroll.
    const int lines = std::min<int>(int(warnings.size()), 4);
    // For example, six warnings give four rows of height plus the frame, and the rest scroll. With
    // none, the height is 0 and the bar is hidden below; row 0's height is only asked for when a
    // row exists.
    m_warningsList->setFixedHeight(lines > 0
            ? m_warningsList->sizeHintForRow(0) * lines + 2 * m_warningsList->frameWidth()
            : 0);
    m_warningsTitle->setText(
        tr("Štítky nemusí vypadat přesně podle šablony (upozornění: %1):").arg(warnings.size()));
    m_warningsBar->setVisible(!warnings.isEmpty());
}

void PreviewWindow::showLabels(PreparedLabels *labels)
{
    // Labels can be replaced, for example by opening a saved file, so everything derived from them
    // is redone here.
    m_labels = labels;
    const Report *report = labels->report.get();
    const QString name = report && !report->fileName.isEmpty()
        ? QFileInfo(report->fileName).fileName()
        : QString();
    setWindowTitle(name.isEmpty() ? tr("Náhled") : tr("Náhled – %1").arg(name));
    m_view->setPrepared(&labels->prepared);
    // The template's own zoom is applied first and applyRememberedZoom runs after it, so the
    // remembered zoom has the last word.
    if (report)
        m_view->setZoom(TemplateSettings::previewZoom(*report));
    applyRememberedZoom();
    applyButtons(
        report ? TemplateSettings::previewButtons(*report, programButtons()) : programButtons());
    m_outlineModel->setPrepared(&labels->prepared);
    const int pages = labels->prepared.pageCount();
    // Without pages the range is 0…0; otherwise pages are shown from 1.
    m_pageNumber->setRange(pages > 0 ? 1 : 0, pages);
    m_pageTotal->setText(tr("z %1").arg(pages));
    m_hitPage = m_hitIndex = -1;
    // The find text in use is applied again to the new pages, and finding restarts.
    m_view->setSearchText(m_findText->text());
    QStringList notes = PageExport::warnings(labels->prepared);
    // Labels whose bar code cannot be made: how many, and which items, so that the list can be
    // mended before the sheets are printed.
    if (const std::vector<BarcodeProblem> problems = BarcodeProblems::find(labels->prepared);
        !problems.empty()) {
        notes.append(tr("Čárový kód nelze vytvořit na štítcích: %1 (položek: %2):")
                         .arg(BarcodeProblems::labelCount(problems))
                         .arg(int(problems.size())));
        notes += BarcodeProblems::notes(problems);
    }
    showWarnings(notes);
    // setPrepared already announced page 0 before the page number had its new range; this sets it
    // again within that range.
    showPage(0);
}

void PreviewWindow::showPage(int page)
{
    if (m_view->pageCount() == 0)
        return;
    // The blocker stops valueChanged from sending the page back to goToPage.
    const QSignalBlocker blocker(m_pageNumber);
    m_pageNumber->setValue(page + 1);
    // Only a visible outline follows the current page.
    if (m_outline->isVisible())
        m_outline->setCurrentIndex(m_outlineModel->index(page));
}

void PreviewWindow::setZoomChoice(const QString &choice)
{
    if (choice == pageWidthChoice() || choice == wholePageChoice()) {
        m_view->setZoomMode(choice == pageWidthChoice() ? PageView::ZoomMode::PageWidth
                                                        : PageView::ZoomMode::WholePage);
        m_zoom->setCurrentText(choice);
    } else {
        QString digits = choice;
        // The percent sign is removed and spaces are trimmed, so "120", "120%" and "120 %" all
        // read as 120.
        digits.remove(QLatin1Char('%'));
        bool ok = false;
        const int percent = digits.trimmed().toInt(&ok);
        // Text that is not a positive number leaves the zoom as it was. The box then shows the
        // zoom actually in use: "abc" at zoom 1 returns to "100 %", and "900" is clamped to "800
        // %".
        if (ok && percent > 0)
            m_view->setZoom(percent / 100.0);
        m_zoom->setCurrentText(QStringLiteral("%1 %").arg(qRound(m_view->zoom() * 100)));
    }
}

void PreviewWindow::findNext()
{
    find(+1);
}

void PreviewWindow::findPrevious()
{
    find(-1);
}

void PreviewWindow::find(int direction)
{
    const QString text = m_findText->text();
    const int pages = m_view->pageCount();
    if (text.isEmpty())
        return;
    try {
        // Stands for "the last hit of the page" until the page's hit count is known.
        constexpr int lastHit = std::numeric_limits<int>::max();
        // Walk from the current hit (or the page in view) through every page once, wrapping round,
        // and back to the starting page for the hits before the current one.
        int page = m_hitPage >= 0 ? m_hitPage : m_view->currentPage();
        // For example, Find next after hit 2 on page 5 starts at index 3 on page 5. With no
        // current hit, it starts at the page in view, from its first hit forward or its last hit
        // backward.
        int index = m_hitPage >= 0 ? m_hitIndex + direction : (direction > 0 ? 0 : lastHit);
        // pages + 1 visits return to the starting page after wrapping, for the hits before the
        // start index. For example, with 3 pages starting on page 1 at index 2, the visits are 1,
        // 2, 0, 1, and the last one starts again from index 0.
        for (int visited = 0; visited <= pages && pages > 0; ++visited) {
            const QList<QRectF> hits = PageTexts::find(m_labels->prepared, page, text);
            if (index == lastHit)
                index = int(hits.size()) - 1;
            // The index is past the end or −1 once the page has no further hit in that direction;
            // then the next page is tried.
            if (index >= 0 && index < hits.size()) {
                m_hitPage = page;
                m_hitIndex = index;
                m_view->goToPage(page);
                m_view->setCurrentHit(page, hits[index]);
                return;
            }
            // Adding pages keeps the remainder non-negative going back from page 0: (0 − 1 + 3) %
            // 3 = 2.
            page = (page + direction + pages) % pages;
            index = direction > 0 ? 0 : lastHit;
        }
    } catch (const std::exception &error) { // the rows of a page could not be read
        showError(QString::fromStdString(error.what()));
        return;
    }
    // Nothing found: the next search starts again from the page in view.
    m_hitPage = m_hitIndex = -1;
    m_dialogs.message(m_lexicon.getItem(Lexicon::Information),
        tr("Text „%1“ nebyl nalezen.").arg(text), Dialogs::Icon::Information);
}

void PreviewWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the find bar first; only then does it close the preview.
    if (event->key() == Qt::Key_Escape && m_findBar->isVisible()) {
        m_findText->clear();
        m_findBar->hide();
        m_view->setFocus();
        return;
    }
    // Other keys, and Escape without the find bar, go to QDialog, whose Escape closes the preview.
    QDialog::keyPressEvent(event);
}

void PreviewWindow::toggleFullScreen()
{
    // Leaving full screen always goes to a maximized window.
    if (isFullScreen())
        showMaximized();
    else
        showFullScreen();
}

void PreviewWindow::showError(const QString &text)
{
    m_dialogs.message(m_lexicon.getItem(Lexicon::Error), text, Dialogs::Icon::Error);
}
