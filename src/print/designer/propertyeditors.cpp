/*
 * Item delegate for the property sheet's value column. createEditor picks a widget by the editor
 * kind the model reports and configures it from the model's decimals, range, suffix, choice and
 * pattern roles. setEditorData loads the edit value and leaves the widget blank when the selected
 * objects differ. setModelData writes back only input that was touched and is acceptable. Combo
 * boxes commit and close on a single activation. Line editors keep the whole text in a dynamic
 * property, so a multi-line value can go through the expression editor intact.
 */
#include "propertyeditors.h"

#include "designertexts.h"
#include "expressioneditor.h"
#include "propertymodel.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace {

using Editor = PropertyModel::Editor;

// Where the line editors keep the whole text (a text of several lines shows only its first).
constexpr const char *fullTextProperty = "fullText";
// Marks a colour list's entry that opens the colour dialog.
constexpr int otherColour = -1;

Editor editorOf(const QModelIndex &index)
{
    return Editor(index.data(PropertyModel::EditorRole).toInt());
}

bool isMixed(const QModelIndex &index)
{
    return index.data(PropertyModel::MixedRole).toBool();
}

QIcon swatch(const QColor &colour)
{
    return PropertyModel::colourSwatch(colour);
}

// Three dots near the bottom of a transparent 16×16 pixmap, used as the trailing button that opens
// the expression editor.
QIcon ellipsisIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    for (int x : { 3, 8, 13 })
        painter.drawEllipse(QPointF(x, 11), 1.3, 1.3);
    return QIcon(pixmap);
}

// Fully transparent colours are listed only when TransparentRole allows them. The last entry
// carries otherColour instead of a colour, and it is never written as a value.
void fillColours(QComboBox *combo, const QModelIndex &index)
{
    const bool transparent = index.data(PropertyModel::TransparentRole).toBool();
    for (const auto &c : PropertyModel::standardColours()) {
        if (c.second.alpha() == 0 && !transparent)
            continue;
        combo->addItem(swatch(c.second), c.first, c.second);
    }
    combo->addItem(designerText("colour.other"), otherColour);
}

} // namespace

QWidget *PropertyEditors::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Only the value column is edited; other columns get no editor.
    if (index.column() != PropertyModel::ValueColumn)
        return nullptr;
    // The Czech locale makes the spin boxes show and accept a decimal comma.
    const QLocale czech(QLocale::Czech);
    switch (editorOf(index)) {
    case Editor::Length:
    case Editor::Number: {
        auto *spin = new QDoubleSpinBox(parent);
        spin->setLocale(czech);
        spin->setDecimals(index.data(PropertyModel::DecimalsRole).toInt());
        spin->setRange(index.data(PropertyModel::MinimumRole).toDouble(),
            index.data(PropertyModel::MaximumRole).toDouble());
        spin->setSuffix(index.data(PropertyModel::SuffixRole).toString());
        // Lengths step by half a unit, other numbers by one.
        spin->setSingleStep(editorOf(index) == Editor::Length ? 0.5 : 1);
        // The value changes only when the edit is finished, not on each keystroke; setModelData
        // calls interpretText for that reason.
        spin->setKeyboardTracking(false);
        spin->setFrame(false);
        return spin;
    }
    case Editor::Integer: {
        auto *spin = new QSpinBox(parent);
        spin->setLocale(czech);
        // The limits are stored as doubles and truncated to int here.
        spin->setRange(int(index.data(PropertyModel::MinimumRole).toDouble()),
            int(index.data(PropertyModel::MaximumRole).toDouble()));
        spin->setSuffix(index.data(PropertyModel::SuffixRole).toString());
        spin->setFrame(false);
        return spin;
    }
    case Editor::Choice: {
        auto *combo = new QComboBox(parent);
        for (const QVariant &choice : index.data(PropertyModel::ChoicesRole).toList()) {
            const QVariantList pair = choice.toList();
            combo->addItem(pair.value(0).toString(), pair.value(1));
        }
        // commitAndClose emits signals, so it is called through const_cast from this const method.
        connect(combo, &QComboBox::activated, this,
            [this, combo] { const_cast<PropertyEditors *>(this)->commitAndClose(combo); });
        return combo;
    }
    case Editor::Colour: {
        auto *combo = new QComboBox(parent);
        fillColours(combo, index);
        // The handler runs later, when the model may have changed, so it keeps a persistent index.
        const QPersistentModelIndex persistent(index);
        connect(combo, &QComboBox::activated, this, [this, combo, persistent, parent](int row) {
            auto *self = const_cast<PropertyEditors *>(this);
            // The dialog opens at the current colour, or at black if there is none. Cancelling
            // closes the editor without a commit. A chosen colour is inserted at the clicked row
            // and selected, so setModelData reads that colour instead of the "other" marker.
            if (combo->itemData(row) == otherColour) {
                const QColor start = persistent.data(Qt::EditRole).value<QColor>();
                const QColor chosen
                    = QColorDialog::getColor(start.isValid() ? start : QColor(Qt::black),
                        parent->window(), designerText("dialog.colourTitle"));
                if (!chosen.isValid()) {
                    emit self->closeEditor(combo, NoHint);
                    return;
                }
                combo->insertItem(row, swatch(chosen),
                    designerText("colour.custom").arg(chosen.name().toUpper()), chosen);
                combo->setCurrentIndex(row);
            }
            self->commitAndClose(combo);
        });
        return combo;
    }
    case Editor::FontFamily: {
        auto *combo = new QFontComboBox(parent);
        connect(combo, &QComboBox::activated, this,
            [this, combo] { const_cast<PropertyEditors *>(this)->commitAndClose(combo); });
        return combo;
    }
    case Editor::Text:
    case Editor::TextWithExpressions:
    case Editor::Expression: {
        auto *line = new QLineEdit(parent);
        line->setFrame(false);
        const QString pattern = index.data(PropertyModel::PatternRole).toString();
        if (!pattern.isEmpty())
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), line));
        // textEdited fires only for typing, not for setText, so the shown summary of a multi-line
        // text never replaces the stored full text.
        connect(line, &QLineEdit::textEdited, line,
            [line](const QString &text) { line->setProperty(fullTextProperty, text); });
        // Only TextWithExpressions and Expression get the button that opens the editor.
        if (editorOf(index) != Editor::Text) {
            QAction *more = line->addAction(ellipsisIcon(), QLineEdit::TrailingPosition);
            more->setToolTip(designerText("properties.openEditor"));
            const QPersistentModelIndex persistent(index);
            connect(more, &QAction::triggered, this, [this, line, persistent] {
                const_cast<PropertyEditors *>(this)->openExpressionEditor(line, persistent);
            });
        }
        return line;
    }
    case Editor::Bool:
        return nullptr; // a check box in the cell
    }
    // Reached only for an editor kind the switch does not handle.
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void PropertyEditors::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    const bool mixed = isMixed(index);
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor)) {
        spin->setValue(value.toDouble());
        // Clearing after setValue leaves the field empty, and setModelData then skips an untouched
        // mixed value.
        if (mixed)
            spin->clear();
    } else if (auto *wholeSpin = qobject_cast<QSpinBox *>(editor)) {
        wholeSpin->setValue(value.toInt());
        if (mixed)
            wholeSpin->clear();
    } else if (auto *font = qobject_cast<QFontComboBox *>(editor)) {
        if (mixed)
            font->setCurrentIndex(-1);
        else
            font->setCurrentFont(QFont(value.toString()));
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        if (mixed) {
            combo->setCurrentIndex(-1);
            return;
        }
        int row = -1;
        // The search stops at the first match. Colours match when their rgba values are equal, and
        // any two fully transparent colours match whatever their RGB.
        for (int i = 0; i < combo->count() && row < 0; ++i) {
            const QVariant item = combo->itemData(i);
            if (editorOf(index) == Editor::Colour && item.typeId() == QMetaType::QColor) {
                const QColor a = item.value<QColor>(), b = value.value<QColor>();
                if ((a.alpha() == 0 && b.alpha() == 0) || a.rgba() == b.rgba())
                    row = i;
            } else if (item == value) {
                row = i;
            }
        }
        if (row < 0 && value.isValid()) {
            // A value outside the list (a rotation of 45°, a colour of its own) stays choosable.
            row = 0;
            const QIcon icon
                = editorOf(index) == Editor::Colour ? swatch(value.value<QColor>()) : QIcon();
            // The inserted entry is labelled with the cell's display text.
            combo->insertItem(row, icon, index.data(Qt::DisplayRole).toString(), value);
        }
        combo->setCurrentIndex(row);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        const QString text = mixed ? QString() : value.toString();
        line->setProperty(fullTextProperty, text);
        // A text of several lines is edited in the expression editor only.
        const bool multiLine = text.contains(u'\n') || text.contains(u'\r');
        line->setReadOnly(multiLine);
        // A multi-line value shows its display text, read-only, while the property keeps the full
        // text.
        line->setText(multiLine ? index.data(Qt::DisplayRole).toString() : text);
        // Clearing the flag lets setModelData tell whether a mixed value was edited.
        line->setModified(false);
    }
}

