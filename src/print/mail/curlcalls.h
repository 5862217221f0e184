#pragma once

#include <QString>
#include <curl/curl.h>

// The functions of libcurl that sending mail calls, loaded with the first message rather than
// with the program: libcurl brings two dozen libraries of its own, and loading them would cost
// every start, the command line's short jobs included, for a feature most runs never use.
struct CurlCalls
{
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_perform) easy_perform;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_mime_init) mime_init;
    decltype(&::curl_mime_free) mime_free;
    decltype(&::curl_mime_addpart) mime_addpart;
    decltype(&::curl_mime_data) mime_data;
    decltype(&::curl_mime_filedata) mime_filedata;
    decltype(&::curl_mime_filename) mime_filename;
    decltype(&::curl_mime_type) mime_type;
    decltype(&::curl_mime_encoder) mime_encoder;

    // The functions, loaded and initialised on the first call (from any thread); null when the
    // library or one of its functions is missing, with the reason in *error.
    static const CurlCalls *get(QString *error);
};
