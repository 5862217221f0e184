/*
 * Exercises the main window when its list is on a PostgreSQL server from TestServer, which hands
 * out fresh databases and runs SQL on them. Each Pc is one simulated computer with its own program
 * folder, scripted dialogs and window, started with a database URI or with none. Tests queue
 * answers in questionAnswers before the action that asks, and read every dialog back from shown.
 * Two Pcs on one database stand for two users, and results are also checked with raw SQL.
 */
#include "commandline.h"
#include "inifile.h"
#include "lexicon.h"
#include "listfile.h"
#include "listmodel.h"
#include "liststore.h"
#include "mainwindow.h"
#include "programfolder.h"
#include "scripteddialogs.h"
#include "serverlistdialog.h"
#include "testserver.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTcpServer>
#include <QTest>

namespace {

QString uriOf(const ServerSettings &s)
{
    return QStringLiteral("postgresql://%1@%2:%3/%4").arg(s.user, s.host).arg(s.port).arg(s.database);
}

QString onServer(const ServerSettings &server, const QString &statement)
{
    // The result comes back as one string, with columns joined by "|" and booleans as "t", as the
    // checks below expect.
    return TestServer::instance().sql(server.database, statement);
}

// One PC: a program window in its own folder, on the list the URI names.
struct Pc
{
    ProgramFolder folder;
    ScriptedDialogs dialogs;
    Lexicon lexicon;
    // Held by pointer, so the window is built in start after folder, dialogs and lexicon exist. As
    // the last member it is destroyed first, while they are still alive.
    std::unique_ptr<MainWindow> form;

    bool start(const QString &database)
    {
        form = std::make_unique<MainWindow>(folder.path(), QStringList {}, dialogs, lexicon);
        // Set before FormCreate, which opens the list. An empty string gives no argument, so the
        // start goes by lemmik.ini.
        form->setDatabaseArgument(database);
        if (!form->FormCreate())
            return false;
        form->resize(900, 600);
        form->show();
        return QTest::qWaitForWindowExposed(form.get());
    }
    template<typename W> W *control(const char *name)
    {
        W *widget = form->findChild<W *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    void add(const QString &name)
    {
        control<QLineEdit>("nazevle")->setText(name);
        control<QPushButton>("pridatb")->click();
    }
    QTableView *grid() { return control<QTableView>("DBGrid1"); }
    // Maps the selected rows to item ids and sorts them, so the comparison holds whatever order
    // the rows were selected in and wherever they moved.
    QList<int> selectedIds()
    {
        QList<int> ids;
        for (const QModelIndex &index : grid()->selectionModel()->selectedRows())
            ids << form->listView().idAt(index.row());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Sets the current row, then double-clicks the centre of its name cell, which is how these
    // tests load a row into the editor. visualRect needs the shown, laid-out window that start
    // provides.
    void load(int row)
    {
        form->listView().setCurrentRow(row);
        grid()->setCurrentIndex(form->listView().index(row, ItemField::Nazev));
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {},
            grid()->visualRect(form->listView().index(row, ItemField::Nazev)).center());
    }
};

int freePort()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free port. The probe closes when it goes out of scope, so
    // nothing listens there and a connection is refused.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

// The window on a list on a server: the start when the server is away, several PCs at once,
// the settings dialog and the command line.
class TestServerWindow : public QObject
{
    Q_OBJECT
private slots:
    // Test mode points QStandardPaths at test locations, so the runs do not use the user's real
    // ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The server cannot be reached at start: the message names it and says why, and the
    // window opens on the local list or without a list, as the user chooses.
    void unreachableServerAtStart_data()
    {
        QTest::addColumn<bool>("useLocal");
        QTest::newRow("the local list") << true;
        QTest::newRow("no list") << false;
    }
    void unreachableServerAtStart()
    {
        QFETCH(bool, useLocal);
        Pc pc;
        IniFile ini;
        ServerSettings away;
        away.host = QStringLiteral("127.0.0.1");
        away.port = freePort();
        away.database = QStringLiteral("lemmik");
        away.user = QStringLiteral("pokladna");
        away.write(ini, QString());
        QCOMPARE(ini.save(pc.folder.file("lemmik.ini")), QString());
        // The answer is queued before start because the question is asked during FormCreate; true
        // takes the local list.
        pc.dialogs.questionAnswers << useLocal;
        QVERIFY(pc.start(QString()));
        QCOMPARE(pc.dialogs.shown.size(), 1);
        const QString asked = pc.dialogs.shown.first().text;
        QVERIFY2(asked.contains(QStringLiteral("pokladna@127.0.0.1:%1/lemmik").arg(away.port))
                && asked.contains(QStringLiteral("odmítl spojení")),
            qPrintable(asked));
        // Adding after start tells the two outcomes apart. On the local list the row is added and
        // lemmik.mdb exists; with no list, adding is refused with a message and no database file
        // appears.
        pc.add(QStringLiteral("mléko"));
        if (useLocal) {
            QVERIFY(!pc.form->store().isServer());
            QCOMPARE(pc.form->listView().rowCount(), 1);
            QVERIFY(QFile::exists(pc.folder.file("lemmik.mdb")));
        } else {
            QCOMPARE(pc.form->listView().rowCount(), 0);
            QVERIFY2(pc.dialogs.messageTexts().last().contains(QStringLiteral("Seznam není k dispozici")),
                qPrintable(pc.dialogs.messageTexts().join('\n')));
            QVERIFY(!QFile::exists(pc.folder.file("lemmik.mdb")));
        }
    }

