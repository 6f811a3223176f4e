// The cloud archive's sync machinery: 1,000 archive writes (50 keys) with the periodic batch upload
// running against a local server, driven by frames of a quarter second; and one idle frame of the
// engine with both archive back-ends running and nothing to send (the cost every game frame pays).
//
//   build/rel/bench/sdk_archive_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"
#include "engine/storage/user_data.h"
#include "sdk/qgame_sdk.h"
#include "sdk/services/app_config_asset.h"
#include "sdk/services/qgp_cloud_archive.h"
#include "sdk/services/qsdk_cloud_archive.h"
#include "sdk/services/sdk_endpoints.h"

namespace {

class ArchiveServer {
 public:
  ArchiveServer() {
    server_.new_task_queue = [] { return new httplib::ThreadPool(8); };
    // One request per connection, so a worker is freed after its answer instead of waiting on an
    // idle client.
    server_.set_keep_alive_max_count(1);
    server_.Post(".*", [this](const httplib::Request&, httplib::Response& res) {
      ++saves;
      res.set_content(R"({"ret":"ok"})", "application/json");
    });
    std::atomic<int> fd{-1};
    // The library keeps its listening socket to itself, so this hook notes the descriptor while
    // bind_to_any_port creates it.
    server_.set_socket_options([&fd](socket_t sock) {
      httplib::default_socket_options(sock);
      fd = sock;
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Calling listen on the bound socket asks for a longer queue of pending connections, so a
    // batch of uploads arriving at once can wait its turn.
    if (fd >= 0) ::listen(fd, 256);
    // listen_after_bind blocks until stop() is called, so it needs its own thread; the destructor
    // stops the server first, or the join would never return.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ArchiveServer() {
    server_.stop();
    thread_.join();
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::atomic<int64_t> saves{0};

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

// Gives a benchmark its own storage directory, named by process id so that parallel runs do not
// share files. Declared first in each benchmark, it is destroyed last, after the engine.
struct Setting {
  Setting() {
    engine::Log::setLevel(engine::LogLevel::Warning);
    dir = std::filesystem::temp_directory_path() / ("brickland-archive-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Preferences::setPath(dir / "prefs.db");
    engine::UserData::setDirectory(dir);
    QGame::AppConfigAsset::SetChannelOverride(QGame::AppChannel::Test);
  }
  ~Setting() {
    // The preferences are closed before their directory is deleted, so no file in it is still open
    // through them.
    engine::Preferences::close();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

// Each iteration makes 1,000 writes over 250 simulated seconds. With a sync due every 20 s, that
// is about 12 periodic uploads, and the 80 writes between two of them touch all 50 slots.
void BM_1000WritesWithPeriodicSync(benchmark::State& state) {
  Setting setting;
  ArchiveServer server;
  QGame::SdkEndpoints e;
  e.PlatformApiBaseUrl = server.base();
  // The endpoints point at the local server before the archive is created and initialised, and are
  // reset at the end because the setting is global.
  QGame::SdkEndpoints::Set(e);
  engine::Engine engine;
  QGame::QGameSdk::Instance();
  QGame::QGPCloudArchive& archive = QGame::QGPCloudArchive::CreateInstance();
  int64_t batches = 0;
  archive.Initialize(
      42, "bench-token", [&] { ++batches; }, [](bool) {});
  int64_t version = 1711634707000;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      // The version grows with every write and across iterations, so each of a slot's 20 writes
      // per iteration is newer than the one before.
      archive.SetArchiveData("slot" + std::to_string(i % 50), ++version, R"({"level":12,"coins":340})");
      engine.frame(0.25f);  // one write a frame; a sync falls due every 20 s
    }
    // Uploads what was written since the last periodic sync, so that the iteration does not end
    // with data still waiting.
    archive.UploadSyncArchive();
    while (archive.SyncInFlight() || !archive.Modifies.empty()) {
      // A frame of zero length lets replies be handled without moving simulated time towards the
      // next periodic sync.
      engine.frame(0.0f);
      // Entries can remain after an upload finishes, so another is started until nothing is
      // pending or in flight. This draining is part of the measured time.
      if (!archive.SyncInFlight() && !archive.Modifies.empty()) archive.UploadSyncArchive();
    }
  }
  state.counters["batches_per_run"] = static_cast<double>(batches) / static_cast<double>(state.iterations());
  state.counters["saves_per_run"] = static_cast<double>(server.saves.load()) / static_cast<double>(state.iterations());
  QGame::SdkEndpoints::Reset();
}
BENCHMARK(BM_1000WritesWithPeriodicSync)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both back-ends are initialised but no archive data is written, and no local server is started.
// The timed loop then runs plain 1/60 s frames.
void BM_IdleSyncFrame(benchmark::State& state) {
  Setting setting;
  engine::Engine engine;
  QGame::QGameSdk::Instance();
  QGame::QGPCloudArchive& archive = QGame::QGPCloudArchive::CreateInstance();
  archive.Initialize(42, "bench-token", nullptr, nullptr);
  QGame::QSDKCloudArchive& whole = QGame::QSDKCloudArchive::CreateInstance(true);
  whole.Initialize("u", 1711634707000, -1, nullptr, nullptr, nullptr, nullptr);
  for (auto _ : state) engine.frame(1.0f / 60.0f);
}
BENCHMARK(BM_IdleSyncFrame)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
