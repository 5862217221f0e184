/*
 * Loads libcurl while the program runs and resolves the functions that mail sending needs into one
 * CurlCalls table. get() runs load() once, through a function-local static, so the first call
 * opens the library, resolves it and initialises it globally. Every later call gets the same table
 * or the same stored error, and a failed load is not tried again during the run. C++ makes that
 * static's initialisation thread-safe, so the first call may come from any thread.
 */
#include "curlcalls.h"

#include <QLibrary>

namespace {

struct Loaded
{
    CurlCalls calls {};
    QString error;
    bool ok = false;
};

// Looks up one symbol and casts it to the caller's pointer type; true only when the symbol was
// found.
template<typename Function>
bool resolve(QLibrary &library, const char *name, Function *function)
{
    *function = reinterpret_cast<Function>(library.resolve(name));
    return *function != nullptr;
}

Loaded load()
{
    Loaded loaded;
    // Kept loaded for the rest of the run.
#ifdef Q_OS_WIN
    // The Windows build of libcurl 4 is "libcurl-4.dll", which QLibrary("curl", 4) does not find.
    static QLibrary library(QStringLiteral("libcurl-4"));
#else
    static QLibrary library(QStringLiteral("curl"), 4);
#endif
    if (!library.load()) {
        loaded.error = library.errorString();
        return loaded;
    }
    CurlCalls &c = loaded.calls;
    // The && chain stops at the first missing symbol, so errorString() below describes that one;
    // the pointers after it stay null from the value-initialised table.
    const bool all = resolve(library, "curl_global_init", &c.global_init)
        && resolve(library, "curl_easy_init", &c.easy_init)
        && resolve(library, "curl_easy_setopt", &c.easy_setopt)
        && resolve(library, "curl_easy_perform", &c.easy_perform)
        && resolve(library, "curl_easy_cleanup", &c.easy_cleanup)
        && resolve(library, "curl_easy_strerror", &c.easy_strerror)
        && resolve(library, "curl_slist_append", &c.slist_append)
        && resolve(library, "curl_slist_free_all", &c.slist_free_all)
        && resolve(library, "curl_mime_init", &c.mime_init)
        && resolve(library, "curl_mime_free", &c.mime_free)
        && resolve(library, "curl_mime_addpart", &c.mime_addpart)
        && resolve(library, "curl_mime_data", &c.mime_data)
        && resolve(library, "curl_mime_filedata", &c.mime_filedata)
        && resolve(library, "curl_mime_filename", &c.mime_filename)
        && resolve(library, "curl_mime_type", &c.mime_type)
        && resolve(library, "curl_mime_encoder", &c.mime_encoder);
    if (!all) {
        loaded.error = library.errorString();
        return loaded;
    }
    // Runs here, once and before any handle exists, because get() hands out the table only after
    // load() has returned.
    c.global_init(CURL_GLOBAL_DEFAULT);
    loaded.ok = true;
    return loaded;
}

} // namespace

const CurlCalls *CurlCalls::get(QString *error)
{
    static const Loaded loaded = load();
    if (!loaded.ok) {
        *error = loaded.error;
        return nullptr;
    }
    return &loaded.calls;
}
