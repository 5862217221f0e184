#include "mainwindow.h"
#include "uitext.h"
#include "usererror.h"

#include "calibrationdialog.h"
#include "csvimportdialog.h"
#include "dialogs.h"
#include "filelistbox.h"
#include "fileversion.h"
#include "handover.h"
#include "inifile.h"
#include "labelprinter.h"
#include "labelstockwizard.h"
#include "languageclient.h"
#include "languagecombo.h"
#include "languageengine.h"
#include "languagesetting.h"
#include "lexicon.h"
#include "listgrid.h"
#include "listimporter.h"
#include "listmodel.h"
#include "listmodeldatasource.h"
#include "liststore.h"
#include "maildialog.h"
#include "ondemandupdate.h"
#include "previewwindow.h"
#include "printercalibrations.h"
#include "qttranslations.h"
#include "reportsettingsstore.h"
#include "reporttexts.h"
#include "templatedesigner.h"
#include "trimmed.h"
#include "updatecheck.h"
#include "updateserver.h"
#include "valuedlabel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>

namespace {

QString newConnectionName()
{
    static int counter = 0;
    return QStringLiteral("lemmik-list-%1").arg(++counter);
}

} // namespace

MainWindow::MainWindow(const QString &programFolder, const QStringList &arguments, Dialogs &dialogs,
    LanguageEngine &engine, const Lexicon &lexicon, QWidget *parent)
    : MainWindow(programFolder, arguments, dialogs, &engine, lexicon, parent)
{ }

MainWindow::MainWindow(const QString &programFolder, const QStringList &arguments, Dialogs &dialogs,
    const Lexicon &lexicon, QWidget *parent)
    : MainWindow(programFolder, arguments, dialogs, nullptr, lexicon, parent)
{ }

MainWindow::MainWindow(const QString &programFolder, const QStringList &arguments, Dialogs &dialogs,
    LanguageEngine *engine, const Lexicon &lexicon, QWidget *parent)
    : QMainWindow(parent)
    , m_programFolder(programFolder)
    , m_arguments(arguments)
    , m_dialogs(dialogs)
    , m_lexicon(lexicon)
    , m_ownEngine(engine ? nullptr : std::make_unique<LanguageEngine>(programFolder))
    , m_engine(engine ? engine : m_ownEngine.get())
    , m_qtTexts(std::make_unique<QtTranslations>())
    , m_systemLanguage(QLocale::languageToCode(QLocale::system().language(), QLocale::ISO639Part1))
    , m_store(std::make_unique<ListStore>(newConnectionName()))
    , m_view(std::make_unique<ListModel>(*m_store))
    , m_executablePath(QCoreApplication::applicationFilePath())
{
    setObjectName(QStringLiteral("Form1"));
    buildWindow();
    m_editor
        = std::make_unique<ListEditor>(*m_store, *m_view, m_dialogs, m_lexicon, m_editorControls);
    m_editor->showNote = [this](const QString &text) { showNote(text); };
    // A passing note gives the status bar back to its hint when its time is up.
    connect(sb1, &QStatusBar::messageChanged, this, [this](const QString &message) {
        if (message.isEmpty() && m_noteShown) {
            m_noteShown = false;
            sb1->showMessage(m_lexicon.getItem(Lexicon::StatusHint));
        }
    });
    importcsvf = new CsvImportDialog(*m_store, *m_view, m_dialogs, m_lexicon, this);
    // The CSV dialog speaks the same words in every language.
    importcsvf->setProperty(LanguageClient::noTranslateProperty, true);
    m_importer = std::make_unique<ListImporter>(*m_store, *m_view, m_dialogs, m_lexicon,
        m_programFolder, [this] { return importOptions(); });
    m_printer = std::make_unique<LabelPrinter>(*m_view, m_dialogs, m_lexicon, this);
    m_reportSettings = std::make_unique<ReportSettingsStore>(m_programFolder);
    m_printer->settingsStore = m_reportSettings.get();
    m_printer->sendMail = [this](QWidget *over) { sendPreviewByMail(over); };
    connect(flb1, &FileListBox::listDoubleClicked, this,
        [this] { guarded([this] { flb1DblClick(); }); });
    connect(flbnavrhar, &FileListBox::listDoubleClicked, this,
        [this] { guarded([this] { flbnavrharDblClick(); }); });
    m_importer->setProgressCallback(
        [this](int done, int total) { showImportProgress(done, total); });
    connect(findChild<QPushButton *>(QStringLiteral("nacistseznamb")), &QPushButton::clicked, this,
        [this] {
            guarded([this] {
                const qint64 before = m_store->insertedRows();
                if (const std::optional<int> added = m_importer->nacistseznambClick())
                    showNote(uiText("status.listLoaded")
                                 .arg(*added)
                                 .arg(QDir::toNativeSeparators(m_importer->lastOpened())));
                offerChanged(before);
            });
        });
    connect(findChild<QPushButton *>(QStringLiteral("ulozitseznamb")), &QPushButton::clicked, this,
        [this] { guarded([this] { m_importer->ulozitseznambClick(); }); });
    connect(findChild<QPushButton *>(QStringLiteral("importcsvb")), &QPushButton::clicked, this,
        [this] {
            guarded([this] {
                const qint64 before = m_store->insertedRows();
                importcsvf->exec();
                offerChanged(before);
            });
        });
    connectGrid();
    connectEnter();
    connectLanguage();
}

