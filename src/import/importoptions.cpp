/*
 * Fills ImportOptions from section setup of an ini file, reading one key per field under the
 * field's own name. Each read passes the struct's current default as the fallback, so a key
 * missing from the file keeps that default. For example, replacecenachb stays true and
 * dialogmoneychb stays false.
 */
#include "importoptions.h"

#include "inifile.h"

namespace {
// This is the section name shared by every key read below.
const QString setup = QStringLiteral("setup");
}

ImportOptions readImportOptions(const IniFile &ini)
{
    ImportOptions options; // the defaults stand where the file has no value
    options.specznak = ini.readString(setup, QStringLiteral("specznak"), options.specznak);
    options.replacecenachb
        = ini.readBool(setup, QStringLiteral("replacecenachb"), options.replacecenachb);
    options.dialogmoneychb
        = ini.readBool(setup, QStringLiteral("dialogmoneychb"), options.dialogmoneychb);
    options.najitle = ini.readString(setup, QStringLiteral("najitle"), options.najitle);
    options.najitle1 = ini.readString(setup, QStringLiteral("najitle1"), options.najitle1);
    options.nahraditle = ini.readString(setup, QStringLiteral("nahraditle"), options.nahraditle);
    options.nahraditle1 = ini.readString(setup, QStringLiteral("nahraditle1"), options.nahraditle1);
    options.poctyskladchb
        = ini.readBool(setup, QStringLiteral("poctyskladchb"), options.poctyskladchb);
    options.poctyprijemchb
        = ini.readBool(setup, QStringLiteral("poctyprijemchb"), options.poctyprijemchb);
    return options;
}
