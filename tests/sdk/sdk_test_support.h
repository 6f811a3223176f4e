#pragma once
// Shared fixtures of the SDK tests: a real HTTP server on 127.0.0.1 (started by the test, stopped at
// its end), a raw socket listener that keeps the exact bytes of one request, a TLS server with a
// self-signed certificate, and a test base that gives each test its own engine, data directory,
// preferences file, assets folder and clean SDK settings.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace sdktest {

struct SeenRequest {
  std::string method;
  std::string path;
  std::string target;  // path and query
  std::string body;
  std::multimap<std::string, std::string> headers;
};

// Routes: GET /ok (200 "hello", X-Test: yes), POST /echo (200, the body back), POST /created (201),
// GET|POST /missing (404), GET /slow (answers after 10 s or at shutdown), GET /redirect (302 to
// /ok), GET /date and /nodate (with and without a Date header), GET /info (infoBody), GET /json
// (area JSON of the "ip" query), GET /cfg (a JSON object), GET /notjson (an array).
class LocalServer {
 public:
  LocalServer();
  ~LocalServer();
  int port() const;
  std::string url(const std::string& path) const;
  int hits(const std::string& path) const;
  std::vector<SeenRequest> requests(const std::string& path) const;
  void setInfoBody(std::string body);
  static constexpr const char* kDate = "Thu, 28 Mar 2024 14:05:07 GMT";
  static constexpr long long kDateSeconds = 1711634707;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Accepts one connection, keeps the raw request, answers 200 "ok".
class RawCaptureServer {
 public:
  RawCaptureServer();
  ~RawCaptureServer();
  std::string url(const std::string& path) const;
  std::string raw() const;  // waits (bounded) for the request to have arrived

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// HTTPS on 127.0.0.1 with a freshly made self-signed certificate: a client that verifies peers must
// refuse it.
class SelfSignedTlsServer {
 public:
  SelfSignedTlsServer();
  ~SelfSignedTlsServer();
  std::string url(const std::string& path) const;
  int hits() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

class SdkTest : public ::testing::Test {
 protected:
  SdkTest();
  ~SdkTest() override;

  // Writes the app configuration asset into this test's assets folder.
  void writeConfig(const std::string& json);
  void useChannel(int channel);
  void writeAsset(const std::string& relativePath, const std::string& text);
  // Runs frames until `done` holds; false when it did not within `seconds` of real time.
  bool pump(const std::function<bool()>& done, double seconds = 5.0);
  // Points the SDK's hosts at the local server.
  void useLocalEndpoints(const LocalServer& server);

  std::filesystem::path dir;
  std::filesystem::path assets;
  engine::Engine engine;
};

}  // namespace sdktest
