/*
 * Runs HTTP requests through libcurl's multi interface without blocking the caller. Starting a
 * request only queues it; each poll moves the transfers forward, collects the finished ones and
 * runs their callbacks. Requests refused early wait in a separate list and are reported by the
 * next poll in the same way. Nothing here is locked, so starting, cancelling and polling belong on
 * one thread.
 */
#include "sdk/services/src/http_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/log.h"
#include "sdk/services/q_http_client.h"

namespace QGame::detail {

// libcurl holds raw pointers to this object and its error buffer, so it must not move. It lives in
// a unique_ptr, and passing it between containers leaves its address unchanged.
struct HttpTransport::Transfer {
  uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  Done done;
  HttpTransferOutcome outcome;
  CURLcode result = CURLE_OK;
  bool cancelled = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // libcurl does not copy the header list, so the handle goes first. A handle still attached to
  // the multi handle must be removed from it before this runs.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headerList) curl_slist_free_all(headerList);
  }
};

namespace {

// Called once per chunk. Returning anything but the number of bytes received would make libcurl
// abort the transfer.
size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpTransport::Transfer*>(user);
  t->outcome.body.append(data, size * count);
  return size * count;
}

std::string trim(std::string s) {
  const auto notSpace = [](unsigned char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpTransport::Transfer*>(user);
  const std::string line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    // A new response begins (after a redirect or an interim 100): only the last one's fields count.
    t->outcome.headers.Clear();
    t->outcome.statusLine = trim(line);
  } else if (const auto colon = line.find(':'); colon != std::string::npos && colon > 0) {
    t->outcome.headers.Append(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
  }
  return size * count;
}

// A header name is an HTTP token; neither part may carry a line break, which would let a caller's
// value smuggle extra header lines into the request.
bool validHeader(const std::string& name, const std::string& value) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    if (c <= 32 || c >= 127 || c == ':' || c == '(' || c == ')' || c == ',' || c == ';' || c == '"' || c == '/' ||
        c == '[' || c == ']' || c == '?' || c == '=' || c == '{' || c == '}' || c == '\\' || c == '@' || c == '<' ||
        c == '>')
      return false;
  }
  for (unsigned char c : value) {
    if (c == '\r' || c == '\n' || c == '\0') return false;
  }
  return true;
}

// At least 1 ms, because libcurl does not take 0 as an immediate time-out: 0.0004 s becomes 1 and
// 2.5 s becomes 2500.
long millis(double seconds) { return static_cast<long>(std::llround(std::max(seconds, 0.001) * 1000.0)); }

}  // namespace

HttpTransport& HttpTransport::instance() {
  static HttpTransport transport;
  return transport;
}

HttpTransport::HttpTransport() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  if (!(info->features & CURL_VERSION_ASYNCHDNS)) {
    engine::Log::warning("[QHttpClient] libcurl resolves names synchronously; a slow DNS server can stall frames");
  }
}

// Handles must leave the multi handle before they are freed, and global cleanup comes last.
// Callbacks of unfinished requests are not run.
HttpTransport::~HttpTransport() {
  for (auto& [id, t] : transfers_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
  transfers_.clear();
  immediate_.clear();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
  curl_global_cleanup();
}

// Returns an id even for a refused request. The callback is not run from here, so the caller has
// the id before any result arrives.
uint64_t HttpTransport::start(HttpTransferRequest request, Done done) {
  auto t = std::make_unique<Transfer>();
  t->id = nextId_++;
  t->done = std::move(done);
  const uint64_t id = t->id;

  for (const auto& [name, value] : request.headers) {
    if (!validHeader(name, value)) {
      t->outcome.error = "invalid request header \"" + name + "\" (names are tokens, values have no line breaks)";
      immediate_.push_back(std::move(t));
      return id;
    }
  }
  t->easy = curl_easy_init();
  if (!t->easy) {
    t->outcome.error = "cannot create an HTTP request";
    immediate_.push_back(std::move(t));
    return id;
  }
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  // Lets poll() get from a finished handle back to its Transfer.
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &onHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  // Keeps libcurl from using signals for time-outs, which does not suit programs with several
  // threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  // Only web addresses, also where a redirect points: no file://, no other schemes.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 requires the certificate to match the host name.
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);

  // A caller's time-out governs the whole request, connecting included (a slow mobile connect may
  // use all of it); the client's own connect and total limits stand in only when none is given.
  const bool callersLimit = request.timeOutSeconds > 0;
  // A caller's 5 s gives 5000 ms for both limits. With 0, the defaults apply, and connecting never
  // gets more than the total.
  const double total = callersLimit ? request.timeOutSeconds : QHttpClient::DefaultTotalTimeoutSeconds;
  const double connect = callersLimit ? total : std::min(QHttpClient::DefaultConnectTimeoutSeconds, total);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(total));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(connect));

  bool hasContentType = false;
  for (const auto& [name, value] : request.headers) {
    if (HttpHeaders::SameName(name, "Content-Type")) hasContentType = true;
    // "Name;" is libcurl's way to send a field with an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    // The list copies the text, so `line` may be a temporary.
    t->headerList = curl_slist_append(t->headerList, line.c_str());
  }
  if (request.post) {
    if (!hasContentType) t->headerList = curl_slist_append(t->headerList, "Content-Type: application/json; charset=utf-8");
    // No "Expect: 100-continue" round trip for larger bodies.
    t->headerList = curl_slist_append(t->headerList, "Expect:");
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // The size must be set before the copy below, which otherwise stops at the first zero byte.
    // Copying is needed because `request` is gone once this function returns.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.data());
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  if (t->headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);

  const CURLMcode added = curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
  if (added != CURLM_OK) {
    t->outcome.error = curl_multi_strerror(added);
    // Clearing the handle makes deliver() treat this like a request that never started, which
    // keeps the error set above.
    curl_easy_cleanup(t->easy);
    t->easy = nullptr;
    immediate_.push_back(std::move(t));
    return id;
  }
  transfers_.emplace(id, std::move(t));
  return id;
}

