#pragma once

#include <QCheckBox>
#include <QMouseEvent>

// A check box that reports when a mouse button is released over it, after the box has taken
// the click; toggling it with the keyboard reports nothing.
class MouseUpCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

signals:
    void mouseUp();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QCheckBox::mouseReleaseEvent(event);
        if (rect().contains(event->position().toPoint()))
            emit mouseUp();
    }
};
