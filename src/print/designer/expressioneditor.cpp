/*
 * A dialog for editing either one expression or a text with expressions in square brackets, with
 * lists of fields, system values, variables and functions that insert ready snippets, and a check
 * that evaluates every expression over a made-up sample row. check does the evaluation and
 * runCheck shows its result; accept calls runCheck and lets the dialog close only when nothing is
 * wrong. Snippets mark the cursor's place with "|", and in Text mode they are wrapped in brackets
 * so they land as expressions within the text.
 */
#include "expressioneditor.h"

#include "datapanelfield.h"
#include "designertexts.h"
#include "expression.h"
#include "memorytable.h"
#include "textexpander.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The functions the engine evaluates, with what is inserted ("|": where the cursor goes).
struct Function
{
    // A key passed to designerText for the list label and tool tip, not shown as it stands.
    const char *description; // text name
    const char *snippet;
};

// insert removes the "|" and leaves the cursor there: "Copy(|, 1, 10)" inserts "Copy(, 1, 10)"
// with the cursor right after "Copy(".
constexpr Function functions[] = {
    { "fn.IIF", "IIF(|, '', '')" },
    { "fn.Copy", "Copy(|, 1, 10)" },
    { "fn.Trim", "Trim(|)" },
    { "fn.UpperCase", "UpperCase(|)" },
    { "fn.LowerCase", "LowerCase(|)" },
    { "fn.Length", "Length(|)" },
    { "fn.Pos", "Pos('', |)" },
    { "fn.FormatFloat", "FormatFloat('#,##0.00', |)" },
    { "fn.Format", "Format('%2.2n', |)" },
    { "fn.FormatDateTime", "FormatDateTime('dd.mm.yyyy', |)" },
    { "fn.DateToStr", "DateToStr(|)" },
    { "fn.IntToStr", "IntToStr(|)" },
    { "fn.FloatToStr", "FloatToStr(|)" },
    { "fn.StrToFloat", "StrToFloat(|)" },
    { "fn.StrToInt", "StrToInt(|)" },
    { "fn.Round", "Round(|)" },
    { "fn.Trunc", "Trunc(|)" },
    { "fn.Abs", "Abs(|)" },
    { "fn.EncodeDate", "EncodeDate(|, 1, 1)" },
    { "fn.Date", "Date|" },
    { "fn.Time", "Time|" },
    { "fn.Now", "Now|" },
};

// Kept on list items and on column 0 of tree items; group headings carry none, so activating one
// inserts nothing.
constexpr int SnippetRole = Qt::UserRole + 1;

// A row of the label list as it might be: the check runs every expression over it, so a field
// that does not exist is found, and so is a function given values it cannot take.
MemoryTable sampleRow()
{
    // The values below are given by position, so they line up with the field names only in the
    // order and count listFields returns them.
    QStringList names;
    for (const DataPanelField &f : DataPanelField::listFields())
        names.append(f.field);
    MemoryTable table(names);
    table.appendRow({ 1, QStringLiteral("8590000000001"), QStringLiteral("*8590000000001*"),
        QStringLiteral("Rohlík tukový 43 g"), 24.9, QStringLiteral("text 1"),
        QStringLiteral("text 2"), QStringLiteral("text 3"), QStringLiteral("text 4"),
        QStringLiteral("text 5") });
    return table;
}

// Empty when evaluation throws no ExpressionError; shown is what the message quotes (the whole
// bracket in Text mode). Exceptions of other types pass out of this function.
QString problemOf(const QString &expression, const QString &shown, const ExpressionContext &context)
{
    try {
        Expression::evaluate(expression, context);
    } catch (const ExpressionError &error) {
        return designerText("expr.error").arg(shown, QString::fromStdString(error.what()));
    }
    return {};
}

} // namespace

