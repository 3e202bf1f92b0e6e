#include "platform/curl_run.h"

#include <sys/select.h>

#include <mutex>

namespace vb {

namespace {

// Calls of libcurl in a row, at most, that skip the wait between steps (see below).
constexpr int kCallsWithoutWait = 3;

// Whether libcurl has a socket to wait on. After some replies of a server (an FTP
// server's reply to EPSV among them) it returns having moved to a step that it starts
// only when called again, with no socket to watch and no timer set: a wait would
// then last its whole time for nothing.
bool WaitsOnASocket(CURLM* multi) {
  fd_set read, write, error;
  FD_ZERO(&read);
  FD_ZERO(&write);
  FD_ZERO(&error);
  int maxFd = -1;
  return curl_multi_fdset(multi, &read, &write, &error, &maxFd) != CURLM_OK || maxFd >= 0;
}

}  // namespace

void CurlGlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLcode RunCurl(CURL* easy, const std::function<bool()>& between, CURLM* shared) {
  CURLM* multi = shared ? shared : curl_multi_init();
  if (!multi) return CURLE_FAILED_INIT;
  curl_multi_add_handle(multi, easy);
  CURLcode result = CURLE_OK;
  bool done = false;
  int running = 1;
  int withoutWait = 0;
  while (!done) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    int queued = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &queued))
      if (m->msg == CURLMSG_DONE) {
        result = m->data.result;
        done = true;
      }
    if (done || running == 0) break;
    // Bounded, so that a socket libcurl cannot report here still gets its wait.
    if (withoutWait < kCallsWithoutWait && !WaitsOnASocket(multi)) {
      ++withoutWait;
      continue;
    }
    withoutWait = 0;
    curl_multi_poll(multi, nullptr, 0, 30, nullptr);
    if (between && !between()) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
  }
  curl_multi_remove_handle(multi, easy);
  if (!shared) curl_multi_cleanup(multi);
  return result;
}

}  // namespace vb