void MainWindow::connectLanguage()
{
    // File names and the contact address are the same in every language; the word before the
    // address is translated.
    for (QWidget *fixed : { static_cast<QWidget *>(flb1), static_cast<QWidget *>(flbnavrhar),
             findChild<QWidget *>(QStringLiteral("kontaktvl")) })
        fixed->setProperty(LanguageClient::noTranslateProperty, true);
    // The client translates the window first, then the handler adapts the rest.
    new LanguageClient(*m_engine, this);
    new LanguageCombo(LangCombo1, *m_engine);
    m_languageSetting = new LanguageSetting(*m_engine, this);
    connect(m_engine, &LanguageEngine::languageChanged, this,
        [this] { guarded([this] { LangManEngine1ChangeLanguage(); }); });
}

void MainWindow::LangManEngine1ChangeLanguage()
{
    const QString code = m_engine->currentLanguageISO();
    moneys3gb->setVisible(code == u"cs" || code == u"sk");
    sb1->showMessage(m_lexicon.getItem(Lexicon::StatusHint));
    navodre->setPlainText(m_lexicon.getItem(Lexicon::DesignerHint));
    nastavreportlng(code);
}

void MainWindow::nastavreportlng(const QString &lngisocode)
{
    if (lngisocode.isEmpty())
        return;
    ReportTexts::nastavreportlng(m_programFolder, lngisocode);
    m_qtTexts->switchTo(lngisocode);
}

MainWindow::~MainWindow()
{
    DBGrid1->setModel(nullptr);
}

void MainWindow::connectGrid()
{
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int column) { guarded([this, column] { DBGrid1TitleClick(column); }); });
    connect(DBGrid1, &ListGrid::gridDoubleClicked, this,
        [this] { guarded([this] { m_editor->DBGrid1DblClick(); }); });
    // The grid may find the database failing while it paints; the message waits for the paint
    // to finish.
    connect(
        m_view.get(), &ListModel::readFailed, this, &MainWindow::showError, Qt::QueuedConnection);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });

    // The grid's cursor and the list view's current row are one and the same.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            if (current.isValid())
                m_view->setCurrentRow(current.row());
        });
    connect(m_view.get(), &ListModel::currentRowChanged, this, [this](int row) {
        if (row < 0 || DBGrid1->currentIndex().row() == row)
            return;
        const int column = qMax(0, DBGrid1->currentIndex().column());
        DBGrid1->selectionModel()->setCurrentIndex(m_view->index(row, column),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
    connect(m_view.get(), &QAbstractItemModel::modelReset, this, [this] {
        DBGrid1->horizontalHeader()->setSortIndicatorShown(!m_view->sortOrder().isEmpty());
        guarded([this] { showChangedCount(); });
    });
    // The texts compared are those of the template chosen to print.
    connect(flb1, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_view->changedOnly())
            guarded([this] { zmenenechbClick(); });
    });
}

