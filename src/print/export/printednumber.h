#pragma once

#include <QString>
#include <optional>

// A printed text that is a number, so that a spreadsheet gets the number and not its text: the
// value, and how the label shows it (decimals, grouped thousands, a unit such as "Kč" around it).
struct PrintedNumber
{
    double value = 0;
    int decimals = 0;
    bool grouped = false;
    QString prefix;
    QString suffix;

    // A text that is nothing but a number in the list's format: "24,90", "-3", "1 234,50" (a space
    // or a no-break space between thousands, a decimal comma). Codes stay text: a number with a
    // leading zero, or a whole number of more than 11 digits such as an EAN code, which a
    // spreadsheet would show rounded or in scientific notation.
    static std::optional<PrintedNumber> read(const QString &text);

    // A text that shows value, with a unit before or after it ("24,90 Kč"): the value as it is,
    // with the unit and decimals of the text. Nothing when the text shows another number.
    static std::optional<PrintedNumber> readShowing(const QString &text, double value);

    // The spreadsheet number format that shows the value as printed ("#,##0.00\" Kč\""); empty
    // for a plain number that needs none.
    QString excelFormat() const;
};
