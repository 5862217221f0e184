/*
 * Builds a form of option widgets for the single export format of the given choice, then reads
 * them back into a copy of that choice. The constructor adds rows through addLine, addCheck and
 * addNumber and keeps pointers only to the widgets whose values choice() later reads. choice()
 * starts from the stored m_choice, so the options of every other format pass through unchanged.
 * Both switches branch on the same format, which the dialog never changes, so choice() reads only
 * widgets that the constructor created. Several members, such as m_emptyLines, m_creator and
 * m_dpi, serve more than one format, because a dialog shows just one.
 */
#include "exportoptionsdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

ExportOptionsDialog::ExportOptionsDialog(const ExportChoice &choice, QWidget *parent)
    : QDialog(parent)
    , m_choice(choice)
{
    using F = ExportFormats::Format;
    setObjectName(QStringLiteral("exportOptions"));
    setWindowTitle(tr("Export: %1").arg(ExportFormats::info(choice.format).name));
    m_form = new QFormLayout(this);
    switch (choice.format) {
    case F::Pdf: {
        m_pages
            = addLine("pages", tr("Stránky (např. 1-3, 5; prázdné = všechny):"), choice.pdfPages);
        m_title = addLine("title", tr("Název:"), choice.pdf.title);
        m_title->setPlaceholderText(tr("jméno šablony"));
        m_author = addLine("author", tr("Autor:"), choice.pdf.author);
        m_subject = addLine("subject", tr("Předmět:"), choice.pdf.subject);
        m_keywords = addLine("keywords", tr("Klíčová slova:"), choice.pdf.keywords);
        m_creator = addLine("creator", tr("Vytvořil:"), choice.pdf.creator);
        // The PDF writer always embeds the fonts (as subsets) and compresses the pages: shown so
        // that the user knows, not offered as a choice that would change nothing.
        for (QCheckBox *fixed : { addCheck("embedFonts", tr("Vložit písma"), true),
                 addCheck("compressed", tr("Komprimovat"), true) }) {
            // These two boxes are checked and disabled, are not kept in members, and are never
            // read by choice().
            fixed->setEnabled(false);
            fixed->setToolTip(tr("Soubor PDF má písma vložená a obsah komprimovaný vždy."));
        }
        break;
    }
    case F::Png:
        // Png keeps its resolution in pngDpi and Jpeg keeps its own in jpeg.dpi; both are edited
        // through m_dpi, limited to 72 to 1200.
        m_dpi = addNumber("dpi", tr("Rozlišení (bodů na palec):"), choice.pngDpi, 72, 1200);
        break;
    case F::Jpeg:
        m_dpi = addNumber("dpi", tr("Rozlišení (bodů na palec):"), choice.jpeg.dpi, 72, 1200);
        m_quality
            = addNumber("quality", tr("Kvalita JPEG (1 až 100):"), choice.jpeg.quality, 1, 100);
        break;
    case F::Html:
        m_fixedWidth = addCheck("fixedWidth", tr("Pevná šířka sloupců"), choice.html.fixedWidth);
        m_background = addCheck("background", tr("Pozadí"), choice.html.background);
        m_centered = addCheck("centered", tr("Stránky na střed"), choice.html.centered);
        m_emptyLines = addCheck("emptyLines", tr("Zachovat prázdné řádky"), choice.html.emptyLines);
        break;
    case F::Csv:
        m_separator = addLine("separator", tr("Oddělovač:"), choice.csv.separator);
        m_encoding = new QComboBox(this);
        m_encoding->setObjectName(QStringLiteral("encoding"));
        m_encoding->addItem(tr("Windows (windows-1250)"), int(CsvExport::Encoding::Ansi));
        m_encoding->addItem(tr("DOS (IBM 852)"), int(CsvExport::Encoding::Oem));
        m_encoding->addItem(QStringLiteral("UTF-8"), int(CsvExport::Encoding::Utf8));
        // Each combo item carries its enum as int data, so findData maps the stored encoding to
        // its row, and choice() casts the current row's data back to the enum.
        m_encoding->setCurrentIndex(m_encoding->findData(int(choice.csv.encoding)));
        m_form->addRow(tr("Kódování:"), m_encoding);
        m_forcedQuotes
            = addCheck("forcedQuotes", tr("Uvozovky kolem každé hodnoty"), choice.csv.forcedQuotes);
        m_noSysSymbols
            = addCheck("noSysSymbols", tr("Vynechat řídicí znaky"), choice.csv.noSysSymbols);
        break;
    case F::Xlsx:
        m_emptyLines = addCheck("emptyLines", tr("Zachovat prázdné řádky"), choice.xlsx.emptyLines);
        break;
    case F::ExcelXml:
        m_creator = addLine("creator", tr("Vytvořil:"), choice.excelXml.creator);
        m_background = addCheck("background", tr("Pozadí"), choice.excelXml.background);
        m_emptyLines
            = addCheck("emptyLines", tr("Zachovat prázdné řádky"), choice.excelXml.emptyLines);
        m_suppressHeaders = addCheck("suppressHeaders", tr("Vynechat záhlaví a zápatí stránek"),
            choice.excelXml.suppressPageHeadersFooters);
        break;
    case F::Docx:
        m_emptyLines = addCheck("emptyLines", tr("Zachovat prázdné řádky"), choice.docx.emptyLines);
        break;
    }
    // The buttons are added last, so they sit below every option row; accept and reject end the
    // dialog's exec loop.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Only Cancel is relabelled; Ok keeps the text Qt gives it.
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Zrušit"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_form->addRow(buttons);
}