void MainWindow::connectEnter()
{
    const auto enter = [this] { guarded([this] { m_editor->enterPressed(); }); };
    for (QLineEdit *field :
        { m_editorControls.kodle, m_editorControls.nazevle, m_editorControls.text1le,
            m_editorControls.text2le, m_editorControls.text3le, m_editorControls.text4le })
        connect(field, &QLineEdit::returnPressed, this, enter);
    // The number fields pass Return on to their line edits, after taking the typed value.
    for (QAbstractSpinBox *field : { static_cast<QAbstractSpinBox *>(m_editorControls.cenajvspine),
             static_cast<QAbstractSpinBox *>(m_editorControls.pocetspin) })
        connect(field->findChild<QLineEdit *>(), &QLineEdit::returnPressed, this, enter);
}

void MainWindow::guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const UserError &error) {
        showError(error.text());
    } catch (const std::exception &error) {
        showError(QString::fromStdString(error.what()));
    }
}

void MainWindow::showError(const QString &text)
{
    // An import stopped by the error leaves no progress behind in the status bar.
    if (m_progressShown && !sb1->currentMessage().isEmpty())
        sb1->showMessage(m_lexicon.getItem(Lexicon::StatusHint));
    m_progressShown = false;
    m_dialogs.message(m_lexicon.getItem(Lexicon::Error), text, Dialogs::Icon::Error);
}

bool MainWindow::endStartup(const QString &text)
{
    showError(text);
    return false;
}

bool MainWindow::FormCreate()
{
    // A downloaded update that runs under the hand-over name puts itself in place and ends here.
    if (const std::optional<int> status
        = handOverUpdate(m_executablePath, m_programFolder, m_dialogs, m_lexicon)) {
        m_exitStatus = *status;
        return false;
    }
    removeLeftoverUpdate(m_programFolder);

    // Settings: a missing file reads as empty; the file is not written during start-up. The
    // language comes first, so that everything shown from here on speaks it.
    {
        IniFile ini;
        ini.load(settings::iniPath(m_programFolder));
        m_languageSetting->startUp(settings::readLanguage(ini), m_systemLanguage);
        nastavreportlng(m_engine->currentLanguageISO());
        settings::readSetup(ini, m_settingsControls, m_hiddenSettings);
    }

    // The list: on the server of the settings (or of --database), else the database file.
    const ListOpening opening = openListAtStart();
    if (opening == ListOpening::Failed)
        return false;
    // A list that cannot be read (a table with other fields, a database another program holds)
    // is reported; the window still opens, as after any other database error.
    if (opening == ListOpening::Opened) {
        try {
            m_view->reopen();
        } catch (const StoreError &error) {
            showError(error.text());
        }
    }
    {
        IniFile ini;
        ini.load(settings::iniPath(m_programFolder));
        settings::readColumnWidths(ini, DBGrid1->horizontalHeader(), DBGrid1->defaultWidths());
        settings::readWindowGeometry(ini, this);
        takeOverOldPrintCorrections(ini);
        m_printer->printOptions.calibrations = PrinterCalibrations::read(*m_reportSettings);
    }

    pc1->setCurrentIndex(0);
    m_editorControls.idl->clear();

    // The first argument, when it names a file, is imported at once. An error that escapes the
    // import is shown and start-up stops here; the window still opens.
    if (!m_arguments.isEmpty() && QFileInfo(m_arguments.constFirst()).isFile()) {
        try {
            const qint64 before = m_store->insertedRows();
            m_importer->startupImport(m_arguments.constFirst());
            offerChanged(before);
        } catch (const StoreError &error) {
            sb1->clearMessage();
            showError(error.text());
            return true;
        }
    }

    pointTemplateLists();
    if (UpdateCheck *check = UpdateCheck::startIfEnabled(
            m_settingsControls.noveverzechb->isChecked(), updateServer(m_hiddenSettings.updateurl),
            fileversiontext(m_executablePath), m_lexicon, this))
        connect(check, &UpdateCheck::titleReady, this, &QWidget::setWindowTitle);
    sb1->showMessage(m_lexicon.getItem(Lexicon::StatusHint));
    return true;
}

