/*
 * Lets a template's script read and change the report at one placement. evaluate() runs an
 * expression on a copy of the shared context, adding the script's own variables as literal
 * expressions ahead of the report's names. assign() accepts only a few property paths. A band's
 * Visible goes into m_bandVisible. Any other target gets a copy from changeable(), which starts
 * from the main block's copy or the design. Call begin() or beginReport() before handlers run and
 * takeChanges() after them; begin() does not clear band visibility, so it carries across
 * placements.
 */
#include "objectscripthost.h"

#include "fr3values.h"
#include "scriptconstants.h"
#include "valueformat.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ObjectScriptHost", text);
}

// A value as an expression that gives it back: how the script's variables reach the evaluator.
QString literal(const QVariant &v)
{
    // Each value is written as expression source. With 17 significant digits a double reads back
    // as the same double, so 0.1 is written 0.10000000000000001.
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("Null");
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 17);
    default:
        // Any other type becomes quoted text with each single quote doubled, so It's is written
        // 'It''s'.
        return u'\'' + ValueFormat::toText(v).replace(u'\'', QStringLiteral("''")) + u'\'';
    }
}

bool named(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool truth(const QVariant &v)
{
    // A string counts as true only if it is "true" in any case, so the strings "1" and "yes" give
    // false; other types go by QVariant::toBool.
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare(u"true", Qt::CaseInsensitive) == 0;
    return v.toBool();
}

QColor color(const QVariant &v, const QColor &fallback)
{
    return Fr3Values::toColor(ValueFormat::toText(v), fallback);
}

} // namespace

// The report variables come first, then the colour constants. The list is built once, and the
// shared context points at it.
ObjectScriptHost::ObjectScriptHost(const Report &report)
    : m_report(report)
    , m_names(report.variables + ScriptConstants::colors())
{
    m_context.variables = &m_names;
}

void ObjectScriptHost::begin(
    const std::vector<ReportObject> *objects, const std::vector<ScriptedObject> *base)
{
    m_objects = objects;
    m_base = base;
    m_wholeReport = false;
    m_changes.clear();
}

void ObjectScriptHost::beginReport()
{
    // Sets the flag after begin(), because begin() clears it; with no object list, changeable()
    // searches every page and band.
    begin(nullptr, nullptr);
    m_wholeReport = true;
}

const ReportObject &ObjectScriptHost::startOf(const ReportObject *design) const
{
    // Linear search by design pointer; objects the main block left alone start from the template
    // itself.
    if (m_base)
        for (const ScriptedObject &b : *m_base)
            if (b.design == design)
                return b.printed;
    return *design;
}

std::vector<ScriptedObject> ObjectScriptHost::takeChanges()
{
    // Handlers mostly set what the object already is (Memo1.Visible := True): such copies
    // would only cost memory for every label.
    std::erase_if(m_changes,
        [this](const ScriptedObject &c) { return sameSettable(c.printed, startOf(c.design)); });
    // Leaves m_changes empty for the next placement.
    return std::exchange(m_changes, {});
}

bool ObjectScriptHost::sameSettable(const ReportObject &a, const ReportObject &b)
{
    // Only the four fields assign() can write are compared; everything else in a copy always
    // equals its start.
    return a.visible == b.visible && a.text == b.text && a.fill == b.fill
        && a.font.color == b.font.color;
}

bool ObjectScriptHost::evaluate(const QString &expression,
    const QHash<QString, QVariant> &variables, QVariant *value, QString *error)
{
    // The member context stays untouched. m_withVariables is rebuilt on each call that has
    // variables, so values from an earlier call never linger.
    ExpressionContext context = m_context;
    if (!variables.isEmpty()) {
        m_withVariables = m_names;
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            m_withVariables.prepend({ it.key(), literal(it.value()) });
        context.variables = &m_withVariables;
    }
    // On an ExpressionError only error is written, and value keeps what it held.
    try {
        *value = Expression::evaluate(expression, context);
        return true;
    } catch (const ExpressionError &e) {
        *error = e.text();
        return false;
    }
}

