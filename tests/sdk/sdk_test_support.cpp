/*
 * Provides the servers that SDK tests talk to and the fixture that isolates the tests from each
 * other. Each server binds a free loopback port in its constructor, serves from its own thread,
 * and is shut down and joined in its destructor; what it shares with the test thread is behind a
 * mutex or atomic. The fixture sends storage and assets to a temporary directory and resets static
 * SDK settings before and after the test. A test can then point the SDK at a local server and run
 * engine frames until a result shows up.
 */
#include "sdk_test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/time.h"
#include "engine/storage/preferences.h"
#include "engine/storage/resources.h"
#include "engine/storage/user_data.h"
#include "engine/ui/overlay.h"
#include "sdk/android_java_bridge.h"
#include "sdk/i_local_host_cloud_archive_server.h"
#include "sdk/qgame_sdk.h"
#include "sdk/services/app_config_asset.h"
#include "sdk/services/device_info.h"
#include "sdk/services/q_http_client.h"
#include "sdk/services/qgp_channels.h"
#include "sdk/services/sdk_endpoints.h"

namespace sdktest {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- LocalServer

struct LocalServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  std::condition_variable stopping;
  bool stopped = false;
  std::vector<SeenRequest> seen;
  // The number after the bar is kDateSeconds plus 0.75, so /info and /date agree on the second.
  std::string infoBody = "203.0.113.7|1711634707.75";

  void record(const httplib::Request& req) {
    SeenRequest r;
    r.method = req.method;
    r.path = req.path;
    r.target = req.target;
    r.body = req.body;
    for (const auto& [k, v] : req.headers) r.headers.emplace(k, v);
    // The copy is built before the lock is taken, so workers hold each other up only for the
    // append. The lock ends with this method; the /info and /slow handlers take the same mutex
    // afterwards on the same thread.
    std::lock_guard<std::mutex> lock(mutex);
    seen.push_back(std::move(r));
  }
};

