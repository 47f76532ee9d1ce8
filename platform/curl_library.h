// The transfer library's functions, opened when the first page is fetched.
#pragma once

#include <curl/curl.h>

#include "platform/shared_library.h"

namespace zota {

#define ZOTA_CURL_FUNCTIONS(X) \
  X(curl_global_init) X(curl_easy_init) X(curl_easy_cleanup) X(curl_easy_reset)            \
  X(curl_easy_setopt) X(curl_easy_perform) X(curl_easy_getinfo) X(curl_easy_strerror)         \
  X(curl_url) X(curl_url_set) X(curl_url_get) X(curl_url_cleanup) X(curl_free)                 \
  X(curl_slist_append) X(curl_slist_free_all) X(curl_easy_escape)

struct CurlFunctions {
  ZOTA_FUNCTION_SLOTS(ZOTA_CURL_FUNCTIONS)
};

extern const char* const kCurlLibraryName;

// nullptr when the library is not installed or lacks one of the functions.
const CurlFunctions* CurlLibrary();

}  // namespace zota
