#pragma once

#include <QString>

// The data set name under which templates reach the label list: [frxDBDataset1."kod"] in
// texts, <frxDBDataset1."kod"> in expressions, and an item of the template's data set list.
inline const QString listDataSetName = QStringLiteral("frxDBDataset1");
