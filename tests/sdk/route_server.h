#pragma once
// A local HTTP server on 127.0.0.1 whose answers a test scripts per method and path (the exact path,
// double slashes included). Unscripted paths answer 404. An answer may be held back until the test
// releases it (a slow server) or the server stops. Every request is recorded before it is answered.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk_test_support.h"

namespace sdktest {

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  bool hold = false;  // answer only after release() (or at shutdown)
};

class RouteServer {
 public:
  using Handler = std::function<Reply(const SeenRequest&)>;
  RouteServer();
  ~RouteServer();
  std::string url(const std::string& path) const;
  std::string base() const { return url(""); }
  void on(const std::string& method, const std::string& path, Handler handler);
  void on(const std::string& method, const std::string& path, Reply reply);
  // Lets every held answer go.
  void release();
  std::vector<SeenRequest> requests() const;
  std::vector<SeenRequest> requests(const std::string& path) const;
  int hits(const std::string& path) const { return static_cast<int>(requests(path).size()); }
  // Requests waiting in a held answer.
  int holding() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// A port on 127.0.0.1 where nothing listens.
std::string closedPortUrl(const std::string& path);

}  // namespace sdktest
