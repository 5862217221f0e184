/*
 * Tests the expression checker on a table of texts and expressions in both modes, how it treats
 * template variables, and the editor dialog's OK button and field insertion. The check_data/check
 * pair passes each row's mode, text and expected problem to the static ExpressionEditor::check. An
 * empty problem means no message may come back; otherwise the message must contain that fragment.
 * The dialog tests find the editor's child widgets by object name and drive them as a user would:
 * click OK, edit the text, activate an item in the tree of fields.
 */
#include "expressioneditor.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QtTest>

class TestExpressionEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Set in initTestCase, this applies to every test in the class: any warning whose text
        // matches designerText fails the test that emits it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("designerText")));
    }

    // What the engine's parser makes of texts and expressions: each bracketed part of a text is
    // checked, format tags and quoted brackets are left alone, and what is wrong is named.
    void check_data()
    {
        // The mode is stored as an int column and turned back into ExpressionEditor::Mode in
        // check(), so rows can mix Text and Expression.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem"); // empty: accepted; else a part of the message

        const int text = ExpressionEditor::Text, expression = ExpressionEditor::Expression;
        QTest::newRow("plain text") << text << "Akce týdne"
                                    << "";
        QTest::newRow("field in text") << text << "Cena: [frxDBDataset1.\"cena\"] Kč"
                                       << "";
        QTest::newRow("several expressions") << text << "[Page#] / [TotalPages#], [Date]"
                                             << "";
        QTest::newRow("function") << text << "[Trim(<frxDBDataset1.\"nazev\">)]"
                                  << "";
        QTest::newRow("condition")
            << text << "[IIF(<frxDBDataset1.\"cena\"> > 100, 'drahé', 'levné')]"
            << "";
        QTest::newRow("inline format") << text << "[frxDBDataset1.\"cena\" #n%2.2f]"
                                       << "";
        // A bracket inside a quoted string must not end the bracketed part, so this whole text is
        // one expression and passes.
        QTest::newRow("bracket inside quotes") << text << "[IIF(1 = 1, '[x]', 'y')]"
                                               << "";
        QTest::newRow("misspelt field") << text << "Název: [frxDBDataset1.\"nazve\"]"
                                        << "[frxDBDataset1.\"nazve\"]";
        // Only the second bracketed part is wrong, so the message must name the misspelt function
        // rather than the valid field before it.
        QTest::newRow("second part broken")
            << text << "[frxDBDataset1.\"kod\"] [Trimm(<frxDBDataset1.\"kod\">)]"
            << "Trimm";
        QTest::newRow("wrong argument count") << text << "[IIF(1, 2)]"
                                              << "počet parametrů";
        QTest::newRow("unknown data set") << text << "[Sklad.\"kod\"]"
                                          << "Sklad";
        QTest::newRow("unclosed bracket") << text << "Cena [frxDBDataset1.\"cena\""
                                          << "6.";
        QTest::newRow("unknown name") << text << "[Sleva]"
                                      << "Sleva";
        QTest::newRow("expression") << expression << "<frxDBDataset1.\"kod\">"
                                    << "";
        QTest::newRow("copy of a field") << expression << "Copy(<frxDBDataset1.\"kod\">, 1, 12)"
                                         << "";
        // An empty expression is accepted and yields no message.
        QTest::newRow("empty expression: no data") << expression << ""
                                                   << "";
        QTest::newRow("unfinished call") << expression << "Copy(<frxDBDataset1.\"kod\">, 1, "
                                         << "chybí";
        // In Expression mode the text is a bare expression, so a bracketed field is refused and
        // the message must point at the opening bracket.
        QTest::newRow("brackets are not an expression") << expression << "[frxDBDataset1.\"kod\"]"
                                                        << "[";
        QTest::newRow("unclosed string") << expression << "'abc"
                                         << "neukončený";
    }
    void check()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QString, problem);
        // The check is static, so the data-driven rows need no dialog.
        const QString message = ExpressionEditor::check(text, ExpressionEditor::Mode(mode));
        // Matching by contains lets each row give only a fragment of the message, not its full
        // wording.
        if (problem.isEmpty())
            QVERIFY2(message.isEmpty(), qPrintable(message));
        else
            QVERIFY2(message.contains(problem), qPrintable(message));
    }

    // The template's variables are names an expression may use.
    void variables()
    {
        const ExpressionEditor::Variables variables
            = { { QStringLiteral("Sleva"), QStringLiteral("10") } };
        // A name listed in the variables passes; Sleva2 fails although it starts with Sleva, so
        // the lookup is not by prefix.
        QVERIFY(
            ExpressionEditor::check(QStringLiteral("[Sleva]"), ExpressionEditor::Text, variables)
                .isEmpty());
        QVERIFY(
            !ExpressionEditor::check(QStringLiteral("[Sleva2]"), ExpressionEditor::Text, variables)
                 .isEmpty());
    }

    // OK on a broken expression keeps the dialog open and says what is wrong; once it is put
    // right, OK closes it with the text.
    void dialogRefusesBrokenExpression()
    {
        // The dialog opens on a misspelt field, so the first OK must be refused.
        ExpressionEditor dialog(
            ExpressionEditor::Text, QStringLiteral("[frxDBDataset1.\"nazve\"]"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QPushButton *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        auto *message = dialog.findChild<QLabel *>(QStringLiteral("expressionMessage"));

        ok->click();
        QVERIFY(dialog.isVisible());
        // Refusing OK neither hides the dialog nor sets its result to Accepted.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY2(message->text().startsWith(QStringLiteral("Chyba ve výrazu")),
            qPrintable(message->text()));
        QVERIFY(message->text().contains(QStringLiteral("nazve")));

        auto *edit = dialog.findChild<QPlainTextEdit *>(QStringLiteral("expressionText"));
        // Once the text is corrected in the same edit, the same OK button accepts, and text()
        // returns the edited text.
        edit->setPlainText(QStringLiteral("[frxDBDataset1.\"nazev\"]"));
        ok->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.text(), QStringLiteral("[frxDBDataset1.\"nazev\"]"));
    }

    // A double-click on a field inserts it at the cursor, spelt for the mode; a function leaves
    // the cursor where its first argument goes.
    void insertsFieldsAndFunctions()
    {
        ExpressionEditor text(ExpressionEditor::Text, QStringLiteral("Zboží: "));
        auto *edit = text.findChild<QPlainTextEdit *>(QStringLiteral("expressionText"));
        // Fields go in at the cursor, so moving it to the end makes the field follow the existing
        // label text.
        edit->moveCursor(QTextCursor::End);
        auto *values = text.findChild<QTreeWidget *>();
        const QList<QTreeWidgetItem *> nazev
            = values->findItems(QStringLiteral("nazev"), Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(nazev.size(), 1);
        // Emitting itemActivated does what a double-click on the item does; in Text mode the field
        // is inserted wrapped in square brackets.
        emit values->itemActivated(nazev.front(), 0);
        QCOMPARE(text.text(), QStringLiteral("Zboží: [frxDBDataset1.\"nazev\"]"));

        ExpressionEditor expression(ExpressionEditor::Expression, QString());
        // The "|" marks where the cursor is left and is not itself inserted, so the kod field then
        // lands between the parentheses, in angle brackets as Expression mode spells it.
        expression.insert(QStringLiteral("Trim(|)"));
        auto *values2 = expression.findChild<QTreeWidget *>();
        emit values2->itemActivated(
            values2->findItems(QStringLiteral("kod"), Qt::MatchExactly | Qt::MatchRecursive)
                .front(),
            0);
        QCOMPARE(expression.text(), QStringLiteral("Trim(<frxDBDataset1.\"kod\">)"));
        // The expression built by insertion must also pass the checker in its own mode.
        QVERIFY(ExpressionEditor::check(expression.text(), ExpressionEditor::Expression).isEmpty());
    }
};

// QTEST_MAIN supplies main() with a QApplication, which the dialog widgets need.
QTEST_MAIN(TestExpressionEditor)
#include "tst_expressioneditor.moc"