QString ExpressionEditor::check(const QString &text, Mode mode, const Variables &variables)
{
    const MemoryTable sample = sampleRow();
    ExpressionContext context;
    context.data = &sample;
    context.row = 0;
    context.line = 1;
    context.now = QDateTime::currentDateTime();
    context.variables = &variables;

    // In Expression mode blank text passes; otherwise the whole text is one expression, quoted in
    // its trimmed form.
    if (mode == Expression)
        return text.trimmed().isEmpty() ? QString() : problemOf(text, text.trimmed(), context);

    // Each pass finds the next "[" and ends by setting pos past its closing bracket, so the loop's
    // own indexOf starts after it. In "a [x] b", pos is 2 and close is 4, so the expression is "x"
    // and the message quotes "[x]".
    for (qsizetype pos = text.indexOf(u'['); pos >= 0; pos = text.indexOf(u'[', pos)) {
        const qsizetype close = TextExpander::closingBracket(text, pos);
        // The position given to the user is 1-based: an unclosed "[" at index 2 is reported as 3.
        if (close < 0)
            return designerText("expr.unclosed").arg(pos + 1);
        QString expression, formatTag;
        // The format tag is split off and not checked; only the expression part is evaluated.
        TextExpander::splitFormat(text.mid(pos + 1, close - pos - 1), &expression, &formatTag);
        const QString problem = problemOf(expression, text.mid(pos, close - pos + 1), context);
        if (!problem.isEmpty())
            return problem;
        pos = close + 1;
    }
    return {};
}

