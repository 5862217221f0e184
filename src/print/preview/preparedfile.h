#pragma once

#include "preparedlabels.h"

#include <QString>
#include <memory>

// The program's own file of prepared labels (".lpr"): the template as it was when the labels
// were prepared, the rows it printed and the moment of preparing. Opening such a file lays the
// same pages out again, so a saved print job looks and prints exactly as it did, even after the
// list or the template changed. Both functions throw TemplateError with a text for the user.
namespace PreparedFile {

inline constexpr const char *suffix = "lpr";

void save(const PreparedLabels &labels, const QString &path); // atomically
std::unique_ptr<PreparedLabels> load(const QString &path);

}
