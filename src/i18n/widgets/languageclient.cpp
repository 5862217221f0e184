/*
 * Turns the window text table into settings for each object and writes them onto a widget tree.
 * currentSettings groups each widget text under the objectName before its last dot. applyTo walks
 * the tree recursively; for each object with settings, put sends a setting to a tab caption, a
 * combo item, a model header or a string property. A QLabel whose buddy has a label setting takes
 * that text. LanguageClient repeats this on its window each time the engine emits textsChanged.
 */
#include "languageclient.h"

#include "languageengine.h"
#include "windowtexts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

namespace {

struct Setting
{
    // The part of the name after the last dot: a property name, "label", or tabN, itemN or
    // columnN.
    QString property;
    QString text;
};

// The texts of the current language, by the objectName they go to.
using Settings = QHash<QString, QList<Setting>>;

Settings currentSettings(const LanguageEngine &engine)
{
    Settings settings;
    for (const WindowTexts::Entry &entry : WindowTexts::entries()) {
        if (!entry.widgetText)
            continue;
        // "DBGrid1.column3" gives object DBGrid1 and property column3. A name with no dot, or one
        // that starts with a dot, is skipped.
        const qsizetype dot = entry.name.lastIndexOf(u'.');
        if (dot <= 0)
            continue;
        settings[entry.name.first(dot)].append(
            { entry.name.sliced(dot + 1), engine.text(entry.name) });
    }
    return settings;
}

// The number after a prefix ("tab2" → 2), or -1.
int indexAfter(const QString &property, QLatin1StringView prefix)
{
    if (!property.startsWith(prefix))
        return -1;
    bool ok = false;
    // A bare prefix such as "tab", or a non-number after it, fails toInt and gives -1.
    const int index = property.sliced(prefix.size()).toInt(&ok);
    return ok && index >= 0 ? index : -1;
}

// What the user types or chooses is a value, not a caption.
bool isUserValue(const QObject *object, const QByteArray &property)
{
    if (qobject_cast<const QLineEdit *>(object))
        return property == "text";
    if (qobject_cast<const QTextEdit *>(object) || qobject_cast<const QPlainTextEdit *>(object))
        return property == "plainText" || property == "html" || property == "markdown";
    if (qobject_cast<const QComboBox *>(object))
        return property == "currentText";
    return false;
}

void setProperty(QObject *object, const QString &name, const QString &text)
{
    const QByteArray property = name.toLatin1();
    // Only existing, writable QString properties are written; anything else is passed over
    // silently.
    const int index = object->metaObject()->indexOfProperty(property.constData());
    if (index < 0)
        return;
    const QMetaProperty meta = object->metaObject()->property(index);
    if (!meta.isWritable() || meta.metaType().id() != QMetaType::QString
        || isUserValue(object, property))
        return;
    meta.write(object, text);
}

void put(QObject *object, const Setting &setting)
{
    const QString &property = setting.property;
    if (property == u"label")
        return; // goes to the buddy label, not to the object itself
    // Prefixes are tried in the order tab, item, column. A numbered setting on a widget of the
    // wrong kind, or an index past the tab or item count, sets nothing and is not tried as a
    // property.
    if (const int tab = indexAfter(property, QLatin1StringView("tab")); tab >= 0) {
        if (auto *tabs = qobject_cast<QTabWidget *>(object); tabs && tab < tabs->count())
            tabs->setTabText(tab, setting.text);
    } else if (const int item = indexAfter(property, QLatin1StringView("item")); item >= 0) {
        if (auto *combo = qobject_cast<QComboBox *>(object); combo && item < combo->count())
            combo->setItemText(item, setting.text);
    } else if (const int column = indexAfter(property, QLatin1StringView("column")); column >= 0) {
        // The view needs a model already; a view without one is passed over.
        if (auto *view = qobject_cast<QAbstractItemView *>(object); view && view->model())
            view->model()->setHeaderData(column, Qt::Horizontal, setting.text, Qt::DisplayRole);
    } else {
        setProperty(object, property, setting.text);
    }
}

void applyTo(QObject *object, const Settings &settings)
{
    // Returning here also skips the object's children, which is how a whole marked subtree stays
    // out.
    if (object->property(LanguageClient::noTranslateProperty).toBool())
        return;
    const QString name = object->objectName();
    if (!name.isEmpty()) {
        if (const auto found = settings.constFind(name); found != settings.cend()) {
            for (const Setting &setting : *found)
                put(object, setting);
        }
    }
    // A label that names its field as its buddy is that field's caption ("kodle.label").
    if (auto *label = qobject_cast<QLabel *>(object); label && label->buddy()) {
        // The buddy's settings are looked up here, and only its label entry is used. Its other
        // settings are applied when the buddy itself is visited.
        if (const auto found = settings.constFind(label->buddy()->objectName());
            found != settings.cend()) {
            for (const Setting &setting : *found) {
                if (setting.property == u"label")
                    label->setText(setting.text);
            }
        }
    }
    // Recurses into every child, including those without an objectName, because named objects may
    // sit below them.
    for (QObject *child : object->children())
        applyTo(child, settings);
}

} // namespace

LanguageClient::LanguageClient(const LanguageEngine &engine, QWidget *window)
    : QObject(window)
    , m_engine(engine)
{
    // Passing this as context drops the connection when the client is destroyed with its window.
    // The constructor puts no texts on itself, so the first texts come from an apply call or the
    // next textsChanged.
    connect(&engine, &LanguageEngine::textsChanged, this, [this] { apply(parent(), m_engine); });
}

void LanguageClient::apply(QObject *root, const LanguageEngine &engine)
{
    // Settings are rebuilt from the engine on every call; a null root does nothing.
    if (root)
        applyTo(root, currentSettings(engine));
}
