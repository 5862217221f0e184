#pragma once

#include <QString>
#include <optional>
#include <vector>

// The pages a user names for an export: "1-3, 5, 8-" (from 8 to the end); empty for all pages.
namespace PageRange {

// The pages (from 0, in the order named, each once) of pageCount; nothing when the text names no
// page or a page beyond the last.
std::optional<std::vector<int>> parse(const QString &text, int pageCount);

}
