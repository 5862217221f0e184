#pragma once

#include "preparedreport.h"

#include <QString>
#include <memory>
#include <vector>

// Bar codes of prepared labels whose data the code cannot show (a wrong check digit, letters in
// an EAN): found before anything is printed, so that the preview and the command line can say
// which items they are. A code whose data cannot even be had (a missing field) is not counted:
// the label shows that in place.
struct BarcodeProblem
{
    int row = -1; // the first record of the data source that has it
    QString item; // the item as the user knows it: its name and code
    QString reason; // why the code cannot be made, in the program's words
    int labels = 0; // labels of the item with this problem
};

namespace BarcodeProblems {

// One entry per item and reason, in the order the labels print.
std::vector<BarcodeProblem> find(const PreparedReport &prepared);

// The same for pages handed out one at a time while they are laid out (Preparer's PageReady).
class PageByPage
{
public:
    PageByPage();
    ~PageByPage();
    void check(const PreparedReport &prepared, int page);
    std::vector<BarcodeProblem> problems();

private:
    struct Found;
    std::unique_ptr<Found> m_found;
    const PreparedReport *m_checked = nullptr;
    std::vector<BarcodeProblem> m_earlier;
};

// The notes the user reads: one per item, with its labels counted.
QStringList notes(const std::vector<BarcodeProblem> &problems);

// How many labels the problems spoil, all items together.
int labelCount(const std::vector<BarcodeProblem> &problems);

}
