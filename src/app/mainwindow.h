#pragma once

#include "listeditor.h"
#include "settings.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class Dialogs;
class LanguageEngine;
class LanguageSetting;
class Lexicon;
class QGroupBox;
class QtTranslations;
class ListStore;
class ListModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class FileListBox;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTabWidget;
class QTimer;
struct ServerSettings;
class ListGrid;
class QTextEdit;
class ValuedLabel;
class CsvImportDialog;
class ListImporter;
class LabelPrinter;
class ReportSettingsStore;
struct ImportOptions;

// The main window with its three tabs. Its start-up sequence brings the settings and the list
// database together before the window is shown; closing it writes the settings.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // programFolder ends with "/"; arguments are the command-line arguments after the program.
    // The window follows engine, the program's language (lexicon is connected to it).
    MainWindow(const QString &programFolder, const QStringList &arguments, Dialogs &dialogs,
        LanguageEngine &engine, const Lexicon &lexicon, QWidget *parent = nullptr);
    // The window with a language engine of its own, over the language folder of programFolder.
    MainWindow(const QString &programFolder, const QStringList &arguments, Dialogs &dialogs,
        const Lexicon &lexicon, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence. Returns false when a step ended the program: its message has been
    // shown and the window must not be shown.
    bool FormCreate();
    // The process's exit status when FormCreate() ended the start: 0 after a successful update
    // hand-over, 1 when the start failed.
    int exitStatus() const { return m_exitStatus; }
    // The shutdown sequence: writes the settings and the column widths.
    void FormClose();

    ListStore &store() { return *m_store; }
    ListModel &listView() { return *m_view; }
    QString programFolder() const { return m_programFolder; }
    // The running executable; the update steps and the version label look at it.
    void setExecutablePath(const QString &path) { m_executablePath = path; }
    // The ISO 639 code of the system's language, which the start-up choice takes when no
    // language is stored; the system locale's by default.
    void setSystemLanguage(const QString &code) { m_systemLanguage = code; }
    LanguageEngine &languageEngine() { return *m_engine; }

    // After every change of language: what the language client does not translate.
    void LangManEngine1ChangeLanguage();
    // The report engine's texts (preview, designer, export dialogs) and Qt's own dialogs in the
    // language of this code.
    void nastavreportlng(const QString &lngisocode);

    // Handlers of the window's own controls.
    void DBGrid1TitleClick(int column);
    void nastavenitsShow();
    void infotsShow();
    void FormActivate();
    void dialogmoneychbMouseUp();
    void overitabClick();
    void flb1DblClick();
    void flbnavrharDblClick();
    // Printing only what changed: the grid's filter, the offer after an import, the history.
    void zmenenechbClick();
    void vymazathistorii1Click();
    void novasablonabClick();
    void kalibracebClick();
    // The settings tab's "list on a server" dialog.
    void serverbClick();
    // --database URI: the list on that server for this run, whatever lemmik.ini says.
    void setDatabaseArgument(const QString &uri) { m_databaseArgument = uri; }
    // Makes the window use the list on a server, or the local list for nothing. When the
    // server cannot be reached, throws StoreError and keeps the list it had.
    void switchList(const std::optional<ServerSettings> &server);
    // Another PC changed the list on the server: the grid shows it again, keeping its order,
    // the cursor and the selected rows; the editor keeps what is typed in it.
    void refreshAfterOtherChange();
    LabelPrinter &labelPrinter() { return *m_printer; }

    // Runs a handler; an error that escapes it is shown in the program's error box.
    void guarded(const std::function<void()> &handler);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void sendPreviewByMail(QWidget *preview);
    MainWindow(const QString &programFolder, const QStringList &arguments, Dialogs &dialogs,
        LanguageEngine *engine, const Lexicon &lexicon, QWidget *parent);
    void connectLanguage();
    void buildWindow();
    QWidget *buildLabelsTab();
    QLabel *buildEanWarning(QLineEdit *kodle);
    QWidget *buildSettingsTab();
    QWidget *buildInfoTab();
    void connectGrid();
    void connectEnter();
    void showError(const QString &text);
    bool endStartup(const QString &text);
    void pointTemplateLists();
    void takeOverOldPrintCorrections(const IniFile &ini);
    ImportOptions importOptions() const;
    enum class ListOpening { Failed, Opened, Unavailable };
    ListOpening openListAtStart();
    ListOpening openLocalList();
    void watchList();
    void showImportProgress(int done, int total);
    // A note in the status bar for a while (what an action did), then the hint again.
    void showNote(const QString &text);
    // The free texts the template selected in flb1 prints (all five when none is selected).
    int comparedTexts() const;
    void showChangedCount();
    // After an import that added rows (insertedBefore: the store's count before it), offers to
    // show what changed since the last print.
    void offerChanged(qint64 insertedBefore);
    // The rows of the grid that a double-click on flb1 prints, as the choice tiskcb says;
    // nothing (after saying why) when there is nothing to print.
    std::optional<QVector<int>> rowsToPrint();
    // Keeps what the printed rows showed as the labels' history.
    void recordPrinted(const QVector<int> &ids, const QString &templatePath);

    QString m_programFolder;
    QStringList m_arguments;
    Dialogs &m_dialogs;
    const Lexicon &m_lexicon;
    std::unique_ptr<LanguageEngine> m_ownEngine; // when none was given
    LanguageEngine *m_engine;
    std::unique_ptr<QtTranslations> m_qtTexts;
    LanguageSetting *m_languageSetting = nullptr;
    QString m_systemLanguage;
    std::unique_ptr<ListStore> m_store;
    std::unique_ptr<ListModel> m_view;
    std::unique_ptr<ListEditor> m_editor;
    std::unique_ptr<ListImporter> m_importer;
    std::unique_ptr<LabelPrinter> m_printer;
    // The report engine's own settings (lemmik-report.ini): the previews, exports and e-mail.
    std::unique_ptr<ReportSettingsStore> m_reportSettings;
    ListEditorControls m_editorControls;
    SettingsControls m_settingsControls;
    HiddenSettings m_hiddenSettings;
    QString m_executablePath;
    CsvImportDialog *importcsvf = nullptr; // created once, kept for the whole run
    bool m_progressShown = false; // the status bar shows an import's progress
    bool m_noteShown = false; // the status bar shows a passing note
    bool m_sortAscending = false; // the one direction flag of the title clicks

    QTabWidget *pc1 = nullptr;
    ListGrid *DBGrid1 = nullptr;
    QStatusBar *sb1 = nullptr;
    QTextEdit *navodre = nullptr;
    QGroupBox *moneys3gb = nullptr;
    QComboBox *LangCombo1 = nullptr;
    FileListBox *flb1 = nullptr;
    QCheckBox *zmenenechb = nullptr;
    QComboBox *tiskcb = nullptr;
    QLabel *zmenenel = nullptr; // the status bar's count of changed items
    FileListBox *flbnavrhar = nullptr;
    ValuedLabel *verzevl = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QProgressBar *pb1 = nullptr;
    int m_exitStatus = 1;
    QString m_databaseArgument;
    QTimer *m_refreshTimer = nullptr;
    bool m_updateRunning = false;
    bool m_updateCancelled = false;
};
