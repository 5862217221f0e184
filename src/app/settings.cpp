#include "settings.h"

#include "importoptions.h"
#include "inifile.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>

namespace {
const QString setup = QStringLiteral("setup");
const QString columns = QStringLiteral("columns");
constexpr int defaultColumnWidth = 100;
}

namespace settings {

QString iniPath(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("lemmik.ini"));
}

QString readLanguage(const IniFile &ini)
{
    return ini.readString(setup, QStringLiteral("lng"), QString());
}

void readSetup(const IniFile &ini, const SettingsControls &c, HiddenSettings &hidden)
{
    const ImportOptions options = readImportOptions(ini);
    c.specznakle->setText(options.specznak);
    c.replacecenachb->setChecked(options.replacecenachb);
    c.noveverzechb->setChecked(ini.readBool(setup, QStringLiteral("noveverzechb"), true));
    c.dialogmoneychb->setChecked(options.dialogmoneychb);
    c.najitle->setText(options.najitle);
    c.najitle1->setText(options.najitle1);
    c.nahraditle->setText(options.nahraditle);
    c.nahraditle1->setText(options.nahraditle1);
    c.poctyskladchb->setChecked(options.poctyskladchb);
    c.poctyprijemchb->setChecked(options.poctyprijemchb);
    hidden.updateurl = ini.readString(setup, QStringLiteral("updateurl"), QString());
}

void writeSetup(
    IniFile &ini, const SettingsControls &c, const HiddenSettings &hidden, const QString &language)
{
    // The keys in the order the file has always had them.
    const ImportOptions options = importOptionsOf(c);
    ini.writeString(setup, QStringLiteral("specznak"), options.specznak);
    ini.writeBool(setup, QStringLiteral("replacecenachb"), options.replacecenachb);
    ini.writeBool(setup, QStringLiteral("dialogmoneychb"), options.dialogmoneychb);
    ini.writeString(setup, QStringLiteral("najitle"), options.najitle);
    ini.writeString(setup, QStringLiteral("nahraditle"), options.nahraditle);
    ini.writeString(setup, QStringLiteral("najitle1"), options.najitle1);
    ini.writeString(setup, QStringLiteral("nahraditle1"), options.nahraditle1);
    ini.writeString(setup, QStringLiteral("lng"), language);
    ini.writeBool(setup, QStringLiteral("poctyskladchb"), options.poctyskladchb);
    ini.writeBool(setup, QStringLiteral("poctyprijemchb"), options.poctyprijemchb);
    ini.writeBool(setup, QStringLiteral("noveverzechb"), c.noveverzechb->isChecked());
    ini.writeString(setup, QStringLiteral("updateurl"), hidden.updateurl);
}

ImportOptions importOptionsOf(const SettingsControls &c)
{
    ImportOptions options;
    options.specznak = c.specznakle->text();
    options.replacecenachb = c.replacecenachb->isChecked();
    options.dialogmoneychb = c.dialogmoneychb->isChecked();
    options.najitle = c.najitle->text();
    options.nahraditle = c.nahraditle->text();
    options.najitle1 = c.najitle1->text();
    options.nahraditle1 = c.nahraditle1->text();
    options.poctyskladchb = c.poctyskladchb->isChecked();
    options.poctyprijemchb = c.poctyprijemchb->isChecked();
    return options;
}

void readColumnWidths(const IniFile &ini, QHeaderView *header)
{
    // Widths belong to positions: the column shown at position n gets the width saved under n.
    for (int position = 0; position < header->count(); ++position) {
        const int width = ini.readInteger(columns, QString::number(position), defaultColumnWidth);
        header->resizeSection(
            header->logicalIndex(position), width > 0 ? width : defaultColumnWidth);
    }
}

void writeColumnWidths(IniFile &ini, const QHeaderView *header)
{
    for (int position = 0; position < header->count(); ++position)
        ini.writeInteger(columns, QString::number(position),
            header->sectionSize(header->logicalIndex(position)));
}

} // namespace settings
