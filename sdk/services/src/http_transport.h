#pragma once
// The process-wide libcurl multi handle behind every QHttpClient. Main thread only.
//
// Invariant: a transfer's easy handle is removed from the multi handle and cleaned up before its
// completion runs, so a completion that throws, starts new requests or cancels others cannot leak or
// double-free anything.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "sdk/services/http_headers.h"

namespace QGame::detail {

struct HttpTransferRequest {
  bool post = false;
  std::string url;
  std::string body;
  HttpHeaders headers;
  int timeOutSeconds = 0;
};

struct HttpTransferOutcome {
  bool transportOk = false;  // false: `error` holds the transport's text
  std::string error;
  long status = 0;
  std::string statusLine;
  std::string body;
  HttpHeaders headers;
};

class HttpTransport {
 public:
  using Done = std::function<void(HttpTransferOutcome&)>;

  static HttpTransport& instance();

  // Starts a transfer; its completion runs from a later poll(), never from inside start().
  uint64_t start(HttpTransferRequest request, Done done);
  // Drops a transfer without running its completion.
  void cancel(uint64_t id);
  void poll();
  size_t active() const { return transfers_.size() + immediate_.size(); }

  ~HttpTransport();
  HttpTransport(const HttpTransport&) = delete;
  HttpTransport& operator=(const HttpTransport&) = delete;

  struct Transfer;

 private:
  HttpTransport();
  void deliver(std::vector<std::unique_ptr<Transfer>>& finished);

  void* multi_ = nullptr;  // CURLM*
  uint64_t nextId_ = 1;
  std::unordered_map<uint64_t, std::unique_ptr<Transfer>> transfers_;
  // Requests refused before they reached libcurl; they fail at the next poll.
  std::vector<std::unique_ptr<Transfer>> immediate_;
  std::vector<std::unique_ptr<Transfer>>* delivering_ = nullptr;
  bool polling_ = false;
};

}  // namespace QGame::detail
