#pragma once

#include <QObject>
#include <QStringList>

// Which objects of the template the user has selected, by component name. View state: it belongs
// to the designer window, never to the template, so undo never changes it (a name that no longer
// exists after an undo is simply dropped by whoever shows the selection). The canvas and the
// panels share one instance.
class DesignerSelection : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    const QStringList &names() const { return m_names; }
    bool isEmpty() const { return m_names.isEmpty(); }
    bool contains(const QString &name) const { return m_names.contains(name); }

    void set(const QStringList &names)
    {
        if (names == m_names)
            return;
        m_names = names;
        emit changed();
    }
    void clear() { set({}); }

signals:
    void changed();

private:
    QStringList m_names;
};
