#pragma once
// The transfer loop shared by the HTTP and FTP clients: libcurl's multi interface,
// polled in steps of 30 ms so that the caller can keep windows painted, show progress
// and stop the transfer between steps.

#include <curl/curl.h>

#include <functional>

namespace vb {

// curl_global_init, once per process.
void CurlGlobalInit();

// Runs the prepared easy handle to its end. `between` runs after each step; returning
// false stops the transfer with CURLE_ABORTED_BY_CALLBACK. With `multi` given, the
// transfer runs in it and the connection stays in its cache for the next transfer;
// without, a multi handle of its own is made and cleaned up.
CURLcode RunCurl(CURL* easy, const std::function<bool()>& between, CURLM* multi = nullptr);

}  // namespace vb
