// The main window's list on a server: choosing it at start, switching, and showing what
// other PCs change.
#include "mainwindow.h"

#include "dialogs.h"
#include "inifile.h"
#include "lexicon.h"
#include "listchoice.h"
#include "listgrid.h"
#include "listmodel.h"
#include "liststore.h"
#include "passwordcipher.h"
#include "serverlistdialog.h"
#include "uitext.h"

#include <QFileInfo>
#include <QItemSelectionModel>
#include <QTimer>

namespace {

// A free function, so that ListChoice::choose can take it as its password opener; each call opens
// the sealed text with a new PasswordCipher and passes its optional result on unchanged.
std::optional<QString> openSealedPassword(const QString &sealed)
{
    return PasswordCipher().open(sealed);
}

} // namespace

MainWindow::ListOpening MainWindow::openListAtStart()
{
    // The choice is made from lemmik.ini's contents and the --database argument. An error it
    // reports is shown, but the start goes on with whatever list the choice still names.
    IniFile ini;
    ini.load(settings::iniPath(m_programFolder));
    const ListChoice choice = ListChoice::choose(ini, m_databaseArgument, openSealedPassword);
    if (!choice.error.isEmpty())
        showError(choice.error);
    // When the server cannot be connected, the user is asked about the local list. No returns
    // Unavailable, so the window opens without a list. Yes falls through to openLocalList below.
    if (choice.server) {
        try {
            m_store->connectServer(*choice.server);
            // Only a list on a server is watched for changes made by other PCs.
            watchList();
            return ListOpening::Opened;
        } catch (const StoreError &error) {
            // The window opens all the same: on the local list if the user wants it, else
            // without a list until the server is reached from the settings tab.
            if (!m_dialogs.question(m_lexicon.getItem(Lexicon::Warning),
                    error.text() + QStringLiteral("\n\n") + uiText("server.useLocalQuestion"),
                    Dialogs::Icon::Warning, false))
                return ListOpening::Unavailable;
        }
    }
    return openLocalList();
}

MainWindow::ListOpening MainWindow::openLocalList()
{
    // The list database: file, connection, table.
    const QString databasePath = ListStore::databasePath(m_programFolder);
    // A missing database file is created first. vytvordatabazi reports a failure as non-empty
    // text, which ends the start after the lexicon's message.
    if (!QFileInfo::exists(databasePath)) {
        const QString error = ListStore::vytvordatabazi(databasePath);
        if (!error.isEmpty()) {
            endStartup(m_lexicon.getItem(Lexicon::CannotCreateDatabase) + QLatin1Char(' ') + error);
            return ListOpening::Failed;
        }
    }
    try {
        m_store->connect(databasePath);
    } catch (const StoreError &error) {
        endStartup(m_lexicon.getItem(Lexicon::CannotConnect) + QLatin1Char(' ') + error.text());
        return ListOpening::Failed;
    }
    try {
        // On first use the table "seznam" is created, so a freshly created file opens as an empty
        // list.
        if (!m_store->TableExists(QStringLiteral("seznam")))
            m_store->createTable();
    } catch (const StoreError &error) {
        endStartup(error.text());
        return ListOpening::Failed;
    }
    return ListOpening::Opened;
}

void MainWindow::watchList()
{
    // The timer is created once and kept for the whole run; every later switch to a server reuses
    // it.
    if (!m_refreshTimer) {
        // Changes come in bursts (an import, several rows deleted): one refresh for a burst.
        m_refreshTimer = new QTimer(this);
        m_refreshTimer->setSingleShot(true);
        // Calling start() on a running single-shot timer restarts it. Notifications that come less
        // than 100 ms apart therefore give a single refresh, 100 ms after the last one.
        m_refreshTimer->setInterval(100);
        connect(m_refreshTimer, &QTimer::timeout, this,
            [this] { guarded([this] { refreshAfterOtherChange(); }); });
    }
    m_store->watchOtherChanges(this, [this] { m_refreshTimer->start(); });
}

void MainWindow::refreshAfterOtherChange()
{

    if (!m_store->isOpen())
        return;
    QItemSelectionModel *selection = DBGrid1->selectionModel();
    // The current and selected rows are remembered by id, not by row number, because the refresh
    // can move or drop rows. With no current row the id is -1.
    const int currentId = m_view->currentRow() >= 0 ? m_view->idAt(m_view->currentRow()) : -1;
    QList<int> selectedIds;
    for (const QModelIndex &index : selection->selectedRows())
        selectedIds << m_view->idAt(index.row());

    m_view->refresh();

    const int current = m_view->rowOfId(currentId);
    // NoUpdate moves the current index without touching the selection; the selection is rebuilt
    // just below.
    if (current >= 0) {
        selection->setCurrentIndex(m_view->index(current, 0), QItemSelectionModel::NoUpdate);
        m_view->setCurrentRow(current);
    }
    QItemSelection kept;
    for (int id : selectedIds) {
        const int row = m_view->rowOfId(id);
        if (row >= 0)
            kept.select(m_view->index(row, 0), m_view->index(row, m_view->columnCount() - 1));
    }
    // ClearAndSelect on whole rows replaces the old selection. Selected rows whose ids are gone
    // after the refresh simply drop out.
    selection->select(kept, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void MainWindow::switchList(const std::optional<ServerSettings> &server)
{
    // The new list is reached first, so a refusal keeps the list the window has.
    auto next = std::make_unique<ListStore>(m_store->connectionName() + QStringLiteral("-next"));
    // A StoreError thrown by the probe store leaves m_store connected as it was. The probe is
    // closed and destroyed before m_store reconnects, so the two never hold the list at once.
    if (server) {
        next->connectServer(*server);
        next->close();
    } else {
        next->openProgramDatabase(m_programFolder);
        next->close();
    }
    next.reset();
    if (server)
        m_store->connectServer(*server);
    else
        m_store->openProgramDatabase(m_programFolder);
    if (server)
        watchList();
    // The view is reopened on the list m_store now holds.
    m_view->reopen();
}

void MainWindow::serverbClick()
{
    ServerListDialog::Hooks hooks;
    // switchList can throw StoreError back into the dialog. listChanged only reopens the view,
    // without switching lists.
    hooks.switchTo = [this](const std::optional<ServerSettings> &server) { switchList(server); };
    hooks.listChanged = [this] { m_view->reopen(); };
    ServerListDialog dialog(m_programFolder, *m_store, m_dialogs, m_lexicon, hooks, this);
    dialog.exec();
}
