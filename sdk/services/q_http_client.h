#pragma once
// QHttpClient: one GET or POST at a time per call, any number in flight, never blocking the frame.
// Transfers run on libcurl's multi interface, which is polled once per frame from the engine's
// per-frame hook, so every callback runs on the main thread inside a frame. Each request ends with
// exactly one of success and fail:
//   - fail(error text) on a transport failure (no connection, name resolution, time-out, TLS) or an
//     HTTP status of 400 or above (the error body is not passed on);
//   - success(result) for every other status (200..399 after redirects were followed).
//
// Time-outs are whole seconds of real time (they run while the game is paused). A caller's time-out
// limits the whole request, connecting included. A time-out of 0 or less leaves the client's own
// defaults in place: libcurl's defaults (300 s to connect, no total limit) are far too long for a
// game, so the client then sets a connect and a total limit of its own.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "sdk/sdk_callbacks.h"
#include "sdk/services/http_results.h"

namespace QGame {

namespace detail {
struct HttpTransferRequest;
}

class QHttpClient : public engine::Component {
 public:
  using GetSuccess = SdkResult<HttpGetSuccessResult>;
  using PostSuccess = SdkResult<HttpPostSuccessResult>;

  // Makes the scene object "QHttpClient" (kept across scene loads) with a new client on it.
  static QHttpClient& CreateInstance();

  // The body is sent as the exact bytes of `data`. Without a caller's Content-Type the body goes out
  // as "application/json; charset=utf-8", the form of every body this SDK sends.
  void Post(std::string url, std::string data, PostSuccess success, SdkFail fail, HttpHeaders header = {},
            int timeOut = 0);
  void Get(std::string url, GetSuccess success, SdkFail fail, HttpHeaders header = {}, int timeOut = 0);

  // Advances every client's transfers and delivers finished ones. The frame hook calls it; calling it
  // by hand is harmless. Costs next to nothing when nothing is in flight.
  static void Poll();
  // Requests of this client that have not answered yet.
  size_t InFlight() const { return transfers_.size(); }
  // All clients together.
  static size_t TotalInFlight();

  // Client-wide limits used when a caller gives no time-out (seconds of real time). Settings, so a
  // build or a test can change them.
  static double DefaultConnectTimeoutSeconds;  // includes name resolution
  static double DefaultTotalTimeoutSeconds;

  void onCreated() override;
  void onDestroy() override;
  ~QHttpClient() override;

 private:
  void cancelAll();
  void forget(uint64_t id);
  // Starts a transfer whose outcome reaches exactly one of `success` (with a Result) and `fail`.
  template <class Result>
  void start(detail::HttpTransferRequest req, SdkResult<Result> success, SdkFail fail);
  std::vector<uint64_t> transfers_;
};

}  // namespace QGame