void MainWindow::pointTemplateLists()
{
    const QString folder = m_programFolder + QStringLiteral("reports/");
    const QString error = flb1->applyFilePath(folder);
    flbnavrhar->applyFilePath(folder);
    // A missing folder is not created behind the user's back; the lists stay empty and the
    // status bar says why, beside its usual hint.
    if (!error.isEmpty()) {
        auto *note = new QLabel(error, sb1);
        note->setObjectName(QStringLiteral("reportsMissingl"));
        sb1->addPermanentWidget(note);
    }
}

void MainWindow::FormClose()
{
    IniFile ini;
    const QString path = settings::iniPath(m_programFolder);
    ini.load(path);
    settings::writeSetup(
        ini, m_settingsControls, m_hiddenSettings, m_languageSetting->valueToStore());
    settings::writeWindowGeometry(ini, this);
    QString error = ini.save(path);
    if (error.isEmpty()) {
        IniFile columns;
        columns.load(path);
        settings::writeColumnWidths(columns, DBGrid1->horizontalHeader());
        error = columns.save(path);
    }
    if (!error.isEmpty())
        showError(uiText("settings.saveFailed").arg(path, error));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QMainWindow::changeEvent(event);
}

void MainWindow::FormActivate()
{
    const QString text = navodre->toPlainText();
    const QString trimmed = trimmedText(text);
    if (trimmed != text)
        navodre->setPlainText(trimmed);
}

void MainWindow::nastavenitsShow()
{
    navodre->setPlainText(m_lexicon.getItem(Lexicon::DesignerHint));
}

void MainWindow::infotsShow()
{
    verzevl->setValue(fileversiontext(m_executablePath));
}

ImportOptions MainWindow::importOptions() const
{
    return settings::importOptionsOf(m_settingsControls);
}

void MainWindow::showNote(const QString &text)
{
    constexpr int noteMilliseconds = 20000;
    m_noteShown = true;
    sb1->showMessage(text, noteMilliseconds);
}

void MainWindow::showImportProgress(int done, int total)
{
    m_progressShown = done < total;
    if (m_progressShown)
        sb1->showMessage(uiText("status.importProgress").arg(done).arg(total));
    else
        sb1->showMessage(m_lexicon.getItem(Lexicon::StatusHint));
}

void MainWindow::flb1DblClick()
{
    // On a server others may change the list while the labels are prepared and printed: they
    // come from one state of it, read afresh (the grid shows that state too).
    std::optional<ListStore::ReadSnapshot> snapshot;
    if (m_store->isServer()) {
        snapshot.emplace(*m_store);
        refreshAfterOtherChange();
    }
    const std::optional<QVector<int>> rows = rowsToPrint();
    if (!rows)
        return;
    // What the printed rows showed is kept once the preview has printed or exported them.
    QVector<int> ids;
    ids.reserve(rows->size());
    for (int row : *rows)
        ids.append(m_view->idAt(row));
    const QString templatePath = flb1->fileName();
    m_printer->labelsWritten = [this, ids, templatePath] {
        guarded([&] { recordPrinted(ids, templatePath); });
    };
    const bool wholeView = rows->size() == m_view->rowCount();
    m_printer->flb1DblClick(templatePath, wholeView ? nullptr : &*rows);
    m_printer->labelsWritten = nullptr;
}

void MainWindow::flbnavrharDblClick()
{
    // The selected template, or a new one from which the user builds a first template; the
    // designer's sample values and preview come from the list as the grid shows it.
    const ListModelDataSource rows(*m_view);
    designTemplate(flbnavrhar->fileName(), m_programFolder, &rows, m_dialogs, m_lexicon, this,
        m_reportSettings.get());
    // Templates made, renamed or deleted in the designer show in both lists at once.
    flbnavrhar->update();
    flb1->update();
}