    // A change saved at one PC shows at the other within a second; the other keeps its order,
    // cursor, selection and what is typed in its editor.
    void anotherPcsChangeShowsAndKeepsWhatTheUserHas()
    {
        // Each test creates its own database, so ids start at 1 and rows from other tests cannot
        // show.
        const ServerSettings server = TestServer::instance().createDatabase();
        Pc first, second;
        QVERIFY(first.start(uriOf(server)));
        QVERIFY(second.start(uriOf(server)));
        for (const char *name : { "a", "b", "c", "d", "e" })
            first.add(QString::fromUtf8(name));
        // The macro keeps processing events for up to 1000 ms, so the second window must pick up
        // the rows by itself within a second.
        QTRY_COMPARE_WITH_TIMEOUT(second.form->listView().rowCount(), 5, 1000);

        second.form->DBGrid1TitleClick(ItemField::Nazev); // sorted by name, ascending
        second.form->DBGrid1TitleClick(ItemField::Nazev); // and descending: e d c b a
        // a to e got ids 1 to 5. Sorted descending by name, rows 0 to 4 are e, d, c, b, a, so row
        // 1 is d (id 4) and row 3 is b (id 2). Once f arrives it sorts first and d moves to row 2,
        // which is why the checks go by id, not by row.
        second.form->listView().setCurrentRow(1); // d, id 4
        second.grid()->selectionModel()->select(second.form->listView().index(3, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows); // b, id 2
        second.grid()->selectionModel()->select(second.form->listView().index(1, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        second.control<QLineEdit>("kodle")->setText(QStringLiteral("rozepsáno"));

        first.add(QStringLiteral("f"));
        QTRY_COMPARE_WITH_TIMEOUT(second.form->listView().rowCount(), 6, 1000);
        const ListModel &view = second.form->listView();
        QCOMPARE(view.field(0, ItemField::Nazev).toString(), QStringLiteral("f"));
        QCOMPARE(view.sortOrder(), QStringLiteral("nazev DESC"));
        QCOMPARE(view.idAt(view.currentRow()), 4);
        QCOMPARE(second.selectedIds(), (QList<int> { 2, 4 }));
        QCOMPARE(second.control<QLineEdit>("kodle")->text(), QStringLiteral("rozepsáno"));
        QCOMPARE(second.dialogs.unanswered, 0);
    }

    // Two PCs save the same row: the second is told and chooses.
    void savingARowChangedMeanwhileAsks_data()
    {
        QTest::addColumn<bool>("keepMine");
        QTest::newRow("keep mine") << true;
        QTest::newRow("take theirs") << false;
    }
    void savingARowChangedMeanwhileAsks()
    {
        QFETCH(bool, keepMine);
        const ServerSettings server = TestServer::instance().createDatabase();
        Pc first, second;
        QVERIFY(first.start(uriOf(server)));
        QVERIFY(second.start(uriOf(server)));
        first.add(QStringLiteral("chléb"));
        QTRY_COMPARE_WITH_TIMEOUT(second.form->listView().rowCount(), 1, 1000);
        // Both PCs load the row before either saves, so the second edits a copy that the first
        // PC's save makes stale.
        first.load(0);
        second.load(0);
        first.control<QLineEdit>("nazevle")->setText(QStringLiteral("chléb první"));
        first.control<QPushButton>("ulozitb")->click();
        second.control<QLineEdit>("nazevle")->setText(QStringLiteral("chléb druhý"));
        // The answer is queued before the click; true keeps the second PC's text.
        second.dialogs.questionAnswers << keepMine;
        second.control<QPushButton>("ulozitb")->click();

        QCOMPARE(second.dialogs.shown.size(), 1);
        QVERIFY2(second.dialogs.shown.first().text.contains(QStringLiteral("mezitím změnil")),
            qPrintable(second.dialogs.shown.first().text));
        // Id 1 is the only row in this fresh database.
        const QString stored = onServer(server, "select nazev from seznam where id = 1");
        QCOMPARE(stored, keepMine ? QStringLiteral("chléb druhý") : QStringLiteral("chléb první"));
        // Taking theirs shows their values in the editor; keeping mine leaves mine there.
        QCOMPARE(second.control<QLineEdit>("nazevle")->text(), stored);
    }

    // The settings dialog switches the list to the server and back; the password is kept
    // sealed, never in clear in the settings file.
    void settingsDialogSwitchesAndSealsThePassword()
    {
        const ServerSettings server = TestServer::instance().createDatabase();
        Pc pc;
        QVERIFY(pc.start(QString()));
        pc.add(QStringLiteral("místní 1"));
        pc.add(QStringLiteral("místní 2"));
        ServerListDialog::Hooks hooks;
        // switchTo passes the dialog's choice to the window's switchList, and listChanged reopens
        // the window's view.
        hooks.switchTo = [&](const std::optional<ServerSettings> &s) { pc.form->switchList(s); };
        hooks.listChanged = [&] { pc.form->listView().reopen(); };
        ServerListDialog dialog(pc.folder.path(), pc.form->store(), pc.dialogs, pc.lexicon, hooks);
        const auto set = [&](const char *name, const QString &text) {
            dialog.findChild<QLineEdit *>(QString::fromLatin1(name))->setText(text);
        };
        set("serverhostle", server.host);
        dialog.findChild<QSpinBox *>("serverportspin")->setValue(server.port);
        set("serverdatabasele", server.database);
        set("serveruserle", server.user);
        set("serverpasswordle", QStringLiteral("Tajne-heslo-42"));

        // The local list onto the server, then the window on the server.
        dialog.findChild<QPushButton *>("servertoserverb")->click();
        // string_agg ordered by id checks that both rows arrived, in their local order.
        QCOMPARE(onServer(server, "select string_agg(nazev, ',' order by id) from seznam"),
            QStringLiteral("místní 1,místní 2"));
        QVERIFY2(pc.dialogs.messageTexts().last().contains(QStringLiteral("zkopírováno 2")),
            qPrintable(pc.dialogs.messageTexts().last()));
        dialog.findChild<QPushButton *>("serverswitchb")->click();
        QVERIFY(pc.form->store().isServer());
        QCOMPARE(pc.form->listView().rowCount(), 2);
        QVERIFY(dialog.findChild<QLabel *>("serverstavl")->text().contains(server.database));
        // The settings file is read from disk: it must hold the server section and host, but not
        // the typed password.
        const QByteArray ini = pc.folder.read("lemmik.ini");
        QVERIFY2(ini.contains("[server]") && ini.contains("host=127.0.0.1"), ini.constData());
        QVERIFY2(!ini.contains("Tajne-heslo-42"), "the password is in clear in lemmik.ini");
        QVERIFY(!IniFile().value("server", "password").has_value());

        // Copying onto a list that is not empty asks first; No leaves it.
        pc.add(QStringLiteral("na serveru 3"));
        // The window is on the server now, so the add gives the server three rows, while the local
        // list still has two. Copying from the server onto that non-empty local list asks first.
        // The queued No leaves it, and the following Yes copies the three rows.
        pc.dialogs.questionAnswers << false;
        dialog.findChild<QPushButton *>("serverfromserverb")->click();
        QVERIFY2(pc.dialogs.shown.last().text.contains(QStringLiteral("už má 2 položek")),
            qPrintable(pc.dialogs.shown.last().text));
        pc.dialogs.questionAnswers << true;
        dialog.findChild<QPushButton *>("serverfromserverb")->click();

        dialog.findChild<QPushButton *>("serverlocalb")->click();
        // Back on the local list, three rows must be there, with the item added on the server at
        // row 2.
        QVERIFY(!pc.form->store().isServer());
        QCOMPARE(pc.form->listView().rowCount(), 3);
        QCOMPARE(pc.form->listView().field(2, ItemField::Nazev).toString(),
            QStringLiteral("na serveru 3"));
        QCOMPARE(pc.dialogs.unanswered, 0);
    }

    // The command line takes --database too; a password in it is refused before anything runs.
    void commandLineImportsIntoTheServer()
    {
        const ServerSettings server = TestServer::instance().createDatabase();
        ProgramFolder folder;
        const QString file = folder.file("seznam.txt");
        {
            ListStore local(QStringLiteral("local"));
            local.openProgramDatabase(folder.path());
            Item item;
            item.nazev = QStringLiteral("z příkazového řádku");
            local.insertItem(item);
            local.insertItem(item);
            QCOMPARE(writeListFile(local, file), QString());
        }
        // A password is put into the URI, and the command line must exit with 1 and create no
        // seznam table on the server.
        QString withPassword = uriOf(server);
        withPassword.replace("postgres@", "postgres:tajne@");
        QCOMPARE(runCommandLine({ "--database", withPassword, "--program-folder", folder.path(),
                                    "--import", file },
                     folder.path()),
            1);
        // to_regclass gives null for a missing table, so "t" means the import never ran.
        QCOMPARE(onServer(server, "select to_regclass('seznam') is null"), QStringLiteral("t"));

        // Without the password, the import with --replace exits with 0, and the server holds both
        // items of the file.
        QCOMPARE(runCommandLine({ "--database", uriOf(server), "--program-folder", folder.path(),
                                    "--import", file, "--replace" },
                     folder.path()),
            0);
        QCOMPARE(onServer(server, "select count(*), min(nazev) from seznam"),
            QStringLiteral("2|z příkazového řádku"));
    }
};

QTEST_MAIN(TestServerWindow)
#include "tst_serverwindow.moc"
