#pragma once

#include <QString>
#include <functional>

class DataSource;
class Dialogs;
class LabelStockDialog;
class Lexicon;
class QWidget;
class ReportSettingsStore;

// "Nová šablona z etiket" from the main window: the user picks a sheet or roll (or types its
// geometry) and a starter layout, names the new template in the program folder's reports/, and
// the designer opens on it. rows feed the designer's sample values (may be null).
class LabelStockWizard
{
public:
    LabelStockWizard(const QString &programFolder, Dialogs &dialogs, const Lexicon &lexicon);

    // Returns the path of the template written, empty when the user stopped on the way.
    QString run(const DataSource *rows, QWidget *parent);

    // Tests answer the stock dialog here instead of showing it: return whether it was accepted.
    std::function<bool(LabelStockDialog &dialog)> execDialog;
    // Tests skip the designer here; by default the designer opens on the new template.
    std::function<void(const QString &path)> openDesigner;
    // The report settings the designer's preview uses (null: the program folder's own).
    ReportSettingsStore *settingsStore = nullptr;

private:
    QString m_programFolder;
    Dialogs &m_dialogs;
    const Lexicon &m_lexicon;
};
