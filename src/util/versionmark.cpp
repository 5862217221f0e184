#include "versionmark.h"

#define LEMMIK_STR2(x) #x
#define LEMMIK_STR(x) LEMMIK_STR2(x)

namespace {
// Marked used so the linker keeps it even though only the file on disk is searched for it.
[[gnu::used]] const char mark[] = "lemmik-file-version=" LEMMIK_STR(LEMMIK_VERSION_MAJOR) "." LEMMIK_STR(
    LEMMIK_VERSION_MINOR) "." LEMMIK_STR(LEMMIK_VERSION_PATCH) "." LEMMIK_STR(LEMMIK_VERSION_TWEAK) ";";
}

namespace versionmark {

QByteArray prefix()
{
    QByteArray p("lemmik-file-");
    p += "version=";
    return p;
}

const char *programMark()
{
    return mark;
}

} // namespace versionmark
