#include "settings.h"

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
    c.specznakle->setText(ini.readString(setup, QStringLiteral("specznak"), QString()));
    c.replacecenachb->setChecked(ini.readBool(setup, QStringLiteral("replacecenachb"), true));
    c.noveverzechb->setChecked(ini.readBool(setup, QStringLiteral("noveverzechb"), true));
    c.dialogmoneychb->setChecked(ini.readBool(setup, QStringLiteral("dialogmoneychb"), false));
    c.najitle->setText(ini.readString(setup, QStringLiteral("najitle"), QString()));
    c.najitle1->setText(ini.readString(setup, QStringLiteral("najitle1"), QString()));
    c.nahraditle->setText(ini.readString(setup, QStringLiteral("nahraditle"), QString()));
    c.nahraditle1->setText(ini.readString(setup, QStringLiteral("nahraditle1"), QString()));
    c.poctyskladchb->setChecked(ini.readBool(setup, QStringLiteral("poctyskladchb"), false));
    c.poctyprijemchb->setChecked(ini.readBool(setup, QStringLiteral("poctyprijemchb"), true));
    hidden.updateurl = ini.readString(setup, QStringLiteral("updateurl"), QString());
}

void writeSetup(
    IniFile &ini, const SettingsControls &c, const HiddenSettings &hidden, const QString &language)
{
    ini.writeString(setup, QStringLiteral("specznak"), c.specznakle->text());
    ini.writeBool(setup, QStringLiteral("replacecenachb"), c.replacecenachb->isChecked());
    ini.writeBool(setup, QStringLiteral("dialogmoneychb"), c.dialogmoneychb->isChecked());
    ini.writeString(setup, QStringLiteral("najitle"), c.najitle->text());
    ini.writeString(setup, QStringLiteral("nahraditle"), c.nahraditle->text());
    ini.writeString(setup, QStringLiteral("najitle1"), c.najitle1->text());
    ini.writeString(setup, QStringLiteral("nahraditle1"), c.nahraditle1->text());
    ini.writeString(setup, QStringLiteral("lng"), language);
    ini.writeBool(setup, QStringLiteral("poctyskladchb"), c.poctyskladchb->isChecked());
    ini.writeBool(setup, QStringLiteral("poctyprijemchb"), c.poctyprijemchb->isChecked());
    ini.writeBool(setup, QStringLiteral("noveverzechb"), c.noveverzechb->isChecked());
    ini.writeString(setup, QStringLiteral("updateurl"), hidden.updateurl);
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