LocalServer::LocalServer() : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  auto& srv = s.server;
  Impl* self = &s;
  // Enough workers for every request a test keeps open at once (slow ones included).
  srv.new_task_queue = [] { return new httplib::ThreadPool(32); };
  // One request per connection: a worker parked on an idle keep-alive connection would hold up
  // both other clients and the server's shutdown for seconds.
  srv.set_keep_alive_max_count(1);
  // Recorded before routing, so a request is on the list before its answer goes out.
  srv.set_pre_routing_handler([self](const httplib::Request& req, httplib::Response&) {
    self->record(req);
    // Unhandled tells the library to go on to the routes below; Handled would end the request
    // here.
    return httplib::Server::HandlerResponse::Unhandled;
  });
  srv.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-Test", "yes");
    res.set_content("hello", "text/plain");
  });
  srv.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    // The answer has a fixed content type of its own, so the one the client sent goes back in a
    // separate header.
    res.set_header("X-Got-Content-Type", req.get_header_value("Content-Type"));
    res.set_content(req.body, "application/octet-stream");
  });
  srv.Post("/created", [](const httplib::Request&, httplib::Response& res) {
    res.status = 201;
    res.set_content(R"({"ret":"ok"})", "application/json");
  });
  auto missing = [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("nope", "text/plain");
  };
  srv.Get("/missing", missing);
  srv.Post("/missing", missing);
  srv.Get("/slow", [self](const httplib::Request&, httplib::Response& res) {
    std::unique_lock<std::mutex> lock(self->mutex);
    // Waiting gives up the mutex, so other requests are still recorded and answered meanwhile.
    // Shutdown sets the flag and ends the wait early.
    self->stopping.wait_for(lock, std::chrono::seconds(10), [self] { return self->stopped; });
    res.set_content("late", "text/plain");
  });
  srv.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
  srv.Get("/date", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Date", kDate);
    res.set_content("dated", "text/plain");
  });
  srv.Get("/nodate", [](const httplib::Request&, httplib::Response& res) { res.set_content("undated", "text/plain"); });
  srv.Get("/info", [self](const httplib::Request&, httplib::Response& res) {
    // setInfoBody() may replace the text from the test thread while a worker reads it.
    std::lock_guard<std::mutex> lock(self->mutex);
    res.set_content(self->infoBody, "text/plain");
  });
  srv.Get("/json", [](const httplib::Request& req, httplib::Response& res) {
    const std::string ip = req.get_param_value("ip");
    res.set_content(R"({"country":"中国","short_name":"CN","province":"广东","city":"深圳","area":"","isp":"电信",)"
                    R"("net":null,"ip":")" +
                        ip + R"(","code":200,"desc":"success"})",
                    "application/json");
  });
  srv.Get("/cfg", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"speed":3,"name":"春季","flags":{"on":true}})", "application/json");
  });
  srv.Get("/notjson", [](const httplib::Request&, httplib::Response& res) {
    // Valid JSON, but with an array at the top, for callers that expect an object.
    res.set_content("[1,2]", "application/json");
  });
  // The library listens with a backlog of 5, which drops the SYNs of a burst of connections (each
  // then waits a second for its retry); listening again on the same socket raises the backlog.
  std::atomic<int> listenFd{-1};
  srv.set_socket_options([&listenFd](socket_t sock) {
    httplib::default_socket_options(sock);
    listenFd = sock;
  });
  // Binding creates the socket and runs the options callback, so listenFd is set by the next line.
  // Port and backlog are settled before the thread starts accepting.
  s.port = srv.bind_to_any_port("127.0.0.1");
  if (listenFd >= 0) ::listen(listenFd, 512);
  s.thread = std::thread([self] { self->server.listen_after_bind(); });
  while (!srv.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The flag is set under the mutex so that a /slow worker cannot check it, miss the notification
// and then sleep. The wake-up has to precede the join, since the listener thread waits for its
// workers to finish.
LocalServer::~LocalServer() {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->stopped = true;
  }
  impl_->stopping.notify_all();
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

int LocalServer::port() const { return impl_->port; }
std::string LocalServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + path;
}

// Counts all methods together and ignores the query: one GET and one POST to /missing make 2. A
// client that follows /redirect adds one hit there and one on /ok.
int LocalServer::hits(const std::string& path) const { return static_cast<int>(requests(path).size()); }

// Returns copies, so the caller can inspect them while workers keep adding to the list.
std::vector<SeenRequest> LocalServer::requests(const std::string& path) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  std::vector<SeenRequest> out;
  for (const auto& r : impl_->seen) {
    if (r.path == path) out.push_back(r);
  }
  return out;
}

void LocalServer::setInfoBody(std::string body) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->infoBody = std::move(body);
}

// ---------------------------------------------------------------- RawCaptureServer

struct RawCaptureServer::Impl {
  int listenFd = -1;
  int port = 0;
  std::thread thread;
  mutable std::mutex mutex;
  mutable std::condition_variable arrived;
  std::string raw;
  // Set even if the client sent nothing, so raw() can tell a finished capture from one still
  // pending.
  bool done = false;
};