// Looks through running, refused and currently delivered requests in turn. Erasing a transfer also
// drops its callback, and an unknown id does nothing.
void HttpTransport::cancel(uint64_t id) {
  if (auto it = transfers_.find(id); it != transfers_.end()) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    transfers_.erase(it);
    return;
  }
  for (auto it = immediate_.begin(); it != immediate_.end(); ++it) {
    if ((*it)->id == id) {
      immediate_.erase(it);
      return;
    }
  }
  if (delivering_) {
    // deliver() is iterating over this list, so the entry is only marked and then skipped when its
    // turn comes.
    for (auto& t : *delivering_) {
      if (t && t->id == id) t->cancelled = true;
    }
  }
}

void HttpTransport::poll() {
  // A callback may call poll() again; the flag makes that nested call return at once.
  if (polling_ || (transfers_.empty() && immediate_.empty())) return;
  polling_ = true;
  std::vector<std::unique_ptr<Transfer>> finished;
  // Taking the list over whole means that a request refused during a callback waits for the next
  // poll.
  finished.swap(immediate_);
  if (!transfers_.empty()) {
    CURLM* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      // The message becomes invalid once its handle is removed, so the result is copied first.
      const CURLcode result = msg->data.result;
      curl_multi_remove_handle(multi, msg->easy_handle);
      if (!raw) continue;
      auto it = transfers_.find(raw->id);
      if (it == transfers_.end()) continue;
      it->second->result = result;
      finished.push_back(std::move(it->second));
      transfers_.erase(it);
    }
  }
  deliver(finished);
  polling_ = false;
}

// Works in two passes, so no callback runs while libcurl handles of this batch are open. Callbacks
// may therefore start or cancel requests.
void HttpTransport::deliver(std::vector<std::unique_ptr<Transfer>>& finished) {
  // Read every result out of libcurl and release the handles first.
  for (auto& t : finished) {
    HttpTransferOutcome& o = t->outcome;
    if (!t->easy) continue;  // refused before it started: error already set
    if (t->result == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
      o.status = status;
      // This means that a response arrived, not that it was a success: a 404 has transportOk true
      // and status 404.
      o.transportOk = true;
    } else {
      // The buffer usually has more detail than the generic text, but libcurl may leave it empty.
      o.error = t->errorBuffer[0] ? std::string(t->errorBuffer) : std::string(curl_easy_strerror(t->result));
    }
    curl_easy_cleanup(t->easy);
    t->easy = nullptr;
    curl_slist_free_all(t->headerList);
    t->headerList = nullptr;
  }
  // Makes the batch visible to cancel(), so one callback can still stop a later one.
  delivering_ = &finished;
  for (auto& t : finished) {
    if (t->cancelled || !t->done) continue;
    // Moved into a local, so whatever the callback captured is released at the end of this round.
    Done done = std::move(t->done);
    // An exception stays with its own request: the remaining callbacks still run, and poll() gets
    // to reset its flag.
    try {
      done(t->outcome);
    } catch (const std::exception& e) {
      engine::Log::error(std::string("[QHttpClient] a request callback failed: ") + e.what());
    } catch (...) {
      engine::Log::error("[QHttpClient] a request callback failed");
    }
  }
  delivering_ = nullptr;
}

}  // namespace QGame::detail
