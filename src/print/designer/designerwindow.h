#pragma once

#include <QMainWindow>
#include <memory>

class DataPanel;
class DataSource;
class DesignerCanvas;
class DesignerSelection;
class Dialogs;
class Lexicon;
class PropertyPanel;
class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class ReportSettingsStore;
struct ReportObject;
class QToolBar;
class ScriptEditor;
class TemplateDocument;

// The template designer: the canvas of the page in the middle, the data panel on the left, the
// properties on the right, the script in a tab of its own; menus and tool bars for everything.
// Every change is an undoable step of the document; saving writes the template's own file or a
// file the user names. Closing with unsaved changes asks Ano/Ne/Storno.
class DesignerWindow : public QMainWindow
{
    Q_OBJECT
public:
    // rows: the list whose first row the canvas can show and over which "Náhled" prepares the
    // template (may be null: no sample values, an empty preview). reportsFolder is where "Uložit
    // jako" starts.
    DesignerWindow(std::unique_ptr<TemplateDocument> document, Dialogs &dialogs,
        const Lexicon &lexicon, const QString &reportsFolder, const DataSource *rows,
        QWidget *parent = nullptr);
    ~DesignerWindow() override;

    TemplateDocument &document() { return *m_document; }
    // Where "Náhled" remembers its zoom, print offset and export options (may be null).
    void setSettingsStore(ReportSettingsStore *store) { m_settingsStore = store; }
    DesignerCanvas *canvas() const { return m_canvas; }
    DesignerSelection &selection() { return *m_selection; }

    // Shows the window modally and returns when it has been closed.
    void execModal();

    // Writes the template; false (with the reason shown) when it could not be written.
    bool save();
    bool saveAs();

    // The menu of a right click on the canvas: for the selected objects, or for a band.
    std::unique_ptr<QMenu> contextMenu(bool onBand);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBars();
    void buildStatusBar();
    void updateTitle();
    void updateActions();

    // The band where pasted and inserted objects go: the selected band or the first selected
    // object's, else the first data band, else the first band of the page.
    QString targetContainer() const;
    // The selected object when it is the only one and a bar code.
    const ReportObject *selectedBarcode() const;
    // The top of the free room below the objects of a band, where an object of height fits;
    // 0 when it does not fit.
    double freeTop(const QString &container, double height) const;
    void edit(const QString &stepName, const std::function<bool(struct Fr3Document &)> &change);
    void copySelection();
    void paste();
    void preview();
    void insertBand(int bandType);
    void applyLabelStock();
    QByteArray askForPicture();
    void showError(const QString &text);

    std::unique_ptr<TemplateDocument> m_document;
    Dialogs &m_dialogs;
    const Lexicon &m_lexicon;
    QString m_reportsFolder;
    const DataSource *m_rows;
    DesignerSelection *m_selection;
    DesignerCanvas *m_canvas;
    PropertyPanel *m_properties;
    DataPanel *m_data;
    ScriptEditor *m_script;
    QTabWidget *m_tabs;
    class QDockWidget *m_propertiesDock;
    QLabel *m_position;
    QLabel *m_size;
    QLabel *m_zoom;
    QHash<QString, QAction *> m_actions;
    ReportSettingsStore *m_settingsStore = nullptr;
};