RawCaptureServer::RawCaptureServer() : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port; getsockname below reads back which one it was.
  addr.sin_port = 0;
  ::bind(s.listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(s.listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
  s.port = ntohs(addr.sin_port);
  ::listen(s.listenFd, 4);
  Impl* self = &s;
  s.thread = std::thread([self] {
    const int fd = ::accept(self->listenFd, nullptr, nullptr);
    std::string data;
    if (fd >= 0) {
      // After two seconds without data recv fails and the loop ends, so a silent client cannot
      // block the join in the destructor for good.
      timeval tv{2, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      char buf[4096];
      // Searches everything received so far, because the blank line that ends the headers may be
      // split between two reads. Reading stops there: body bytes are kept only if they arrived in
      // the same read as the end of the headers.
      while (data.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        data.append(buf, static_cast<size_t>(n));
      }
      const char* reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
      ::send(fd, reply, std::strlen(reply), MSG_NOSIGNAL);
      ::close(fd);
    }
    // This happens after the reply is sent, so a client can have its answer before the capture is
    // published. That is why raw() waits.
    std::lock_guard<std::mutex> lock(self->mutex);
    self->raw = data;
    self->done = true;
    self->arrived.notify_all();
  });
}

// The shutdown wakes a thread still blocked in accept, which closing the descriptor alone would
// not do on Linux. Without it the join would hang in a test that never connects.
RawCaptureServer::~RawCaptureServer() {
  ::shutdown(impl_->listenFd, SHUT_RDWR);
  ::close(impl_->listenFd);
  if (impl_->thread.joinable()) impl_->thread.join();
}

std::string RawCaptureServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + path;
}

std::string RawCaptureServer::raw() const {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  // Returns early once the capture is done; after three seconds without one the result is an empty
  // string.
  impl_->arrived.wait_for(lock, std::chrono::seconds(3), [this] { return impl_->done; });
  return impl_->raw;
}

// ---------------------------------------------------------------- SelfSignedTlsServer

struct SelfSignedTlsServer::Impl {
  std::unique_ptr<httplib::SSLServer> server;
  std::thread thread;
  int port = 0;
  // Raised on a server worker and read by the test thread, hence atomic.
  std::atomic<int> hits{0};
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
};

SelfSignedTlsServer::SelfSignedTlsServer() : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.key = EVP_RSA_gen(2048);
  s.cert = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(s.cert), 1);
  // Valid from now for 3600 seconds.
  X509_gmtime_adj(X509_getm_notBefore(s.cert), 0);
  X509_gmtime_adj(X509_getm_notAfter(s.cert), 3600);
  X509_set_pubkey(s.cert, s.key);
  X509_NAME* name = X509_get_subject_name(s.cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer equal to subject, signed with its own key, is what makes the certificate self-signed.
  // Signing comes last because the signature covers all the fields set above.
  X509_set_issuer_name(s.cert, name);
  X509_sign(s.cert, s.key, EVP_sha256());
  s.server = std::make_unique<httplib::SSLServer>(s.cert, s.key);
  Impl* self = &s;
  s.server->set_keep_alive_max_count(1);
  s.server->Get("/ok", [self](const httplib::Request&, httplib::Response& res) {
    // Reached only after a completed TLS handshake, so the count stays 0 for a client that rejects
    // the certificate.
    ++self->hits;
    res.set_content("secret", "text/plain");
  });
  s.port = s.server->bind_to_any_port("127.0.0.1");
  s.thread = std::thread([self] { self->server->listen_after_bind(); });
  while (!s.server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The server is stopped, joined and destroyed before the certificate and key it was built from are
// released. Impl holds them as raw pointers, so they must be freed here.
SelfSignedTlsServer::~SelfSignedTlsServer() {
  impl_->server->stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  impl_->server.reset();
  X509_free(impl_->cert);
  EVP_PKEY_free(impl_->key);
}

std::string SelfSignedTlsServer::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(impl_->port) + path;
}
int SelfSignedTlsServer::hits() const { return impl_->hits; }

// ---------------------------------------------------------------- SdkTest

namespace {
// These settings are static and outlive a test, so they are reset at both ends: the constructor
// does not rely on what ran before, and the destructor leaves nothing behind, such as event
// handlers that refer to a finished test.
void resetSdkState() {
  QGame::QGameSdk::LOG_MODE = false;
  QGame::QGameSdk::UserPropertyIsEnable = true;
  QGame::QGameSdk::OnVideoRewardSuccessEvent.Clear();
  QGame::QGameSdk::OnIOSPauseGameEvent.Clear();
  QGame::QGameSdk::OnRecordCompleteEvent.Clear();
  QGame::QGameSdk::OnCloudArchiveSyncBeginEvent.Clear();
  QGame::QGameSdk::OnCloudArchiveSyncEndEvent.Clear();
  QGame::AppConfigAsset::SetChannelOverride(std::nullopt);
  QGame::AppConfigAsset::Unload();
  QGame::QGPChannels::Unload();
  QGame::SdkEndpoints::Reset();
  // A fixed id and a fixed network state keep results independent of the machine running the
  // tests.
  QGame::DeviceInfo::SetUniqueIdOverride(std::string("test-device-id"));
  QGame::DeviceInfo::SetReachabilityOverride(true);
  QGame::AndroidJavaBridge::Install(nullptr);
  QGame::ILocalHostCloudArchiveServer::SetProvider(nullptr);
  engine::Overlay::setScreenSize(1280, 720);
  engine::Overlay::clear();
}
}  // namespace

SdkTest::SdkTest() {
  // Non-null only while a test is running, so the fixture cannot be constructed outside one.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Process id, suite and test name together keep tests apart even when several processes run in
  // parallel.
  dir = fs::temp_directory_path() /
        ("brickland-sdk-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
  fs::remove_all(dir);
  assets = dir / "assets";
  fs::create_directories(assets);
  fs::create_directories(dir / "data");
  engine::Preferences::setPath(dir / "prefs.db");
  engine::UserData::setDirectory(dir / "data");
  engine::Resources::setRoot(assets);
  resetSdkState();
  // Writes into the assets folder, so it has to follow the creation of that folder and the setting
  // of the root.
  useChannel(6);
}

SdkTest::~SdkTest() {
  resetSdkState();
  QGame::DeviceInfo::SetUniqueIdOverride(std::nullopt);
  QGame::DeviceInfo::SetReachabilityOverride(std::nullopt);
  engine::Resources::resetRoot();
  engine::UserData::resetDirectory();
  // Preferences are closed before their file is deleted with the directory.
  engine::Preferences::close();
  std::error_code ec;
  // The error_code form reports failure without throwing, which would end the process from a
  // destructor.
  fs::remove_all(dir, ec);
}

void SdkTest::writeAsset(const std::string& relativePath, const std::string& text) {
  const fs::path file = assets / relativePath;
  fs::create_directories(file.parent_path());
  // The temporary stream closes at the end of the statement, so the file is complete when this
  // returns.
  std::ofstream(file, std::ios::binary) << text;
}

void SdkTest::writeConfig(const std::string& json) {
  writeAsset("QGameKilnTool_AppConfig.json", json);
  QGame::AppConfigAsset::Unload();
}

// Replaces the whole configuration: useChannel(6) leaves just {"CHANNEL": 6}, and keys from an
// earlier writeConfig() are gone.
void SdkTest::useChannel(int channel) { writeConfig("{\"CHANNEL\": " + std::to_string(channel) + "}"); }

// The condition is tested before the clock, so one met by the last frame still counts, and it is
// tested at least once even with zero seconds. Frames run on the calling thread. With a sleep of
// at least 0.5 ms per turn, 100000 turns take 50 seconds or more, so the default 5 second deadline
// ends the loop first.
bool SdkTest::pump(const std::function<bool()>& done, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (int i = 0; i < 100000; ++i) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine.frame();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return done();
}

void SdkTest::useLocalEndpoints(const LocalServer& server) {
  QGame::SdkEndpoints e;
  e.PlatformApiBaseUrl = server.url("");
  e.IpLocationBaseUrl = server.url("");
  // The first address answers without a Date header and the other three with kDate, so a client
  // that tries them in order has to get past a useless answer.
  e.SeaTimeUrls = {server.url("/nodate"), server.url("/date"), server.url("/date"), server.url("/date")};
  QGame::SdkEndpoints::Set(e);
}

}  // namespace sdktest
