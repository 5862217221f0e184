#pragma once

#include "expression.h"
#include "preparedreport.h"
#include "scripthost.h"

#include <QHash>

// The report as a template's script sees it at one placement: expressions over the placement's
// record, and the objects printed there, whose changes are collected as copies (the template
// model is never changed). Properties a script may set: Visible, Text (also Memo.Text and
// Lines.Text), Color and Fill.BackColor, Font.Color; of a band, Visible, which holds from then on
// (as a band's handler that hides it for some records sets it for every record).
class ObjectScriptHost : public ScriptHost
{
public:
    explicit ObjectScriptHost(const Report &report);

    ExpressionContext &context() { return m_context; }

    // Starts a placement: objects are what the handlers may change; base are copies that stand
    // for some of them (what the main block changed), or nullptr.
    void begin(const std::vector<ReportObject> *objects, const std::vector<ScriptedObject> *base);
    // Lets the main block change every object of the report.
    void beginReport();
    // The changed copies since begin(), moved out.
    std::vector<ScriptedObject> takeChanges();

    // Whether band prints: as the template says, unless a script has set its Visible since.
    bool showsBand(const Band &band) const { return m_bandVisible.value(&band, band.visible); }

    // Whether two copies of an object agree in everything a script can set.
    static bool sameSettable(const ReportObject &a, const ReportObject &b);

    bool evaluate(const QString &expression, const QHash<QString, QVariant> &variables,
        QVariant *value, QString *error) override;
    bool assign(const QStringList &target, const QVariant &value, QString *error) override;

private:
    ReportObject *changeable(const QString &name, QString *error);
    const ReportObject &startOf(const ReportObject *design) const;
    bool existsInReport(const QString &name) const;
    const Band *bandNamed(const QString &name) const;

    const Report &m_report;
    ExpressionContext m_context;
    QList<QPair<QString, QString>> m_names; // report variables and colour names
    QList<QPair<QString, QString>> m_withVariables; // the same with the script's variables
    const std::vector<ReportObject> *m_objects = nullptr;
    const std::vector<ScriptedObject> *m_base = nullptr;
    bool m_wholeReport = false;
    std::vector<ScriptedObject> m_changes;
    QHash<const Band *, bool> m_bandVisible; // bands whose Visible a script set
};