ExpressionEditor::ExpressionEditor(
    Mode mode, const QString &text, const Variables &variables, QWidget *parent)
    : QDialog(parent)
    , m_mode(mode)
    , m_variables(variables)
    , m_edit(new QPlainTextEdit(this))
    , m_values(new QTreeWidget(this))
    , m_functions(new QListWidget(this))
    , m_message(new QLabel(this))
{
    setWindowTitle(designerText(mode == Text ? "expr.titleText" : "expr.titleExpression"));
    m_edit->setObjectName(QStringLiteral("expressionText"));
    m_edit->setPlainText(text);
    m_edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_edit->setTabChangesFocus(true);

    auto *hint = new QLabel(designerText(mode == Text ? "expr.hintText" : "expr.hintExpression"));
    hint->setWordWrap(true);
    m_message->setObjectName(QStringLiteral("expressionMessage"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Both lists read m_mode and m_variables, which the initializer list has already set.
    fillValues();
    fillFunctions();

    auto *valuesBox = new QWidget;
    auto *valuesLayout = new QVBoxLayout(valuesBox);
    valuesLayout->setContentsMargins(0, 0, 0, 0);
    valuesLayout->addWidget(new QLabel(designerText("expr.fields")));
    valuesLayout->addWidget(m_values);
    auto *functionsBox = new QWidget;
    auto *functionsLayout = new QVBoxLayout(functionsBox);
    functionsLayout->setContentsMargins(0, 0, 0, 0);
    functionsLayout->addWidget(new QLabel(designerText("expr.functions")));
    functionsLayout->addWidget(m_functions);
    auto *lists = new QSplitter(Qt::Horizontal);
    lists->addWidget(valuesBox);
    lists->addWidget(functionsBox);
    lists->setChildrenCollapsible(false);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(designerText("button.ok"));
    buttons->button(QDialogButtonBox::Cancel)->setText(designerText("button.cancel"));
    QPushButton *checkButton
        = buttons->addButton(designerText("expr.check"), QDialogButtonBox::ActionRole);
    QPushButton *insertButton
        = buttons->addButton(designerText("expr.insert"), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &ExpressionEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ExpressionEditor::reject);
    connect(checkButton, &QPushButton::clicked, this, &ExpressionEditor::runCheck);

    // Takes the function list's current item only when that list has the focus; otherwise the
    // tree's current item, and inserts nothing when that is missing or a heading.
    auto insertCurrent = [this] {
        const QWidget *focus = focusWidget();
        const QString snippet = focus == m_functions && m_functions->currentItem()
            ? m_functions->currentItem()->data(SnippetRole).toString()
            : (m_values->currentItem() ? m_values->currentItem()->data(0, SnippetRole).toString()
                                       : QString());
        if (!snippet.isEmpty())
            insert(snippet);
    };
    connect(insertButton, &QPushButton::clicked, this, insertCurrent);
    // Headings have no snippet, so activating them is ignored here.
    connect(m_values, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        const QString snippet = item->data(0, SnippetRole).toString();
        if (!snippet.isEmpty())
            insert(snippet);
    });
    connect(m_functions, &QListWidget::itemActivated, this,
        [this](QListWidgetItem *item) { insert(item->data(SnippetRole).toString()); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(m_edit, 2);
    layout->addWidget(m_message);
    layout->addWidget(lists, 3);
    layout->addWidget(buttons);
    resize(720, 520);
    m_edit->setFocus();
}

void ExpressionEditor::fillValues()
{
    m_values->setHeaderHidden(true);
    m_values->setColumnCount(2);
    m_values->setRootIsDecorated(false);
    auto group = [this](const QString &title) {
        auto *item = new QTreeWidgetItem(m_values, { title });
        item->setFirstColumnSpanned(true);
        // Enabled but not selectable, so headings only group the rows below them.
        item->setFlags(Qt::ItemIsEnabled);
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
        return item;
    };
    auto add = [this](QTreeWidgetItem *parent, const QString &label, const QString &description,
                   const QString &snippet) {
        auto *item = new QTreeWidgetItem(parent, { label, description });
        item->setData(0, SnippetRole, snippet);
        item->setToolTip(0, snippet);
    };
    QTreeWidgetItem *list = group(designerText("data.listGroup"));
    for (const DataPanelField &f : DataPanelField::listFields())
        add(list, f.label, f.description, m_mode == Text ? f.text : f.expression);
    QTreeWidgetItem *system = group(designerText("data.systemGroup"));
    for (const DataPanelField &f : DataPanelField::systemValues())
        add(system, f.label, f.description, m_mode == Text ? f.text : f.expression);
    // The group appears only when there are variables; in Text mode a variable goes in brackets,
    // in Expression mode by bare name.
    if (!m_variables.isEmpty()) {
        QTreeWidgetItem *variables = group(designerText("expr.variables"));
        for (const auto &v : std::as_const(m_variables)) {
            // The heading test uses the untrimmed name: " Prices" is skipped as a heading, while
            // "Total " is added as "Total".
            const QString name = v.first.trimmed();
            // A name with a leading space is a category heading, not a variable.
            if (name.isEmpty() || v.first.startsWith(u' '))
                continue;
            add(variables, name, v.second, m_mode == Text ? u'[' + name + u']' : name);
        }
    }
    // Every group is expanded because the root shows no expand markers to open one by hand.
    m_values->expandAll();
    m_values->resizeColumnToContents(0);
}

void ExpressionEditor::fillFunctions()
{
    for (const Function &f : functions) {
        // Snippets are plain ASCII literals, so Latin-1 conversion keeps them as written.
        const QString snippet = QString::fromLatin1(f.snippet);
        auto *item = new QListWidgetItem(designerText(f.description), m_functions);
        item->setToolTip(item->text());
        item->setData(SnippetRole, m_mode == Text ? u'[' + snippet + u']' : snippet);
    }
}

QString ExpressionEditor::text() const
{
    return m_edit->toPlainText();
}

void ExpressionEditor::setText(const QString &text)
{
    m_edit->setPlainText(text);
}

QString ExpressionEditor::message() const
{
    return m_message->text();
}

void ExpressionEditor::insert(const QString &snippet)
{
    QString plain = snippet;
    // Only the first "|" is treated as the cursor mark.
    const qsizetype cursorAt = plain.indexOf(u'|');
    if (cursorAt >= 0)
        plain.remove(cursorAt, 1);
    QTextCursor cursor = m_edit->textCursor();
    // insertText replaces any selection, so the snippet begins at the selection's start. With
    // "Trim(|)" and text selected from 4 to 8, cursorAt is 5 and the cursor ends at 9, inside the
    // parentheses; in Text mode "[Trim(|)]" gives cursorAt 6.
    const int start = cursor.selectionStart();
    cursor.insertText(plain);
    if (cursorAt >= 0)
        cursor.setPosition(start + int(cursorAt));
    m_edit->setTextCursor(cursor);
    // Focus returns to the text after a double click or the Insert button, so typing continues at
    // the cursor.
    m_edit->setFocus();
}

bool ExpressionEditor::runCheck()
{
    const QString problem = check(text(), m_mode, m_variables);
    QPalette palette = m_message->palette();
    // Green with the "good" text on success, red with the problem otherwise.
    palette.setColor(QPalette::WindowText, problem.isEmpty() ? QColor(0, 110, 0) : Qt::red);
    m_message->setPalette(palette);
    m_message->setText(problem.isEmpty() ? designerText("expr.good") : problem);
    return problem.isEmpty();
}

void ExpressionEditor::accept()
{
    // OK and Enter both end here, so a text that fails the check can only leave the dialog through
    // Cancel.
    if (!runCheck())
        return; // stays open: the message says what is wrong
    QDialog::accept();
}
