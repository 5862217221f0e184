#pragma once

#include "fr3element.h"

#include <QSet>
#include <QString>

// Component names are unique across the whole report (scripts and band links refer to them), and
// a new component is named as the format's own designer names it: its class without "Tfrx" and
// "View" and the smallest free number (Memo1, BarCode1, MasterData1, PageHeader1, …).
namespace TemplateEdits {

// "Memo" for TfrxMemoView, "MasterData" for TfrxMasterData, "Page" for TfrxReportPage.
QString nameStem(QStringView className);
// The stem of an existing name: the name without its trailing digits ("Memo" for "Memo12").
QString stemOf(const QString &name);

// Every component name used anywhere in the report, in lower case (names are compared without
// regard to case).
QSet<QString> usedNames(const Fr3Element &root);
// stem followed by the smallest number from 1 that is not in used; the name is added to used.
QString uniqueName(QSet<QString> &used, const QString &stem);
QString uniqueName(const Fr3Element &root, const QString &stem);

}