void PropertyEditors::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const bool mixed = isMixed(index);
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(editor)) {
        // Untouched on differing values, or left half typed: nothing to write.
        if ((mixed && spin->text().isEmpty()) || !spin->hasAcceptableInput())
            return;
        // The typed text is turned into the value before it is read, because keyboard tracking is
        // off.
        spin->interpretText();
        if (auto *d = qobject_cast<QDoubleSpinBox *>(spin))
            model->setData(index, d->value());
        else if (auto *i = qobject_cast<QSpinBox *>(spin))
            model->setData(index, i->value());
    } else if (auto *font = qobject_cast<QFontComboBox *>(editor)) {
        if (font->currentIndex() >= 0)
            model->setData(index, font->currentFont().family());
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const QVariant item = combo->currentData();
        // A blank (mixed, untouched) selection and the "other" marker are never written.
        if (combo->currentIndex() >= 0 && item != otherColour)
            model->setData(index, item);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        if (mixed && !line->isModified())
            return;
        // The property is written rather than the line's text, so a multi-line value goes back
        // whole.
        model->setData(index, line->property(fullTextProperty).toString());
    }
}

void PropertyEditors::commitAndClose(QWidget *editor)
{
    // The value is committed before the editor is closed and destroyed.
    emit commitData(editor);
    emit closeEditor(editor, NoHint);
}

void PropertyEditors::openExpressionEditor(QWidget *editor, const QModelIndex &index)
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line || !index.isValid())
        return;
    // Expression editors open the dialog in expression mode; the others open it in text mode.
    const ExpressionEditor::Mode mode = editorOf(index) == Editor::Expression
        ? ExpressionEditor::Expression
        : ExpressionEditor::Text;
    ExpressionEditor dialog(mode, line->property(fullTextProperty).toString(),
        index.data(PropertyModel::VariablesRole).value<ExpressionEditor::Variables>(),
        line->window());
    // Cancelling leaves the line and the model unchanged.
    if (dialog.exec() != QDialog::Accepted)
        return;
    line->setProperty(fullTextProperty, dialog.text());
    // Marking the line modified makes setModelData write the text even when the value was mixed.
    line->setModified(true);
    commitAndClose(line);
}
