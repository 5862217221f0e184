#pragma once

#include <QSpinBox>

// The count of copies to add. A number of any length can be typed; when the field is left it is
// brought into the range (a text that is no whole number counts as the minimum) and the change
// is announced, so that 5000 never silently becomes 500 or 999. A count above 1 is shown in bold:
// it stays for the next item.
class CopiesSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit CopiesSpinBox(QWidget *parent = nullptr);

signals:
    // What was typed, and the count it became.
    void corrected(const QString &typed, int count) const;

protected:
    QValidator::State validate(QString &text, int &pos) const override;
    void fixup(QString &input) const override;

private:
    void markCount(int count);
};
