/*
 * A dialog for choosing between the local list and a database server, and for copying the list
 * between them. The constructor reads the saved server settings from the program's ini file. It
 * fills the form with the active server's settings while one is in use, and with the saved
 * settings otherwise. Every button handler runs through guarded, which shows a thrown UserError as
 * an error message and then redraws the state label. Switching is left to the switchTo hook,
 * copies call listChanged, and a password is written to the file only in sealed form.
 */
#include "serverlistdialog.h"

#include "dialogs.h"
#include "inifile.h"
#include "lexicon.h"
#include "listcopy.h"
#include "liststore.h"
#include "passwordcipher.h"
#include "settings.h"
#include "uitext.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUuid>
#include <QVBoxLayout>

namespace {

// Gives the widget an object name and returns it, so creating and naming fit in one expression.
template<typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QString probeName()
{
    // A fresh UUID on each call keeps the names of temporary stores distinct. In copy, the local
    // and server stores opened side by side therefore never share a name.
    return QStringLiteral("lemmik-probe-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

ServerListDialog::ServerListDialog(const QString &programFolder, ListStore &current,
    Dialogs &dialogs, const Lexicon &lexicon, Hooks hooks, QWidget *parent)
    : QDialog(parent)
    , m_programFolder(programFolder)
    , m_current(current)
    , m_dialogs(dialogs)
    , m_lexicon(lexicon)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("serverlistf"));
    setWindowTitle(uiText("serverlistf.title"));
    IniFile ini;
    ini.load(settings::iniPath(m_programFolder));
    m_stored = ServerSettings::read(ini);
    m_storedSealed = ServerSettings::sealedPassword(ini);
    const ServerSettings shown = m_current.isServer() ? m_current.serverSettings() : m_stored;

    serverhostle = named(new QLineEdit(shown.host), "serverhostle");
    serverportspin = named(new QSpinBox, "serverportspin");
    serverportspin->setRange(1, 65535);
    serverportspin->setValue(shown.port);
    serverdatabasele = named(new QLineEdit(shown.database), "serverdatabasele");
    serveruserle = named(new QLineEdit(shown.user), "serveruserle");
    serverpasswordle = named(new QLineEdit, "serverpasswordle");
    serverpasswordle->setEchoMode(QLineEdit::Password);
    // The password box always starts empty. The placeholder only shows that a sealed password is
    // on file, and enteredSettings falls back to that password.
    if (!m_storedSealed.isEmpty())
        serverpasswordle->setPlaceholderText(uiText("serverpasswordle.remembered"));
    serversslcb = named(new QComboBox, "serversslcb");
    for (const QString &mode : ServerSettings::sslModes())
        serversslcb->addItem(uiText(QStringLiteral("serversslcb.") + mode), mode);
    // findData returns -1 for an SSL mode that is not listed, and max turns that into the first
    // entry.
    serversslcb->setCurrentIndex(std::max(0, serversslcb->findData(shown.sslMode)));
    serverstavl = named(new QLabel, "serverstavl");
    serverstavl->setWordWrap(true);

    auto *form = new QFormLayout;
    form->addRow(uiText("serverhostle.label"), serverhostle);
    form->addRow(uiText("serverportspin.label"), serverportspin);
    form->addRow(uiText("serverdatabasele.label"), serverdatabasele);
    form->addRow(uiText("serveruserle.label"), serveruserle);
    form->addRow(uiText("serverpasswordle.label"), serverpasswordle);
    form->addRow(uiText("serversslcb.label"), serversslcb);

    const auto addButton = [this](QGridLayout *grid, const char *name, int row, int column,
                               void (ServerListDialog::*handler)()) {
        auto *b = named(new QPushButton(uiText(QString::fromLatin1(name) + QStringLiteral(".text"))), name);
        grid->addWidget(b, row, column);
        // Each button goes through guarded, so a UserError thrown by its handler becomes a
        // message. The state label is redrawn after success or after such an error.
        connect(b, &QPushButton::clicked, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    auto *actions = new QGridLayout;
    addButton(actions, "servertestb", 0, 0, &ServerListDialog::servertestbClick);
    addButton(actions, "serverswitchb", 1, 0, &ServerListDialog::serverswitchbClick);
    addButton(actions, "serverlocalb", 1, 1, &ServerListDialog::serverlocalbClick);
    addButton(actions, "servertoserverb", 2, 0, &ServerListDialog::servertoserverbClick);
    addButton(actions, "serverfromserverb", 2, 1, &ServerListDialog::serverfromserverbClick);

    auto *close = new QDialogButtonBox(QDialogButtonBox::Close);
    close->button(QDialogButtonBox::Close)->setText(uiText("serverlistf.close"));
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(serverstavl);
    layout->addLayout(form);
    layout->addLayout(actions);
    layout->addWidget(close);
    showState();
}

void ServerListDialog::guarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (const UserError &error) {
        // Only UserError is caught. Any other exception leaves before showState runs.
        m_dialogs.message(m_lexicon.getItem(Lexicon::Error), error.text(), Dialogs::Icon::Error);
    }
    showState();
}

void ServerListDialog::showState()
{
    serverstavl->setText(m_current.isServer()
            ? uiText("serverstavl.server").arg(m_current.serverSettings().displayName())
            : uiText("serverstavl.local"));
}

ServerSettings ServerListDialog::enteredSettings() const
{
    ServerSettings s;
    s.host = serverhostle->text().trimmed();
    s.port = serverportspin->value();
    s.database = serverdatabasele->text().trimmed();
    s.user = serveruserle->text().trimmed();
    s.sslMode = serversslcb->currentData().toString();
    s.password = serverpasswordle->text();
    // An empty box means the remembered password is kept: the sealed password is opened and used.
    // If opening fails, the password stays empty.
    if (s.password.isEmpty() && !m_storedSealed.isEmpty()) {
        if (const std::optional<QString> stored = PasswordCipher().open(m_storedSealed))
            s.password = *stored;
    }
    return s;
}

void ServerListDialog::servertestbClick()
{
    const ServerSettings s = enteredSettings();
    if (!s.isSet())
        throw UserError(uiText("server.noHost"));
    // The test runs through a separate store under its own name rather than the current list. The
    // store's row count is reported as proof of the connection.
    ListStore probe(probeName());
    probe.connectServer(s);
    m_dialogs.message(m_lexicon.getItem(Lexicon::Information),
        uiText("server.testOk").arg(s.displayName()).arg(probe.countRows()),
        Dialogs::Icon::Information);
}

bool ServerListDialog::storeSettings(const ServerSettings &settings)
{
    QString sealed;
    // With no password, nothing is sealed and an empty sealed value is written. If sealing fails,
    // the user is warned and the settings are still saved, without a password.
    if (!settings.password.isEmpty()) {
        const std::optional<QString> made = PasswordCipher().seal(settings.password);
        if (!made)
            m_dialogs.message(m_lexicon.getItem(Lexicon::Warning), uiText("server.passwordNotKept"),
                Dialogs::Icon::Warning);
        sealed = made.value_or(QString());
    }
    IniFile ini;
    const QString path = settings::iniPath(m_programFolder);
    ini.load(path);
    settings.write(ini, sealed);
    const QString error = ini.save(path);
    // A save error throws before m_stored is updated, so the dialog's remembered settings still
    // match the file.
    if (!error.isEmpty())
        throw UserError(uiText("settings.saveFailed").arg(path, error));
    m_stored = settings;
    m_storedSealed = sealed;
    return true;
}

void ServerListDialog::serverswitchbClick()
{
    const ServerSettings s = enteredSettings();
    if (!s.isSet())
        throw UserError(uiText("server.noHost"));
    m_hooks.switchTo(s); // throws and keeps the current list when the server refuses
    // Settings are stored only after switchTo returns, so a server that refused the switch is
    // never saved.
    storeSettings(s);
}

void ServerListDialog::serverlocalbClick()
{
    m_hooks.switchTo(std::nullopt);
    // The server stays filled in for next time, but is no longer used at start.
    ServerSettings kept = enteredSettings();
    kept.host.clear();
    IniFile ini;
    const QString path = settings::iniPath(m_programFolder);
    ini.load(path);
    // The empty sealed value means no password is written to the file for this server.
    kept.write(ini, QString());
    const QString error = ini.save(path);
    if (!error.isEmpty())
        throw UserError(uiText("settings.saveFailed").arg(path, error));
}

void ServerListDialog::servertoserverbClick()
{
    copy(true);
}

void ServerListDialog::serverfromserverbClick()
{
    copy(false);
}

void ServerListDialog::copy(bool toServer)
{
    const ServerSettings s = enteredSettings();
    if (!s.isSet())
        throw UserError(uiText("server.noHost"));
    ListStore local(probeName());
    local.openProgramDatabase(m_programFolder);
    ListStore server(probeName());
    server.connectServer(s);
    // toServer picks the direction: true copies local to server, and false copies server to local.
    // Both stores are opened first, so a failed connection stops the copy before anything is asked
    // or copied.
    ListStore &from = toServer ? local : server;
    ListStore &to = toServer ? server : local;
    const int existing = to.countRows();
    // Only a target that already has rows asks for confirmation, and No is the default. For
    // example, copying to a server with 40 rows from a local list of 25 shows a prompt filled with
    // 40 and 25.
    if (existing > 0
        && !m_dialogs.question(m_lexicon.getItem(Lexicon::Question),
            uiText(toServer ? "server.overwriteServer" : "server.overwriteLocal")
                .arg(existing)
                .arg(from.countRows()),
            Dialogs::Icon::Question, false))
        return;
    const int copied = copyList(from, to);
    // listChanged is optional. It is called only when set, after the copy and before the result
    // message.
    if (m_hooks.listChanged)
        m_hooks.listChanged();
    m_dialogs.message(m_lexicon.getItem(Lexicon::Information),
        uiText(toServer ? "server.copiedToServer" : "server.copiedToLocal").arg(copied),
        Dialogs::Icon::Information);
}
