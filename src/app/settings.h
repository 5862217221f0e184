#pragma once

#include <QString>

struct ImportOptions;
class IniFile;
class QCheckBox;
class QHeaderView;
class QLineEdit;

// The controls of the settings tab that hold the settings while the program runs.
struct SettingsControls
{
    QLineEdit *specznakle = nullptr;
    QCheckBox *replacecenachb = nullptr;
    QCheckBox *noveverzechb = nullptr;
    QCheckBox *dialogmoneychb = nullptr;
    QLineEdit *najitle = nullptr;
    QLineEdit *najitle1 = nullptr;
    QLineEdit *nahraditle = nullptr;
    QLineEdit *nahraditle1 = nullptr;
    QCheckBox *poctyskladchb = nullptr;
    QCheckBox *poctyprijemchb = nullptr;
};

// Settings kept in the file but shown by no control.
struct HiddenSettings
{
    QString updateurl; // the folder of the update server's answer and downloads; empty: none
};

// Reading and writing the keys of "lemmik.ini" from and into the controls.
namespace settings {

QString iniPath(const QString &programFolder);

// The stored interface language (key lng), empty when none.
QString readLanguage(const IniFile &ini);
// The other setup keys, in their reading order, into the controls.
void readSetup(const IniFile &ini, const SettingsControls &controls, HiddenSettings &hidden);
// The setup keys in their writing order, from the controls and the current language.
void writeSetup(IniFile &ini, const SettingsControls &controls, const HiddenSettings &hidden,
    const QString &language);

// The import settings as the controls hold them now.
ImportOptions importOptionsOf(const SettingsControls &controls);

// The grid's column widths by position (section columns, default 100).
void readColumnWidths(const IniFile &ini, QHeaderView *header);
void writeColumnWidths(IniFile &ini, const QHeaderView *header);

} // namespace settings
