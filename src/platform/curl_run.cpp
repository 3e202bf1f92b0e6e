#include "platform/curl_run.h"

#include <mutex>

namespace vb {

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