QCheckBox *ExportOptionsDialog::addCheck(const char *name, const QString &text, bool on)
{
    // Each widget is parented to the dialog, which deletes it; the returned pointer is for the
    // caller to keep or to ignore.
    auto *box = new QCheckBox(text, this);
    box->setObjectName(QLatin1String(name));
    box->setChecked(on);
    m_form->addRow(box);
    return box;
}

QLineEdit *ExportOptionsDialog::addLine(const char *name, const QString &label, const QString &text)
{
    auto *edit = new QLineEdit(text, this);
    edit->setObjectName(QLatin1String(name));
    // Wide enough to show its value whole (the PDF's subject is longer than a field's default).
    constexpr int frameAndMargins = 24;
    // The field is at least as wide as its own size hint and as the text's advance plus 24 pixels
    // for frame and margins. For example, a value 300 pixels wide gives a minimum of 324 unless
    // the hint is larger. Only the initial text counts; later typing does not widen the field.
    edit->setMinimumWidth(std::max(edit->sizeHint().width(),
        edit->fontMetrics().horizontalAdvance(text) + frameAndMargins));
    m_form->addRow(label, edit);
    return edit;
}

QSpinBox *ExportOptionsDialog::addNumber(
    const char *name, const QString &label, int value, int minimum, int maximum)
{
    auto *box = new QSpinBox(this);
    box->setObjectName(QLatin1String(name));
    // The range must be set before the value, because a spin box clamps setValue to its range,
    // which is otherwise 0 to 99, so 300 dpi would become 99. A remembered value outside the given
    // range, such as 1500 dpi, shows as 1200.
    box->setRange(minimum, maximum);
    box->setValue(value);
    m_form->addRow(label, box);
    return box;
}

ExportChoice ExportOptionsDialog::choice() const
{
    ExportChoice c = m_choice;
    using F = ExportFormats::Format;
    switch (c.format) {
    case F::Pdf:
        // Only the page list is trimmed; the metadata texts keep their spaces, and an empty title
        // stays empty because the placeholder is never stored.
        c.pdfPages = m_pages->text().trimmed();
        c.pdf.title = m_title->text();
        c.pdf.author = m_author->text();
        c.pdf.subject = m_subject->text();
        c.pdf.keywords = m_keywords->text();
        c.pdf.creator = m_creator->text();
        break;
    case F::Png:
        c.pngDpi = m_dpi->value();
        break;
    case F::Jpeg:
        c.jpeg.dpi = m_dpi->value();
        c.jpeg.quality = m_quality->value();
        break;
    case F::Html:
        c.html.fixedWidth = m_fixedWidth->isChecked();
        c.html.background = m_background->isChecked();
        c.html.centered = m_centered->isChecked();
        c.html.emptyLines = m_emptyLines->isChecked();
        break;
    case F::Csv:
        // A separator left empty would run the values together: the default stays.
        if (!m_separator->text().isEmpty())
            c.csv.separator = m_separator->text();
        c.csv.encoding = CsvExport::Encoding(m_encoding->currentData().toInt());
        c.csv.forcedQuotes = m_forcedQuotes->isChecked();
        c.csv.noSysSymbols = m_noSysSymbols->isChecked();
        break;
    case F::Xlsx:
        c.xlsx.emptyLines = m_emptyLines->isChecked();
        break;
    case F::ExcelXml:
        c.excelXml.creator = m_creator->text();
        c.excelXml.background = m_background->isChecked();
        c.excelXml.emptyLines = m_emptyLines->isChecked();
        c.excelXml.suppressPageHeadersFooters = m_suppressHeaders->isChecked();
        break;
    case F::Docx:
        c.docx.emptyLines = m_emptyLines->isChecked();
        break;
    }
    return c;
}
