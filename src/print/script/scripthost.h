#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

// What a script reaches while it runs: the template's expressions over the current record and
// the report's objects. Nothing else exists for it: no files, no network, no processes.
class ScriptHost
{
public:
    virtual ~ScriptHost() = default;

    // The value of an expression of the template's expression language, which may name the
    // script's variables (lower-case name -> value). False, with the reason in *error, when it
    // cannot be evaluated.
    virtual bool evaluate(const QString &expression, const QHash<QString, QVariant> &variables,
        QVariant *value, QString *error)
        = 0;

    // Sets a property of a report object; target is the object's name followed by the
    // property's path (Memo1, Memo, Text). False, with the reason in *error, when the object or
    // the property cannot be set.
    virtual bool assign(const QStringList &target, const QVariant &value, QString *error) = 0;
};
