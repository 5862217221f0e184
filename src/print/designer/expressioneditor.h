#pragma once

#include <QDialog>
#include <QList>
#include <QPair>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTreeWidget;

// Edits the text of a text object, or an expression (a bar code's data, a band's filter), with
// lists of the fields, system values, template variables and functions to insert. Before the
// dialog is accepted the engine's own parser checks what was written: a broken expression keeps
// the dialog open and says, in Czech, what is wrong.
class ExpressionEditor : public QDialog
{
    Q_OBJECT
public:
    enum Mode {
        Text, // plain text mixed with [expressions]; each bracketed part is checked
        Expression, // one expression, without brackets; empty is allowed (no data)
    };
    using Variables = QList<QPair<QString, QString>>; // the template's variables: name, expression

    ExpressionEditor(
        Mode mode, const QString &text, const Variables &variables = {}, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    // What the last check showed under the text: what is wrong, or that all is well.
    QString message() const;
    // Inserts at the cursor; a "|" in snippet marks where the cursor is left.
    void insert(const QString &snippet);

    // Empty when text is fit to print; otherwise what is wrong, ready to show. The engine
    // evaluates each expression against a sample row of the label list, so unknown fields,
    // functions and names are found as well as broken syntax.
    static QString check(const QString &text, Mode mode, const Variables &variables = {});

public slots:
    void accept() override;
    // Checks and shows the result without closing.
    bool runCheck();

private:
    void fillValues();
    void fillFunctions();

    Mode m_mode;
    Variables m_variables;
    QPlainTextEdit *m_edit;
    QTreeWidget *m_values;
    QListWidget *m_functions;
    QLabel *m_message;
};