bool ObjectScriptHost::existsInReport(const QString &name) const
{
    const auto same
        = [&](const ReportObject &o) { return o.name.compare(name, Qt::CaseInsensitive) == 0; };
    for (const ReportPage &page : m_report.pages) {
        if (std::any_of(page.objects.cbegin(), page.objects.cend(), same))
            return true;
        for (const Band &band : page.bands)
            if (std::any_of(band.objects.cbegin(), band.objects.cend(), same))
                return true;
    }
    return false;
}

const Band *ObjectScriptHost::bandNamed(const QString &name) const
{
    for (const ReportPage &page : m_report.pages)
        for (const Band &band : page.bands)
            if (band.name.compare(name, Qt::CaseInsensitive) == 0)
                return &band;
    return nullptr;
}

ReportObject *ObjectScriptHost::changeable(const QString &name, QString *error)
{
    // A second assignment to the same object at one placement edits the same copy, so Text and
    // Visible changes add up.
    for (ScriptedObject &c : m_changes)
        if (c.design->name.compare(name, Qt::CaseInsensitive) == 0)
            return &c.printed;
    const ReportObject *design = nullptr;
    if (m_objects) {
        // The loop does not stop at a match, so when two objects share a name the last one wins;
        // the report-wide search below behaves the same way.
        for (const ReportObject &o : *m_objects)
            if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                design = &o;
    } else if (m_wholeReport) {
        for (const ReportPage &page : m_report.pages) {
            for (const ReportObject &o : page.objects)
                if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                    design = &o;
            for (const Band &band : page.bands)
                for (const ReportObject &o : band.objects)
                    if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                        design = &o;
        }
    }
    // The error tells three cases apart: the name is a band, an object not printed at this
    // placement, or nothing in the template.
    if (!design) {
        if (bandNamed(name))
            *error = tr("u pásu „%1“ skript mění jen Visible").arg(name);
        else if (existsInReport(name))
            *error = tr("objekt „%1“ se zde netiskne").arg(name);
        else
            *error = tr("objekt „%1“ v šabloně není").arg(name);
        return nullptr;
    }
    // A change starts from what the main block left, if it changed the object.
    m_changes.push_back({ design, startOf(design) });
    // The pointer is into m_changes; assign() uses it before any further push_back could move it.
    return &m_changes.back().printed;
}

bool ObjectScriptHost::assign(const QStringList &target, const QVariant &value, QString *error)
{
    // The first element names the object, and the rest is the property path, e.g. Memo1.Font.Color
    // gives Font.Color.
    const QStringList property = target.mid(1);
    const QString path = property.join(u'.');
    const bool visible = property.size() == 1 && named(property[0], "Visible");
    const bool text = (property.size() == 1 && named(property[0], "Text"))
        || (property.size() == 2 && (named(property[0], "Memo") || named(property[0], "Lines"))
            && named(property[1], "Text"));
    const bool fill = (property.size() == 1 && named(property[0], "Color"))
        || (property.size() == 2 && named(property[0], "Fill") && named(property[1], "BackColor"));
    const bool fontColor
        = property.size() == 2 && named(property[0], "Font") && named(property[1], "Color");
    if (!(visible || text || fill || fontColor)) {
        *error = tr("vlastnost „%1“ nelze nastavit").arg(path.isEmpty() ? target.first() : path);
        return false;
    }
    if (visible) {
        // For Visible, a band of that name takes precedence over an object with the same name.
        if (const Band *band = bandNamed(target.first())) {
            m_bandVisible.insert(band, truth(value));
            return true;
        }
    }
    ReportObject *o = changeable(target.first(), error);
    if (!o)
        return false;
    if (visible)
        o->visible = truth(value);
    else if (text)
        o->text = ValueFormat::toText(value);
    else if (fill)
        o->fill = color(value, o->fill);
    else
        o->font.color = color(value, o->font.color);
    return true;
}
