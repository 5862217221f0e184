#pragma once

struct Report;

// Which free texts of the list (text1 … text5) a template prints: the names found in its
// expressions ([…] in texts, bar codes' expressions and data fields, band filters, variables and
// the script). A label whose used texts, name and price are as they were needs no reprint.
namespace TemplateFields {
// The used texts as the bits of ComparedTexts (text1 is bit 0).
int usedTexts(const Report &report);
}
