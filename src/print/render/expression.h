#pragma once

#include "listdataset.h"
#include "usererror.h"
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <stdexcept>

class DataSource;

// What an expression can see while a label is printed.
struct ExpressionContext
{
    const DataSource *data = nullptr;
    QString dataSetName = listDataSetName;
    int row = -1; // current record, -1 for none
    int line = 0; // record number within its band, from 1
    int page = 1;
    int totalPages = 1;
    QDateTime now;
    const QList<QPair<QString, QString>> *variables
        = nullptr; // report variables: name -> expression
    int depth = 0; // guards against variables that refer to themselves
    // The report variables' values found so far in one evaluation (set by Expression::evaluate):
    // a variable named many times, or by variables that are themselves named many times, is
    // evaluated once.
    QHash<QString, QVariant> *variableValues = nullptr;
    // The records SUM, COUNT, AVG, MIN and MAX run over; without them, the current record.
    const int *aggregateRows = nullptr;
    qsizetype aggregateCount = 0;
    bool convertNulls = false; // the template's ConvertNulls: empty numbers print as zero
};

// An expression that cannot be evaluated; a template shows it as its error marker.
class ExpressionError : public UserError
{
public:
    using UserError::UserError;
};

// An expression that names a field, data set or variable the report does not have.
class UnknownNameError : public ExpressionError
{
public:
    using ExpressionError::ExpressionError;
};

// The Pascal-like expressions of templates: literals ('text', 12, 1.5), fields
// (frxDBDataset1."kod" or <frxDBDataset1."kod">), system variables ([Page#], [Date] …), report
// variables, + - * / div mod, comparisons, and/or/not, and the usual functions (IIF, Copy, Trim,
// FormatFloat …). Throws ExpressionError for anything it cannot evaluate.
namespace Expression {
QVariant evaluate(const QString &expression, const ExpressionContext &context);
}
