#pragma once

#include "exportchoice.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

// The options of one export format, shown before the export: the choice given (the remembered
// one or the defaults) in the widgets of its format; choice() reads them back.
class ExportOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    ExportOptionsDialog(const ExportChoice &choice, QWidget *parent = nullptr);
    ExportChoice choice() const;

private:
    QCheckBox *addCheck(const char *name, const QString &text, bool on);
    QLineEdit *addLine(const char *name, const QString &label, const QString &text);
    QSpinBox *addNumber(
        const char *name, const QString &label, int value, int minimum, int maximum);

    ExportChoice m_choice;
    class QFormLayout *m_form = nullptr;
    QLineEdit *m_pages = nullptr, *m_title = nullptr, *m_author = nullptr, *m_subject = nullptr,
              *m_keywords = nullptr, *m_creator = nullptr, *m_separator = nullptr;
    QSpinBox *m_dpi = nullptr, *m_quality = nullptr;
    QComboBox *m_encoding = nullptr;
    QCheckBox *m_fixedWidth = nullptr, *m_background = nullptr, *m_centered = nullptr,
              *m_emptyLines = nullptr, *m_forcedQuotes = nullptr, *m_noSysSymbols = nullptr,
              *m_suppressHeaders = nullptr;
};