void MainWindow::novasablonabClick()
{
    const ListModelDataSource rows(*m_view);
    LabelStockWizard wizard(m_programFolder, m_dialogs, m_lexicon);
    wizard.settingsStore = m_reportSettings.get();
    if (wizard.run(&rows, this).isEmpty())
        return;
    flbnavrhar->update();
    flb1->update();
}

void MainWindow::kalibracebClick()
{
    CalibrationDialog dialog(QPrinterInfo::availablePrinterNames(),
        QPrinterInfo::defaultPrinterName(), PrinterCalibrations::read(*m_reportSettings), m_dialogs,
        this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_printer->printOptions.calibrations = dialog.calibrations();
    // Kept at once, where the preview's page setup finds the same offset: a printer's
    // calibration is worth more than the rest of a session.
    PrinterCalibrations::write(*m_reportSettings, m_printer->printOptions.calibrations);
    if (const Outcome saved = m_reportSettings->save(); !saved)
        showError(saved.reason());
}

void MainWindow::takeOverOldPrintCorrections(const IniFile &ini)
{
    // Older versions kept a calibration per printer here and an offset of the page setup in the
    // report settings, and moved the print by both: they become one offset per printer.
    if (!PrinterCalibrations::takeOverOld(*m_reportSettings, settings::readPrinterCalibrations(ini),
            QPrinterInfo::defaultPrinterName()))
        return;
    if (const Outcome saved = m_reportSettings->save(); !saved) {
        showError(saved.reason());
        return; // lemmik.ini keeps them for the next start
    }
    IniFile current;
    const QString path = settings::iniPath(m_programFolder);
    current.load(path);
    settings::forgetPrinterCalibrations(current);
    if (const QString error = current.save(path); !error.isEmpty())
        showError(uiText("settings.saveFailed").arg(path, error));
}

void MainWindow::overitabClick()
{
    // A second click while a download runs cancels it.
    if (m_updateRunning) {
        m_updateCancelled = true;
        return;
    }
    m_updateRunning = true;
    m_updateCancelled = false;
    const OnDemandOutcome outcome = checkForUpdateOnDemand(
        m_dialogs, m_lexicon, updateServer(m_hiddenSettings.updateurl), m_programFolder,
        m_executablePath,
        [bar = QPointer<QProgressBar>(pb1)](qint64 received, qint64 total) {
            if (!bar)
                return;
            if (total > 0)
                bar->setMaximum(int(qMin<qint64>(total, INT_MAX)));
            bar->setValue(int(qMin<qint64>(received, bar->maximum())));
        },
        [this] { return m_updateCancelled; });
    m_updateRunning = false;
    // The new version has been started; this run gives way to it.
    if (outcome == OnDemandOutcome::Installed)
        close();
}

void MainWindow::dialogmoneychbMouseUp()
{
    if (!m_settingsControls.dialogmoneychb->isChecked())
        return;
    m_settingsControls.poctyskladchb->setChecked(true);
    m_settingsControls.poctyprijemchb->setChecked(true);
}

void MainWindow::DBGrid1TitleClick(int column)
{
    if (column == ItemField::Text5)
        return;
    m_sortAscending = !m_sortAscending;
    m_view->sortBy(column, m_sortAscending);
    DBGrid1->horizontalHeader()->setSortIndicator(
        column, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    DBGrid1->horizontalHeader()->setSortIndicatorShown(true);
}

void MainWindow::sendPreviewByMail(QWidget *preview)
{
    auto *window = qobject_cast<PreviewWindow *>(preview);
    if (!window)
        return;
    // The dialog's entries are remembered in the report settings as soon as the user sends,
    // whether or not the server takes the message.
    QVariantMap entries = m_reportSettings->group(ReportSettingsStore::mailGroup());
    sendReportByMail(preview, window->labels().prepared, entries, m_dialogs);
    m_reportSettings->setGroup(ReportSettingsStore::mailGroup(), entries);
    if (const Outcome saved = m_reportSettings->save(); !saved)
        showError(saved.reason());
}
