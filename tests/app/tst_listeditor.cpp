/*
 * Drives the list editor through child widgets found by object name, a scripted dialog answerer
 * and direct SQL reads of the seznam table. init gives each test function, and each data row, a
 * fresh program folder, dialog script and shown window, so the list starts empty and mouse events
 * hit real row rectangles. The helpers turn grid rows into viewport points and table rows into
 * pipe-joined strings, so expectations read as lists of text. cleanup requires the script's
 * unanswered count to be zero before tearing everything down.
 */
#include "lexicon.h"
#include "listmodel.h"
#include "liststore.h"
#include "mainwindow.h"
#include "memoedit.h"
#include "programfolder.h"
#include "scripteddialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

// The list editor as the user drives it: fields typed into, buttons clicked, rows in the database.
class TestListEditor : public QObject
{
    Q_OBJECT
    Lexicon lexicon;
    // Held by pointer so that init can build all three anew for each test function and cleanup can
    // drop them in a chosen order.
    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<MainWindow> form;

    // A missing control aborts the whole run through qFatal, rather than failing one test, so no
    // later line dereferences a null widget.
    template<typename W> W *control(const char *name)
    {
        W *widget = form->findChild<W *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    void type(const char *name, const QString &text) { control<QLineEdit>(name)->setText(text); }
    void click(const char *name) { control<QPushButton>(name)->click(); }
    QTableView *grid() { return control<QTableView>("DBGrid1"); }

    // Rows of seznam in id order: "id|kod|kods|nazev|cena|text1|text5", NULL shown as "∅".
    QStringList rows()
    {
        QStringList result;
        QSqlQuery query(form->store().database());
        // A failed exec yields no rows, so the comparison that follows fails instead of crashing.
        query.exec("select id,kod,kods,nazev,cena,text1,text5 from seznam order by id");
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < 7; ++i)
                fields << (query.value(i).isNull() ? QStringLiteral("∅")
                                                   : query.value(i).toString());
            result << fields.join('|');
        }
        return result;
    }
    // Each name is typed and added in turn, so on a fresh list the ids follow the order given: 1,
    // 2, 3 and so on.
    void addItems(const QStringList &names)
    {
        for (const QString &name : names) {
            type("nazevle", name);
            click("pridatb");
        }
    }
    // Viewport coordinates of the centre of the row's nazev cell; the row must be on screen for
    // the point to land on it.
    QPoint rowCentre(int row)
    {
        return grid()->visualRect(form->listView().index(row, ItemField::Nazev)).center();
    }
    // A real double-click of the mouse: on a row, or on the grid's empty space.
    void doubleClickRow(int row)
    {
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, rowCentre(row));
    }
    void doubleClickEmptySpace()
    {
        // The point lies 20 pixels in from the left and 10 up from the bottom, below the last row
        // as long as the rows do not fill the 600-pixel-high window.
        const QRect area = grid()->viewport()->rect();
        QTest::mouseDClick(
            grid()->viewport(), Qt::LeftButton, {}, area.bottomLeft() + QPoint(20, -10));
    }
    // Rows are added through the selection model, which leaves the current row where it was, so
    // tests can place the cursor and the selection apart.
    void selectRows(const QList<int> &rowsToSelect)
    {
        grid()->clearSelection();
        for (int row : rowsToSelect)
            grid()->selectionModel()->select(form->listView().index(row, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

private slots:
    // The window is resized and shown here because visualRect, isVisible and the mouse helpers all
    // need real geometry on screen.
    void init()
    {
        folder = std::make_unique<ProgramFolder>();
        dialogs = std::make_unique<ScriptedDialogs>();
        form = std::make_unique<MainWindow>(folder->path(), QStringList {}, *dialogs, lexicon);
        QVERIFY(form->FormCreate());
        form->resize(900, 600);
        form->show();
        // Events sent before the window is exposed could miss their target, so the test function
        // waits for exposure first.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup()
    {
        QCOMPARE(dialogs->unanswered, 0);
        // The window goes first: it was given the dialogs and the folder's path, so it is torn
        // down before either of them.
        form.reset();
        dialogs.reset();
        folder.reset();
    }

    // A code of 13 digits is an EAN-13 to the shop's templates: a wrong check digit is told as
    // it is typed, and the item can still be added.
    void wrongEanCheckDigitIsToldAsItIsTyped_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("warning"); // empty: none shown
        QTest::newRow("right") << "8590001000014"
                               << "";
        // Weighting the first twelve digits 1, 3, 1, 3 and so on gives 8+15+9+1+3 = 36, so the
        // check digit is 10 − 6 = 4, and a final 3 is wrong.
        QTest::newRow("wrong") << "8590001000013"
                               << "Kód 8590001000013 má jako EAN-13 chybnou kontrolní číslici 3, "
                                  "správně má být 4: čárový kód EAN-13 se z něj nevytiskne.";
        // The blanks are typed as well, yet the warning names the code without them, so the check
        // runs on the trimmed text.
        QTest::newRow("wrong, blanks around")
            << " 5901234123450 "
            << "Kód 5901234123450 má jako EAN-13 chybnou kontrolní číslici 0, "
               "správně má být 7: čárový kód EAN-13 se z něj nevytiskne.";
        // Twelve digits are not an EAN-13 yet, so there is nothing to check.
        QTest::newRow("twelve digits: the check digit is added") << "859000100001"
                                                                 << "";
        QTest::newRow("not only digits") << "85900010000A3"
                                         << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    // keyClicks types one character at a time, so the label must follow the typing itself, not a
    // finished edit.
    void wrongEanCheckDigitIsToldAsItIsTyped()
    {
        QFETCH(QString, code);
        QFETCH(QString, warning);
        auto *label = control<QLabel>("eanl");
        QTest::keyClicks(control<QLineEdit>("kodle"), code);
        // isVisible is true only for a widget of a shown window, which is why init shows the form.
        QCOMPARE(label->isVisible(), !warning.isEmpty());
        if (!warning.isEmpty())
            QCOMPARE(label->text(), warning);
        click("pridatb");
        // The add goes through whatever the warning says: one row, because every data row starts
        // from an empty list.
        QCOMPARE(form->listView().rowCount(), 1);
        // Mended, the warning goes.
        type("kodle", "8590001000014");
        QVERIFY(!label->isVisible());
    }

    // The expected rows show what an add does: pocetspin's count becomes that many identical rows,
    // the name and text1 are trimmed, kods wraps the code in the special character, and blank
    // lines and edge blanks leave text5, so "\n  první\ndruhý  \n\n" is stored as "první\ndruhý".
    void addsCopiesWithTheSpecialCharacter()
    {
        type("specznakle", "*");
        type("kodle", "A1");
        type("nazevle", "  Mléko \t");
        control<QDoubleSpinBox>("cenajvspine")->setValue(12.5);
        type("text1le", " t1 ");
        control<MemoEdit>("text5re")->setMemo("\n  první\ndruhý  \n\n");
        control<QSpinBox>("pocetspin")->setValue(3);
        click("pridatb");
        QCOMPARE(rows(),
            (QStringList { "1|A1|*A1*|Mléko|12.5|t1|první\ndruhý",
                "2|A1|*A1*|Mléko|12.5|t1|první\ndruhý", "3|A1|*A1*|Mléko|12.5|t1|první\ndruhý" }));
        QCOMPARE(grid()->model()->rowCount(), 3);
        // The editor keeps its contents and count for the next add, and says so: the count
        // stands out in bold and the status bar names it.
        QCOMPARE(control<QLineEdit>("kodle")->text(), QStringLiteral("A1"));
        QCOMPARE(control<QSpinBox>("pocetspin")->value(), 3);
        // The count is drawn bold at 3 and plain again at 1 below.
        QVERIFY(control<QSpinBox>("pocetspin")->findChild<QLineEdit *>()->font().bold());
        QCOMPARE(control<QStatusBar>("sb1")->currentMessage(),
            QStringLiteral("Přidáno do seznamu: 3 × „Mléko“. Počet 3 zůstává nastaven i pro "
                           "další položku."));
        // Back at one, the bold goes and the status note drops its second sentence about the count
        // staying set.
        control<QSpinBox>("pocetspin")->setValue(1);
        click("pridatb");
        QVERIFY(!control<QSpinBox>("pocetspin")->findChild<QLineEdit *>()->font().bold());
        QCOMPARE(control<QStatusBar>("sb1")->currentMessage(),
            QStringLiteral("Přidáno do seznamu: 1 × „Mléko“."));
    }

    void codeRulesOfAddAndSave()
    {
        // No special character, a code typed with a leading blank.
        type("kodle", " B2");
        click("pridatb");
        // An empty code gives an empty kods on add ...
        type("kodle", "");
        click("pridatb");
        // On add, kod is stored trimmed while kods keeps the typed blank ("B2" against " B2"); an
        // empty code leaves both empty.
        QCOMPARE(rows(), (QStringList { "1|B2| B2||0||", "2||||0||" }));

        // ... and a save forms kods again, trimmed: two special characters for an empty code.
        type("specznakle", "*");
        // Row 1 of the grid is id 2, as idl shows.
        doubleClickRow(1);
        QCOMPARE(control<QLabel>("idl")->text(), QStringLiteral("2"));
        click("ulozitb");
        type("specznakle", "");
        doubleClickRow(0);
        type("kodle", " B2");
        click("ulozitb");
        // A save forms kods from the trimmed code. Id 2, saved with "*" and an empty code, becomes
        // "**"; id 1, saved with no special character, becomes "B2".
        QCOMPARE(rows(), (QStringList { "1|B2|B2||0||", "2||**||0||" }));
    }

    void saveOnlyAfterLoadingARow()
    {
        addItems({ "a" });
        type("nazevle", "changed");
        click("ulozitb"); // nothing loaded yet
        doubleClickRow(0);
        // The loaded fields stay in the editor, so this add writes a second "a" row and leaves
        // nothing loaded for the save below.
        click("pridatb"); // an add forgets the loaded row
        click("ulozitb");
        // Neither save took effect: "changed" appears nowhere and id 1 still reads "a".
        QCOMPARE(rows(), (QStringList { "1|||a|0||", "2|||a|0||" }));
    }

    void saveKeepsTheCursorOnTheSavedRow()
    {
        addItems({ "1", "2", "3", "4", "5" });
        form->listView().setCurrentRow(2);
        selectRows({ 1, 2 });
        dialogs->questionAnswers.enqueue(true);
        // The grid's first action deletes; the queued yes lets it run, and ids 2 and 3 go: the
        // selection plus the cursor row 2, which lies within it.
        control<QTableView>("DBGrid1")->actions().constFirst()->trigger();
        QCOMPARE(rows().size(), 3);

        // Row positions moved after the delete, so id 4 is found by id; it is now row 1.
        const int row = form->listView().rowOfId(4);
        doubleClickRow(row);
        QCOMPARE(control<QLineEdit>("nazevle")->text(), QStringLiteral("4"));
        type("nazevle", "four");
        click("ulozitb");
        // After the save, the model's current row and the grid's current index must both still
        // point at id 4.
        QCOMPARE(form->listView().field(form->listView().currentRow(), ItemField::Id).toInt(), 4);
        QCOMPARE(grid()->currentIndex().row(), form->listView().currentRow());
        QCOMPARE(rows(), (QStringList { "1|||1|0||", "4|||four|0||", "5|||5|0||" }));
    }

    void deleteAsksAndTakesTheCursorRowToo()
    {
        addItems({ "a", "b", "c", "d" });
        QAction *vymazat = form->findChild<QAction *>("vymazatpoloku1");
        QVERIFY(vymazat);

        // Answered No: nothing happens.
        form->listView().setCurrentRow(3);
        dialogs->questionAnswers.enqueue(false);
        vymazat->trigger();
        QCOMPARE(rows().size(), 4);
        // shown keeps every dialog in order, so last() is the question just asked.
        const ScriptedDialogs::Shown question = dialogs->shown.last();
        QCOMPARE(question.caption, QStringLiteral("otázka"));
        QCOMPARE(question.text, QStringLiteral("Opravdu vymazat vybrané položky ?"));
        QCOMPARE(question.icon, Dialogs::Icon::Information);
        QVERIFY(!question.defaultYes);

        // No selection: exactly the row under the cursor.
        grid()->clearSelection();
        form->listView().setCurrentRow(1);
        // Cleared again after moving the cursor, so the delete sees no selection, whatever setting
        // the current row did to it.
        grid()->clearSelection();
        dialogs->questionAnswers.enqueue(true);
        vymazat->trigger();
        // Only the cursor row went: row 1, id 2.
        QCOMPARE(rows(), (QStringList { "1|||a|0||", "3|||c|0||", "4|||d|0||" }));

        // A selection and the cursor elsewhere: both go.
        form->listView().setCurrentRow(0);
        selectRows({ 2 });
        dialogs->questionAnswers.enqueue(true);
        vymazat->trigger();
        // The cursor row 0 (id 1) and the selected row 2 (id 4) both went, leaving id 3.
        QCOMPARE(rows(), (QStringList { "3|||c|0||" }));
    }

    void deleteOnAnEmptyListAsksNothing()
    {
        // With no rows, no question is shown, so no answer needs to be queued.
        form->findChild<QAction *>("vymazatpoloku1")->trigger();
        QVERIFY(dialogs->shown.isEmpty());
    }

    void clearingAsksEvenWhenEmptyAndResetsIds()
    {
        dialogs->questionAnswers.enqueue(true);
        click("vymazatb");
        // The question is asked even when nothing is there to delete, with a caption and icon
        // other than those of the per-item delete.
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->shown[0].caption, QStringLiteral("dotaz"));
        QCOMPARE(dialogs->shown[0].text,
            QStringLiteral("Chcete smazat předchozí položky v seznamu ?"));
        QCOMPARE(dialogs->shown[0].icon, Dialogs::Icon::Question);
        QVERIFY(!dialogs->shown[0].defaultYes);

        // The question names the whole list, whichever row the cursor is on.
        addItems({ "x", "y" });
        form->listView().setCurrentRow(1);
        dialogs->questionAnswers.enqueue(false);
        click("vymazatb");
        QCOMPARE(dialogs->shown.last().text,
            QStringLiteral("Chcete smazat předchozí položky v seznamu ?\n"
                           "Smažou se všechny 2 položky."));
        QCOMPARE(rows().size(), 2);
        addItems({ "a", "b", "c" });
        dialogs->questionAnswers.enqueue(false);
        click("vymazatb");
        // section takes the second line alone, whose wording for 5 items differs from the one for
        // 2.
        QCOMPARE(dialogs->shown.last().text.section('\n', 1),
            QStringLiteral("Smaže se všech 5 položek."));

        dialogs->questionAnswers.enqueue(true);
        click("vymazatb");
        QCOMPARE(grid()->model()->rowCount(), 0);
        addItems({ "z" });
        // After the list is cleared, the next item starts again at id 1.
        QCOMPARE(rows(), QStringList { "1|||z|0||" });
    }

    void doubleClickOnTheEmptyGridClearsTheEditor()
    {
        type("kodle", "left over");
        type("text4le", "left over");
        control<QTextEdit>("text5re")->setPlainText("left over");
        control<QDoubleSpinBox>("cenajvspine")->setValue(3);
        // A stale id is put into idl by hand; the double-click on empty space must clear it along
        // with the fields.
        control<QLabel>("idl")->setText("7");
        doubleClickEmptySpace();
        QCOMPARE(control<QLineEdit>("kodle")->text(), QString());
        QCOMPARE(control<QLineEdit>("text4le")->text(), QString());
        QCOMPARE(control<QTextEdit>("text5re")->toPlainText(), QString());
        QCOMPARE(control<QDoubleSpinBox>("cenajvspine")->value(), 0.0);
        QCOMPARE(control<QLabel>("idl")->text(), QString());
        click("ulozitb"); // nothing is loaded now: saving does nothing
        QCOMPARE(rows(), QStringList {});
    }

    void rightClickKeepsTheSelectionForDeleting()
    {
        addItems({ "a", "b", "c", "d" });
        // A left click, then a Ctrl-click, select rows 1 and 2 together.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rowCentre(1));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(2));
        // The context menu is opened over one of the selected rows.
        QTest::mousePress(grid()->viewport(), Qt::RightButton, {}, rowCentre(1));
        QTest::mouseRelease(grid()->viewport(), Qt::RightButton, {}, rowCentre(1));
        // A right-click on a selected row keeps both rows selected.
        QCOMPARE(grid()->selectionModel()->selectedRows().size(), 2);
        dialogs->questionAnswers.enqueue(true);
        form->findChild<QAction *>("vymazatpoloku1")->trigger();
        // Ids 2 and 3, the two selected rows, were deleted.
        QCOMPARE(rows(), (QStringList { "1|||a|0||", "4|||d|0||" }));

        // On a row outside the selection, a right-click picks that row as a left click would.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rowCentre(0));
        // A press alone is enough to move the selection and the current row to row 1.
        QTest::mousePress(grid()->viewport(), Qt::RightButton, {}, rowCentre(1));
        QCOMPARE(grid()->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(form->listView().currentRow(), 1);
    }

    void clickIntoANumberAndTypeReplacesIt_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // cena of the rows added, and how many
        QTest::addColumn<QString>("note"); // the status bar's note on the typed count, if any
        QTest::newRow("price with a comma") << "cenajvspine"
                                            << "24,90"
                                            << "24.9 ×1" << "";
        QTest::newRow("price with a point") << "cenajvspine"
                                            << "24.90"
                                            << "24.9 ×1" << "";
        QTest::newRow("whole price") << "cenajvspine"
                                     << "24"
                                     << "24 ×1" << "";
        QTest::newRow("count") << "pocetspin"
                               << "3"
                               << "0 ×3" << "";
        // 5000 is above the maximum, so 999 items are added and the note says why.
        QTest::newRow("count above the maximum")
            << "pocetspin"
            << "5000"
            << "0 ×999"
            << "Počet 5000 nelze použít: najednou lze přidat 1 až 999 kusů. Počet je teď 999.";
        // A count of 0 is raised to 1, with a note that gives the allowed range.
        QTest::newRow("count of nought") << "pocetspin"
                                         << "0"
                                         << "0 ×1"
                                         << "Počet 0 nelze použít: najednou lze přidat 1 až 999 "
                                            "kusů. Počet je teď 1.";
    }
    void clickIntoANumberAndTypeReplacesIt()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, note);
        // Price and count are reset and a name is typed, so every data row starts from the same
        // editor.
        control<QDoubleSpinBox>("cenajvspine")->setValue(0);
        control<QSpinBox>("pocetspin")->setValue(1);
        type("nazevle", "x");
        // The focus is placed elsewhere first, so the click below is what brings it into the
        // number field.
        control<QLineEdit>("nazevle")->setFocus();
        auto *box = form->findChild<QAbstractSpinBox *>(field);
        auto *edit = box->findChild<QLineEdit *>();
        // A click at the field's left edge, left of the value; the keys go where the focus is.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(2, edit->height() / 2));
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClicks(box, typed);
        // Count digits stay as typed, even 5000 above the maximum, until the field is left.
        if (field == u"pocetspin")
            QCOMPARE(edit->text(), typed); // every digit typed stays until the field is left
        QStringList notes;
        // Connected only after typing, so notes collects just what Enter brings.
        connect(control<QStatusBar>("sb1"), &QStatusBar::messageChanged, this,
            [&](const QString &message) { notes << message; });
        QTest::keyClick(box, Qt::Key_Return); // Enter adds
        QSqlQuery query(form->store().database());
        // Grouping by cena gives one line per distinct price with its count, for example "24.9
        // ×1".
        QVERIFY(query.exec("select cena, count(*) from seznam group by cena"));
        QStringList found;
        while (query.next())
            found << query.value(0).toString() + " ×" + query.value(1).toString();
        QCOMPARE(found, QStringList { stored });
        if (!note.isEmpty())
            QCOMPARE(notes.value(0), note);
        else
            QVERIFY2(notes.value(0).startsWith(u"Přidáno do seznamu"), qPrintable(notes.join('/')));
    }

    void enterAddsOrSavesTheLoadedRow()
    {
        type("nazevle", "first");
        // Key_Enter adds as Key_Return does.
        QTest::keyClick(control<QLineEdit>("nazevle"), Qt::Key_Enter);
        type("text2le", "second");
        type("nazevle", "second");
        // Return in any single-line field adds, using the name already typed into nazevle.
        QTest::keyClick(control<QLineEdit>("text2le"), Qt::Key_Return);
        QCOMPARE(rows(), (QStringList { "1|||first|0||", "2|||second|0||" }));

        doubleClickRow(0);
        type("kodle", "K1");
        // With a row loaded, Return saves that row instead of adding one: id 1 gets K1 as both kod
        // and kods.
        QTest::keyClick(control<QLineEdit>("kodle"), Qt::Key_Return);
        QCOMPARE(rows(), (QStringList { "1|K1|K1|first|0||", "2|||second|0||" }));

        // In the multi-line text Enter starts a new line.
        auto *text5 = control<QTextEdit>("text5re");
        text5->setFocus();
        QTest::keyClicks(text5, "a");
        QTest::keyClick(text5, Qt::Key_Return);
        // The Return in text5re only breaks the line, so the table still holds 2 rows.
        QCOMPARE(rows().size(), 2);
    }

    void text5KeepsWhatWasTyped()
    {
        auto *text5 = control<MemoEdit>("text5re");
        text5->setFocus();
        // Sends a key event whose text is the no-break space itself.
        const auto noBreakSpace = [&] {
            QTest::sendKeyEvent(
                QTest::Click, text5, Qt::Key_nobreakspace, QString(QChar::Nbsp), Qt::NoModifier);
        };
        QTest::keyClicks(text5, "1");
        noBreakSpace();
        QTest::keyClicks(text5, "l");
        QTest::keyClick(text5, Qt::Key_Return);
        QTest::keyClicks(text5, "50");
        noBreakSpace();
        QTest::keyClicks(text5, "Kc");
        click("pridatb");
        // The typed line break is stored as CR LF, and the no-break spaces stay as typed.
        QCOMPARE(rows(), QStringList { QStringLiteral("1||||0||1\u00a0l\r\n50\u00a0Kc") });

        // Rows that came with other line ends keep them when they are loaded and saved.
        for (const QString &memo :
            { QStringLiteral("jen\nLF\u00a0!"), QStringLiteral("CR\r\nLF\r\n\u00a0x") }) {
            Item item;
            item.text5 = memo;
            form->store().insertItem(item);
            // Reopened so that the grid shows the row inserted behind its back.
            form->listView().reopen();
            const int row = form->listView().rowCount() - 1;
            doubleClickRow(row);
            click("ulozitb");
            // section from field 6 to the end gives the text5 column.
            QCOMPARE(rows().last().section('|', 6), memo);
        }
    }

    void databaseFailingWhileTheGridPaintsIsReported()
    {
        addItems({ "a", "b" });
        form->listView().reopen(); // the grid has read nothing yet
        // With no busy timeout, a read fails at once while the other connection holds its lock.
        QSqlQuery(form->store().database()).exec("pragma busy_timeout=0");
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other program");
            other.setDatabaseName(form->store().path());
            QVERIFY(other.open());
            QSqlQuery lock(other);
            // The exclusive transaction keeps the window's own connection from reading the file.
            QVERIFY(lock.exec("begin exclusive"));
            // repaint paints at once, so the grid fetches its rows while the lock is held.
            grid()->viewport()->repaint();
            QCoreApplication::processEvents();
            QVERIFY(lock.exec("rollback"));
        }
        // Removed only after the scope ends, when no QSqlDatabase or QSqlQuery still uses the
        // connection.
        QSqlDatabase::removeDatabase("other program");
        // However many reads the paint attempted, exactly one error is shown.
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->shown[0].caption, QStringLiteral("chyba"));
        QVERIFY2(dialogs->shown[0].text.contains("používá jiný program"),
            qPrintable(dialogs->shown[0].text));
        // The program goes on: the next change shows the list again.
        addItems({ "c" });
        // Row 1 reads "b" again, so the list was read anew once the lock was gone.
        QCOMPARE(grid()->model()->data(grid()->model()->index(1, ItemField::Nazev)).toString(),
            QStringLiteral("b"));
    }

    void titleClicksSortWithOneDirectionFlag()
    {
        addItems({ "b", "c", "a" });
        QHeaderView *header = grid()->horizontalHeader();
        auto names = [this] {
            QStringList n;
            for (int r = 0; r < form->listView().rowCount(); ++r)
                n << form->listView().field(r, ItemField::Nazev).toString();
            return n.join(',');
        };
        emit header->sectionClicked(ItemField::Text5); // ignored: neither order nor flag change
        QCOMPARE(names(), QStringLiteral("b,c,a"));
        emit header->sectionClicked(ItemField::Nazev);
        QCOMPARE(names(), QStringLiteral("a,b,c"));
        // The ids went b=1, c=2, a=3, so descending by id gives a,c,b.
        emit header->sectionClicked(ItemField::Id); // another column: descending
        QCOMPARE(names(), QStringLiteral("a,c,b"));
        // Any change shows the stored order again.
        addItems({ "d" });
        // The added item comes last, after b,c,a in stored order, so the sort is gone.
        QCOMPARE(names(), QStringLiteral("b,c,a,d"));
    }

    void loadingAListSaysHowManyItemsCameIn()
    {
        // Two lines in the export layout of semicolon-separated fields, so the note must count 2.
        const QString path = folder->write("seznam.txt", "A;;Mléko;12,5;;;;;;\r\nB;;Chléb;30;;;;;;\r\n");
        dialogs->fileAnswers.enqueue(path);
        click("nacistseznamb");
        auto *bar = control<QStatusBar>("sb1");
        QCOMPARE(bar->currentMessage(),
            QStringLiteral("Ze souboru %1 načteno položek: 2.").arg(QDir::toNativeSeparators(path)));
        QCOMPARE(rows().size(), 2);
        // When the note's time is up, the status bar shows its hint again.
        bar->clearMessage();
        QCOMPARE(bar->currentMessage(), lexicon.getItem(Lexicon::StatusHint));
    }

    void tooLongNameIsRefusedWithAMessage()
    {
        control<QSpinBox>("pocetspin")->setValue(2);
        // 101 characters, one over the 100 the message names.
        type("nazevle", QString(101, 'n'));
        click("pridatb");
        // Not even one of the two copies requested was stored.
        QCOMPARE(rows(), QStringList {});
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->shown[0].caption, QStringLiteral("chyba"));
        QVERIFY(dialogs->shown[0].text.contains(QStringLiteral("název")));
        QVERIFY(dialogs->shown[0].text.contains("100"));
    }
};

QTEST_MAIN(TestListEditor)
#include "tst_listeditor.moc"
