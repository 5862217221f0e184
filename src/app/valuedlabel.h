#pragma once

#include <QLabel>

// A label that shows a caption and a value after it ("verze: 3.00.00.01").
class ValuedLabel : public QLabel
{
    Q_OBJECT
    // The language client sets the caption by this name ("verzevl.caption").
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    explicit ValuedLabel(const QString &caption, QWidget *parent = nullptr)
        : QLabel(parent)
        , m_caption(caption)
    {
        setValue(QString());
    }
    void setValue(const QString &value)
    {
        m_value = value;
        setText(m_caption + QStringLiteral(": ") + m_value);
    }
    QString value() const { return m_value; }
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption)
    {
        m_caption = caption;
        setValue(m_value);
    }

private:
    QString m_caption;
    QString m_value;
};
