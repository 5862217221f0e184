#pragma once

#include "serversettings.h"

#include <QDialog>
#include <functional>
#include <optional>

class Dialogs;
class Lexicon;
class ListStore;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The settings tab's dialog for the list on a server: where the server is, a test of the
// connection, switching between the server and the local list, and copying the list between
// them. What is switched to is stored in lemmik.ini at once (the password sealed).
class ServerListDialog : public QDialog
{
    Q_OBJECT
public:
    struct Hooks
    {
        // Makes the window use the server (or the local list for nothing); throws StoreError
        // and keeps the list it had when the server cannot be reached.
        std::function<void(const std::optional<ServerSettings> &)> switchTo;
        // The window's list was changed behind its view (a copy into it).
        std::function<void()> listChanged;
    };

    ServerListDialog(const QString &programFolder, ListStore &current, Dialogs &dialogs,
        const Lexicon &lexicon, Hooks hooks, QWidget *parent = nullptr);

    // The server as the fields describe it, with the password typed or the one remembered.
    ServerSettings enteredSettings() const;

    void servertestbClick();
    void serverswitchbClick();
    void serverlocalbClick();
    void servertoserverbClick(); // the local list onto the server
    void serverfromserverbClick(); // the server's list into the local one

private:
    void showState();
    bool storeSettings(const ServerSettings &settings);
    void copy(bool toServer);
    void guarded(const std::function<void()> &action);

    QString m_programFolder;
    ListStore &m_current;
    Dialogs &m_dialogs;
    const Lexicon &m_lexicon;
    Hooks m_hooks;
    QString m_storedSealed; // the remembered password, sealed
    ServerSettings m_stored;

    QLineEdit *serverhostle = nullptr;
    QSpinBox *serverportspin = nullptr;
    QLineEdit *serverdatabasele = nullptr;
    QLineEdit *serveruserle = nullptr;
    QLineEdit *serverpasswordle = nullptr;
    QComboBox *serversslcb = nullptr;
    QLabel *serverstavl = nullptr;
};
