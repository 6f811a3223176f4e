/*
 * Gives engine components GET and POST requests that run on the shared HttpTransport. A request
 * goes through start(), which hands the transport a completion and records the transfer id; the
 * per-frame hook calls Poll(), and the completion then runs there and picks success or fail. Each
 * client tracks its own ids so that its destruction cancels its transfers and no others.
 */
#include "sdk/services/q_http_client.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "sdk/services/src/http_transport.h"

namespace QGame {

double QHttpClient::DefaultConnectTimeoutSeconds = 15.0;
double QHttpClient::DefaultTotalTimeoutSeconds = 60.0;

namespace {

// The frame hook. Recognised by its type, so each engine gets exactly one however many clients it
// makes (hook lists have no removal, and an engine made later starts with empty lists).
struct HttpPollHook {
  void operator()() const { QHttpClient::Poll(); }
};

void ensurePollHook() {
  if (!engine::Engine::exists()) return;
  auto& hooks = engine::Engine::current().hooks().perFrame;
  for (const auto& f : hooks) {
    if (f.target<HttpPollHook>()) return;
  }
  hooks.push_back(HttpPollHook{});
}

// With status 404 and an empty status line the text is "HTTP 404".
std::string httpErrorText(const detail::HttpTransferOutcome& o) {
  if (!o.statusLine.empty()) return o.statusLine;
  return "HTTP " + std::to_string(o.status);
}

}  // namespace

QHttpClient& QHttpClient::CreateInstance() {
  engine::GameObject& go = engine::SceneManager::activeScene().createObject("QHttpClient");
  QHttpClient& client = go.addComponent<QHttpClient>();
  engine::dontDestroyOnLoad(go);
  return client;
}

void QHttpClient::onCreated() { ensurePollHook(); }

void QHttpClient::onDestroy() { cancelAll(); }

QHttpClient::~QHttpClient() { cancelAll(); }

// Cancelled transfers run neither success nor fail. The list is emptied first, so the destructor
// finds nothing left to cancel after onDestroy has run.
void QHttpClient::cancelAll() {
  std::vector<uint64_t> ids;
  ids.swap(transfers_);
  for (uint64_t id : ids) detail::HttpTransport::instance().cancel(id);
}

void QHttpClient::forget(uint64_t id) { std::erase(transfers_, id); }

template <class Result>
void QHttpClient::start(detail::HttpTransferRequest req, SdkResult<Result> success, SdkFail fail) {
  // Repeated for each request, because the engine running now may not be the one that was there
  // when the client was created.
  ensurePollHook();
  // The completion needs the id, but the id is known after the transport has taken the completion.
  // Both share this cell, which is filled in time because completions wait for a later poll().
  auto id = std::make_shared<uint64_t>(0);
  engine::Ref<QHttpClient> self(this);
  *id = detail::HttpTransport::instance().start(
      std::move(req), [self, id, success = std::move(success), fail = std::move(fail)](detail::HttpTransferOutcome& o) {
        // The id is dropped before any callback runs, so a callback that throws or destroys the
        // client leaves no stale entry. The client is not touched after this line.
        if (QHttpClient* c = self.get()) c->forget(*id);
        if (!o.transportOk) {
          if (fail) fail(o.error);
        } else if (o.status >= 400) {
          if (fail) fail(httpErrorText(o));
        } else if (success) {
          success(Result(std::move(o.body), std::move(o.headers), o.status));
        }
      });
  transfers_.push_back(*id);
}

void QHttpClient::Post(std::string url, std::string data, PostSuccess success, SdkFail fail, HttpHeaders header,
                       int timeOut) {
  detail::HttpTransferRequest req;
  req.post = true;
  req.url = std::move(url);
  req.body = std::move(data);
  req.headers = std::move(header);
  req.timeOutSeconds = timeOut;
  start<HttpPostSuccessResult>(std::move(req), std::move(success), std::move(fail));
}

void QHttpClient::Get(std::string url, GetSuccess success, SdkFail fail, HttpHeaders header, int timeOut) {
  detail::HttpTransferRequest req;
  req.post = false;
  req.url = std::move(url);
  req.headers = std::move(header);
  req.timeOutSeconds = timeOut;
  start<HttpGetSuccessResult>(std::move(req), std::move(success), std::move(fail));
}

void QHttpClient::Poll() { detail::HttpTransport::instance().poll(); }

size_t QHttpClient::TotalInFlight() { return detail::HttpTransport::instance().active(); }

}  // namespace QGame
