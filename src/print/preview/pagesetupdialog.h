#pragma once

#include "printoptions.h"

#include <QDialog>

class QDoubleSpinBox;

// Page setup of the preview: pages keep their own paper size; what the user sets here is how far
// the printout is moved on the paper, for printers that feed labels a little off.
class PageSetupDialog : public QDialog
{
    Q_OBJECT
public:
    PageSetupDialog(const PrintOptions &options, const QSizeF &paperMm, QWidget *parent = nullptr);
    PrintOptions options() const;

private:
    PrintOptions m_options;
    QDoubleSpinBox *m_left = nullptr;
    QDoubleSpinBox *m_top = nullptr;
};
