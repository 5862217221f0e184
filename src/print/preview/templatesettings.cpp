/*
 * Reads preview and print settings from values on a report template's root element, each falling
 * back to the program's own value when the template's is missing or unusable. printerToUse builds
 * on printer() and isDefaultPrinter to turn the wanted name into an installed printer's exact
 * name, or empty for the system's default printer.
 */
#include "templatesettings.h"

#include <QStringList>

double TemplateSettings::previewZoom(const Report &report, double programZoom)
{
    // Example: "2.5" gives 2.5, while "10" or text that is no number keeps programZoom.
    bool ok = false;
    const double zoom = report.document.root.value(u"PreviewOptions.Zoom").toDouble(&ok);
    // A zoom the preview cannot show is not the template author's intent: keep the program's.
    return ok && zoom >= 0.1 && zoom <= 8 ? zoom : programZoom;
}

int TemplateSettings::previewButtons(const Report &report, int programButtons)
{
    bool ok = false;
    // A negative or non-numeric mask keeps programButtons; 0 is taken as given.
    const int mask = report.document.root.value(u"PreviewOptions.Buttons").trimmed().toInt(&ok);
    return ok && mask >= 0 ? mask : programButtons;
}

QString TemplateSettings::printer(const Report &report, const QString &programPrinter)
{
    const QString name = report.document.root.value(u"PrintOptions.Printer").trimmed();
    return name.isEmpty() ? programPrinter : name;
}

QString TemplateSettings::printerToUse(
    const Report *report, const QString &programPrinter, const QStringList &installedPrinters)
{
    // Without a report only the program's printer is considered.
    const QString wanted = report ? printer(*report, programPrinter) : programPrinter.trimmed();
    if (isDefaultPrinter(wanted))
        return {};
    // Matched in any letter case and returned as installed: a wanted "office laser" gives the
    // installed "Office Laser"; no match also gives empty, the default printer.
    for (const QString &installed : installedPrinters)
        if (installed.compare(wanted, Qt::CaseInsensitive) == 0)
            return installed;
    return {};
}

bool TemplateSettings::isDefaultPrinter(const QString &name)
{
    // What designers in the languages of our users write for the default printer.
    static const QStringList defaultNames = { QStringLiteral("Default"), QStringLiteral("Výchozí"),
        QStringLiteral("Výchozí tiskárna"), QStringLiteral("Predvolená"),
        QStringLiteral("Predvolené"), QStringLiteral("Padrão"), QStringLiteral("Por defecto"),
        QStringLiteral("Predeterminado"), QStringLiteral("Predeterminada"),
        QStringLiteral("Standard"), QStringLiteral("Standaard"), QStringLiteral("Par défaut"),
        QStringLiteral("Predefinita"), QStringLiteral("Predefinito"), QStringLiteral("Domyślna"),
        QStringLiteral("Domyślny"), QStringLiteral("Alapértelmezett"), QStringLiteral("Implicit"),
        QStringLiteral("Varsayılan"), QStringLiteral("По умолчанию"),
        QStringLiteral("За замовчуванням"), QStringLiteral("Па змаўчанні"),
        QStringLiteral("Подразбиране"), QStringLiteral("Zadano"), QStringLiteral("Privzeto"),
        QStringLiteral("Noklusējuma"), QStringLiteral("Numatytasis"), QStringLiteral("Vaikimisi"),
        QStringLiteral("Oletus"), QStringLiteral("Προεπιλογή"), QStringLiteral("默认"),
        QStringLiteral("預設"), QStringLiteral("既定"), QStringLiteral("デフォルト"),
        QStringLiteral("기본값") };
    const QString trimmed = name.trimmed();
    // A blank name counts as the default printer, as does any listed word in any letter case, such
    // as "DEFAULT".
    if (trimmed.isEmpty())
        return true;
    for (const QString &candidate : defaultNames)
        if (trimmed.compare(candidate, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
