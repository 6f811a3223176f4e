// The SDK's HTTP client: 200 concurrent GETs against a local server, all driven to completion by the
// frame loop; and the cost of one poll of the client when nothing is in flight (it runs every frame).
//
//   build/release/bench/sdk_http_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <sys/socket.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "sdk/services/q_http_client.h"

namespace {

class Server {
 public:
  Server() {
    server_.new_task_queue = [] { return new httplib::ThreadPool(64); };
    server_.set_keep_alive_max_count(1);
    server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    std::atomic<int> fd{-1};
    server_.set_socket_options([&fd](socket_t sock) {
      httplib::default_socket_options(sock);
      fd = sock;
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (fd >= 0) ::listen(fd, 1024);  // the library's backlog of 5 would drop most of a burst
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Server() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/ok"; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

void BM_Concurrent200Gets(benchmark::State& state) {
  engine::Log::setLevel(engine::LogLevel::Warning);
  Server server;
  engine::Engine engine;
  QGame::QHttpClient& client = QGame::QHttpClient::CreateInstance();
  const std::string url = server.url();
  int64_t completed = 0, failed = 0, frames = 0;
  for (auto _ : state) {
    int done = 0;
    for (int i = 0; i < 200; ++i) {
      client.Get(
          url, [&](const QGame::HttpGetSuccessResult&) { ++done; },
          [&](const std::string&) {
            ++done;
            ++failed;
          },
          {}, 10);
    }
    while (done < 200) {
      engine.frame();
      ++frames;
    }
    completed += done;
  }
  state.counters["completed_per_batch"] = static_cast<double>(completed) / static_cast<double>(state.iterations());
  state.counters["failed"] = static_cast<double>(failed);
  state.counters["frames_per_batch"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(completed);
}
BENCHMARK(BM_Concurrent200Gets)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IdlePoll(benchmark::State& state) {
  engine::Log::setLevel(engine::LogLevel::Warning);
  Server server;
  engine::Engine engine;
  QGame::QHttpClient& client = QGame::QHttpClient::CreateInstance();
  // One finished request first, so the transport and its connection cache are warm.
  bool done = false;
  client.Get(server.url(), [&](const QGame::HttpGetSuccessResult&) { done = true; },
             [&](const std::string&) { done = true; });
  while (!done) engine.frame();
  for (auto _ : state) QGame::QHttpClient::Poll();
}
BENCHMARK(BM_IdlePoll)->Unit(benchmark::kNanosecond);

// A whole frame of an otherwise empty engine with the client's poll hook in it.
void BM_IdleFrameWithClient(benchmark::State& state) {
  engine::Log::setLevel(engine::LogLevel::Warning);
  engine::Engine engine;
  QGame::QHttpClient::CreateInstance();
  for (auto _ : state) engine.frame();
}
BENCHMARK(BM_IdleFrameWithClient)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
