// The whole-document cloud archive against a local mini-game SDK server: reconciliation when the
// cloud is newer, older or equal; queued operations; failed fetches that must not lead to an upload
// over newer cloud progress; refused uploads retried; time stamps at today's epoch; a damaged cache.
// And the local simulation the facade reaches for channels without cloud saves.

#include "sdk/services/qsdk_cloud_archive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/storage/preferences.h"
#include "route_server.h"
#include "sdk/qgame_sdk.h"
#include "sdk/services/local_host_cloud_archive_server.h"
#include "sdk/services/q_http_client.h"
#include "sdk/services/sdk_endpoints.h"
#include "sdk_test_support.h"

using namespace QGame;
using sdktest::Reply;

namespace {

constexpr const char* kGet = "/api/game_user/get_game_archive";
constexpr const char* kSync = "/api/game_user/sync_game_archive";
// A 13-digit value on purpose: it does not fit in 32 bits and a float cannot hold it exactly, so a
// version or time stamp narrowed on its way through the SDK makes a test fail.
constexpr int64_t kEpoch = 1711634707123;  // 2024-03-28, in milliseconds

int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The server's envelope holds the archive as a string of JSON, not as a nested object, so the
// document is serialised once by itself and once more as part of the answer. The item is always
// key "k" at version 1, which is why tests expect values such as "cloud@1".
std::string cloudAnswer(int64_t writeTime, const std::string& content) {
  CloudArchiveData doc;
  doc.WriteTime = writeTime;
  doc.Items.push_back({"k", 1, content});
  nlohmann::ordered_json rsp{{"succeed", true},
                             {"code", 0},
                             {"codeMsg", ""},
                             {"data", {{"archive", QJson::ToJson(doc)}, {"hasArchive", true}}}};
  return rsp.dump();
}

class QSDKCloudArchiveTest : public sdktest::SdkTest {
 protected:
  // The endpoints are set before any archive exists, so its requests go to the local route server.
  // The accepting upload answer is only a default: a test registers the same route again to
  // replace it.
  QSDKCloudArchiveTest() {
    SdkEndpoints e;
    e.MiniGameSdkBaseUrl = server.base();
    SdkEndpoints::Set(e);
    client = &QHttpClient::CreateInstance();
    server.on("POST", kSync, Reply{200, R"({"succeed":true,"code":0,"codeMsg":"","data":null})"});
  }

  // A cache with one item "k" = `content`, written at `writeTime`.
  void cache(int64_t writeTime, const std::string& content) {
    CloudArchiveData doc;
    doc.WriteTime = writeTime;
    doc.Items.push_back({"k", 1, content});
    // The key must match the one the archive builds for the default user "u1" of start(). A test
    // that starts with another user does not see this cache.
    engine::Preferences::instance().setString(
        std::string(QSDKCloudArchive::PLAYER_PREF_CLOUD_ARCHIVE_KEY_CACHE_PREFIX) + "_u1", QJson::ToJson(doc));
  }

  // `autoUpload`: seconds between automatic upload checks (long enough to stay out of the way by
  // default).
  QSDKCloudArchive& start(int64_t serviceVersion, int64_t timeStamp = nowMs(), float autoUpload = 1000.0f,
                          const std::string& user = "u1") {
    // The upload interval is set before Initialize, so the first automatic check already uses it.
    // A test that wants timed uploads passes a short one, such as 0.5.
    QSDKCloudArchive& a = QSDKCloudArchive::CreateInstance(true);
    a.AutoUploadDelay = autoUpload;
    // Copied to a local so that the two request callbacks hold the client pointer itself rather
    // than the fixture.
    QHttpClient* c = client;
    a.Initialize(
        user, timeStamp, serviceVersion,
        [c](const std::string& url, SdkResult<HttpGetSuccessResult> s, SdkFail f) { c->Get(url, s, f, {}, 5); },
        [c](const std::string& url, const std::string& body, SdkResult<HttpPostSuccessResult> s, SdkFail f) {
          c->Post(url, body, s, f, {}, 5);
        },
        [this] { ++begins; },
        [this](bool ok) {
          ++ends;
          if (!ok) ++failedEnds;
        });
    return a;
  }

  std::string read(QSDKCloudArchive& a, const std::string& key) {
    std::string out = "<none>";
    // Content and version are joined, as in "local@1", so one comparison checks both.
    a.GetData(
        key, [&](const CloudArchiveGetDateResult& r) { out = r.Content + "@" + std::to_string(r.Version); }, nullptr);
    pump([&] { return out != "<none>"; });
    return out;
  }

  sdktest::RouteServer server;
  QHttpClient* client = nullptr;
  // Counted by the upload callbacks of every archive started in the test, so two archives share
  // them. An attempt counts in begins and ends even if it fails before anything is posted;
  // failedEnds is the part of ends that reported false. Tests wait on ends, because begins rises
  // before the outcome is known.
  int begins = 0, ends = 0, failedEnds = 0;
};

// One row of the comparison between cloud and cache; the expected text has the form read()
// returns.
struct ReconcileCase {
  const char* name;
  int64_t cloudOffset;  // cloud write time minus local write time
  std::string expected;
};

TEST_F(QSDKCloudArchiveTest, TheNewerSideWinsAndAnAdoptedCloudCopyIsStampedWithTheLocalNow) {
  const std::vector<ReconcileCase> cases = {
      {"cloud newer by 1 ms", 1, "cloud@1"},
      {"cloud older", -60000, "local@1"},
      {"equal", 0, "local@1"},
  };
  for (const ReconcileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cache is rewritten for each case, because adopting the cloud copy in the first case
    // changes what is stored for this user.
    cache(kEpoch, "local");
    server.on("GET", kGet, Reply{200, cloudAnswer(kEpoch + c.cloudOffset, "cloud")});
    // Taken before the start, so it is a lower bound for the write time the archive gives to an
    // adopted copy.
    const int64_t stamp = nowMs();
    // The announced version is 1 ms newer than the cache, which forces the fetch in all three
    // cases. With kEpoch itself the archive would answer from the cache and nothing would be
    // compared.
    QSDKCloudArchive& a = start(kEpoch + 1, stamp);
    EXPECT_EQ(read(a, "k"), c.expected);
    // An adopted copy carries neither kEpoch nor kEpoch + 1 but the local time of adoption; the
    // second of slack allows for the archive running its own clock. When local data wins, its
    // write time must stay untouched.
    if (c.cloudOffset > 0) {
      EXPECT_GE(a.ArchiveData.WriteTime, stamp);
      EXPECT_LE(a.ArchiveData.WriteTime, nowMs() + 1000);
    } else {
      EXPECT_EQ(a.ArchiveData.WriteTime, kEpoch);
    }
    EXPECT_TRUE(a.CloudFetched());
    // The instance is destroyed and a frame of zero length run before the next case creates its
    // own, so no game time passes that could set off a timed upload.
    engine::destroy(a.gameObject());
    engine.frame(0.0f);
  }
  // One fetch per case: an equal or older cloud copy is only recognised after it was fetched.
  EXPECT_EQ(server.hits(kGet), 3);
}

TEST_F(QSDKCloudArchiveTest, ACacheAsNewAsTheServersVersionSkipsTheFetchAndAnswersAtOnce) {
  cache(kEpoch, "local");
  QSDKCloudArchive& a = start(kEpoch);
  std::string got;
  a.GetData(
      "k", [&](const CloudArchiveGetDateResult& r) { got = r.Content; }, nullptr);
  // Checked without pumping a frame: with nothing to fetch, the callback has to run inside
  // GetData.
  EXPECT_EQ(got, "local");
  a.GetData(
      "missing", [&](const CloudArchiveGetDateResult& r) { got = r.Key + std::to_string(r.Version); }, nullptr);
  // The text is the key followed by the version -1, not a hyphen and a 1. An unknown key is
  // answered through the success callback with that version.
  EXPECT_EQ(got, "missing-1");
  // A condition that never holds just lets frames run for a while, so that a fetch started by
  // mistake would reach the server before the hits are counted.
  pump([] { return false; }, 0.05);
  EXPECT_EQ(server.hits(kGet), 0);
}

TEST_F(QSDKCloudArchiveTest, OperationsQueuedDuringTheFetchRunInCallOrder) {
  // The last argument makes the server hold the answer until release(), which keeps the archive in
  // its comparing state while the calls below are queued.
  server.on("GET", kGet,
            Reply{200, R"({"succeed":true,"code":0,"codeMsg":"","data":{"archive":"","hasArchive":false}})",
                  "application/json", true});
  QSDKCloudArchive& a = start(1);
  a.SetData("a", 1, "one");
  a.SetData("a", 2, "two");
  a.SetData("b", 3, "three");
  std::vector<ArchiveKeyInfo> keys;
  a.GetKeys([&](const CloudArchiveGetKeysResult& r) { keys = r.KeyVersion; }, nullptr);
  // Waiting until the server holds the request proves that the fetch is really under way, so the
  // empty key list below means "queued" and not "not started".
  ASSERT_TRUE(pump([&] { return server.holding() == 1; }));
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(a.Status(), ComparisonStatus::InComparison);
  server.release();
  ASSERT_TRUE(pump([&] { return !keys.empty(); }));
  // GetKeys was called last, so it has to see all three writes. Key "a" appears once, at version
  // 2: the second write replaced the first.
  EXPECT_EQ(keys, (std::vector<ArchiveKeyInfo>{{"a", 2}, {"b", 3}}));
  EXPECT_EQ(read(a, "a"), "two@2");
  // The reconciled document is also written to the preferences. Two items, not three, shows that
  // the repeated key was not appended there either.
  const auto cached = QJson::FromJson<CloudArchiveData>(engine::Preferences::instance().getString(a.PlayerPrefKey()));
  EXPECT_EQ(cached.Items.size(), 2u);
}

// One way for a fetch to go wrong, from a plain HTTP error to a well-formed answer whose inner
// archive cannot be parsed.
struct FetchFailure {
  const char* name;
  Reply reply;
};

TEST_F(QSDKCloudArchiveTest, AfterAFailedFetchLocalDataServesButNoUploadGoesOutUntilAFetchSucceeds) {
  const std::vector<FetchFailure> cases = {
      {"server error", {500, "boom"}},
      {"no content", {204, ""}},
      {"garbled", {200, "<html>gateway"}},
      {"refused", {200, R"({"succeed":false,"code":5,"codeMsg":"later","data":{}})"}},
      {"damaged archive", {200, R"({"succeed":true,"data":{"archive":"{broken","hasArchive":true}})"}},
  };
  for (const FetchFailure& c : cases) {
    SCOPED_TRACE(c.name);
    cache(kEpoch, "local");
    server.on("GET", kGet, c.reply);
    // Hits add up over all cases, so each case compares with the count at its own start.
    const int syncsBefore = server.hits(kSync);
    begins = ends = 0;
    // A version newer than the cache makes the archive fetch, and so run into the prepared
    // failure.
    QSDKCloudArchive& a = start(kEpoch + 1);
    EXPECT_EQ(read(a, "k"), "local@1");
    EXPECT_FALSE(a.CloudFetched());
    a.SetData("k", 2, "played offline");
    // Capturing starts only here, so the message has to come from the upload and not from the
    // failed fetch at the start.
    engine::LogCapture log;
    a.UploadSync();
    ASSERT_TRUE(pump([&] { return ends == 1; }));
    EXPECT_EQ(begins, 1);
    EXPECT_TRUE(log.contains("upload failed"));
    EXPECT_TRUE(a.Modified()) << "still to be uploaded";
    // The attempt still begins and ends, and the change stays marked, but no POST may be sent
    // while the cloud's state is unknown.
    EXPECT_EQ(server.hits(kSync), syncsBefore) << "the cloud may be newer: nothing overwrites it";
    EXPECT_EQ(read(a, "k"), "played offline@2");

    // The server is back: the next upload fetches first, then sends.
    server.on("GET", kGet, Reply{200, cloudAnswer(kEpoch, "older cloud")});
    a.UploadSync();
    ASSERT_TRUE(pump([&] { return ends == 2; }));
    EXPECT_EQ(server.hits(kSync), syncsBefore + 1);
    // The fetched cloud copy holds "k" at version 1 and the offline write has version 2, so the
    // offline content has to survive the reconciliation before the upload.
    EXPECT_EQ(read(a, "k"), "played offline@2");
    engine::destroy(a.gameObject());
    engine.frame(0.0f);
  }
}

TEST_F(QSDKCloudArchiveTest, ARefusedUploadIsRetriedByTheNextAutomaticCheck) {
  server.on("GET", kGet, Reply{200, R"({"succeed":true,"data":{"archive":"","hasArchive":false}})"});
  server.on("POST", kSync, Reply{200, R"({"succeed":false,"code":9,"codeMsg":"busy"})"});
  QSDKCloudArchive& a = start(1, nowMs(), 0.5f);
  a.SetData("k", 1, "x");
  // First wait for the fetch to be reconciled and the queued write applied; only then is there
  // something for the automatic check to send.
  ASSERT_TRUE(pump([&] { return a.Status() == ComparisonStatus::Success && a.Modified(); }));
  ASSERT_TRUE(pump([&] { return ends == 1; }));  // the automatic check sent it; refused
  EXPECT_TRUE(a.Modified());
  server.on("POST", kSync, Reply{200, R"({"succeed":true,"code":0,"codeMsg":"","data":{}})"});
  ASSERT_TRUE(pump([&] { return ends == 2; }));
  EXPECT_FALSE(a.Modified());
  // 0.7 seconds is longer than the 0.5 second interval, so a check falls due in this time and has
  // to find nothing to send.
  pump([] { return false; }, 0.7);
  EXPECT_EQ(ends, 2) << "nothing changed since: no more uploads";
  const auto sent = server.requests(kSync);
  ASSERT_EQ(sent.size(), 2u);
  const auto body = nlohmann::ordered_json::parse(sent[1].body);
  // The request's version is the write time of the document. The archive next to it is again a
  // string of JSON and has to be parsed separately.
  EXPECT_EQ(body["version"], a.ArchiveData.WriteTime);
  EXPECT_EQ(QJson::FromJson<CloudArchiveData>(body["archive"].get<std::string>()).Items[0].content, "x");
  EXPECT_EQ(begins, ends);
}

TEST_F(QSDKCloudArchiveTest, TheServerAlignedClockKeepsMillisecondsAtTodaysEpoch) {
  // The time stamp passed in is the server's "now"; the archive's clock has to carry on from it
  // rather than from the system time.
  QSDKCloudArchive& a = start(-1, kEpoch);
  const int64_t now = a.DateNowTimeStampMillisecond();
  // Floats near this value are 131072 ms apart. The nearest one to kEpoch lies 62131 ms below it,
  // so a clock kept in single precision would already fail this lower bound.
  EXPECT_GE(now, kEpoch);
  EXPECT_LT(now, kEpoch + 2000) << "single precision would be off by up to a minute";
}

TEST_F(QSDKCloudArchiveTest, ADamagedCacheIsKeptAsideAndTheArchiveStartsEmpty) {
  engine::Preferences::instance().setString(
      std::string(QSDKCloudArchive::PLAYER_PREF_CLOUD_ARCHIVE_KEY_CACHE_PREFIX) + "_u1", "{half a docu");
  QGameSdk::LOG_MODE = true;
  // The capture has to exist before the start, because the cache is parsed, and the failure
  // logged, while the archive initialises.
  engine::LogCapture log;
  QSDKCloudArchive& a = start(-5);
  EXPECT_TRUE(a.ArchiveData.Items.empty());
  // The unreadable text is kept word for word under the same key plus ".corrupt", so an empty new
  // archive does not destroy the only copy.
  EXPECT_EQ(engine::Preferences::instance().getString(a.PlayerPrefKey() + ".corrupt"), "{half a docu");
  // The Chinese text says that parsing the archive into CloudArchiveData failed and a new one is
  // created. It is matched exactly, down to the double space and the full-width colon.
  EXPECT_TRUE(log.contains("[QSDKCloudArchive] 解析存档到 CloudArchiveData 失败，创建新档  error："));
}

// A server that keeps the last document uploaded and answers it to every fetch.
struct StoringServer {
  // The handlers and contents() share the stored document under the mutex, because requests are
  // answered while the test goes on.
  explicit StoringServer(sdktest::RouteServer& server) {
    server.on("GET", kGet, [this](const sdktest::SeenRequest&) {
      std::lock_guard<std::mutex> lock(mutex);
      nlohmann::ordered_json rsp{{"succeed", true},
                                 {"code", 0},
                                 {"codeMsg", ""},
                                 {"data", {{"archive", archive}, {"hasArchive", !archive.empty()}}}};
      return Reply{200, rsp.dump()};
    });
    server.on("POST", kSync, [this](const sdktest::SeenRequest& r) {
      std::lock_guard<std::mutex> lock(mutex);
      // The upload replaces the whole stored document; nothing is merged here. If another device's
      // key survives, the uploading archive must have merged it in beforehand.
      archive = nlohmann::ordered_json::parse(r.body)["archive"].get<std::string>();
      return Reply{200, R"({"succeed":true,"code":0,"codeMsg":"","data":null})"};
    });
  }
  // Returns a map, so comparisons do not depend on the order of items in the document. An empty
  // archive means nothing was uploaded yet and is not parsed.
  std::map<std::string, std::string> contents() {
    std::lock_guard<std::mutex> lock(mutex);
    std::map<std::string, std::string> out;
    if (archive.empty()) return out;
    for (const auto& item : QJson::FromJson<CloudArchiveData>(archive).Items) out[item.key] = item.content;
    return out;
  }
  std::mutex mutex;
  std::string archive;
};

TEST_F(QSDKCloudArchiveTest, ProgressThatNeverReachedTheCloudGoesUpAtTheNextStartOnceTheFetchReconciled) {
  struct Case {
    const char* name;
    Reply firstRunUpload;  // how the uploads of the first run end
    bool uploadInFirstRun;
  };
  const std::vector<Case> cases = {
      {"closed before any upload", Reply{200, R"({"succeed":true})"}, false},
      {"every upload refused", Reply{200, R"({"succeed":false,"code":9,"codeMsg":"busy"})"}, true},
      {"an empty 200 answer", Reply{200, ""}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A user per case gives each case its own cache, so changes left over from one cannot be
    // uploaded by the next.
    const std::string user = std::string("restart-") + c.name;
    server.on("GET", kGet, Reply{200, R"({"succeed":true,"data":{"archive":"","hasArchive":false}})"});
    server.on("POST", kSync, c.firstRunUpload);
    begins = ends = failedEnds = 0;
    QSDKCloudArchive& first = start(1, nowMs(), 1000.0f, user);
    first.SetData("coins", 7, "120");
    if (c.uploadInFirstRun) {
      first.UploadSync();
      ASSERT_TRUE(pump([&] { return ends == 1; }));
      EXPECT_EQ(failedEnds, 1) << "the end says it failed";
    }
    // In the case without an upload this is the only wait for the first fetch. Closing earlier
    // would test a write that was still queued rather than one applied and waiting for upload.
    ASSERT_TRUE(pump([&] { return first.Status() == ComparisonStatus::Success && first.Modified(); }));
    EXPECT_EQ(first.ChangedKeys(), (std::vector<std::string>{"coins"}));
    engine::destroy(first.gameObject());
    engine.frame(0.0f);

    // The next start: a newer cloud document from another device, and a server that takes uploads.
    CloudArchiveData other;
    // A minute ahead of the local clock, so the cloud document is newer than anything the first
    // run cached. The unsent key must survive even though the cloud copy wins as a whole.
    other.WriteTime = nowMs() + 60000;
    other.Items.push_back({"level", 3, "12"});
    server.on("GET", kGet,
              Reply{200, nlohmann::ordered_json{{"succeed", true},
                                                {"data", {{"archive", QJson::ToJson(other)}, {"hasArchive", true}}}}
                             .dump()});
    const int syncsBefore = server.hits(kSync);
    server.on("POST", kSync, Reply{200, R"({"succeed":true,"code":0,"codeMsg":"","data":null})"});
    begins = ends = failedEnds = 0;
    // Automatic checks are 1000 seconds apart, so the upload awaited next can only come from the
    // start itself, not from the timer.
    QSDKCloudArchive& second = start(other.WriteTime, nowMs(), 1000.0f, user);
    ASSERT_TRUE(pump([&] { return ends == 1; })) << "no write needed: the start uploads what was left";
    EXPECT_EQ(failedEnds, 0);
    ASSERT_EQ(server.hits(kSync), syncsBefore + 1);
    // The last request is the one from the second start; earlier ones belong to the first run or
    // to previous cases.
    const auto sent = QJson::FromJson<CloudArchiveData>(
        nlohmann::ordered_json::parse(server.requests(kSync).back().body)["archive"].get<std::string>());
    ASSERT_NE(sent.Find("coins"), nullptr);
    EXPECT_EQ(sent.Find("coins")->content, "120");
    ASSERT_NE(sent.Find("level"), nullptr) << "the other device's key stays";
    EXPECT_TRUE(second.ChangedKeys().empty());
    EXPECT_FALSE(second.Modified());
    engine::destroy(second.gameObject());
    engine.frame(0.0f);

    // Uploaded: a third start has nothing to send.
    begins = ends = 0;
    // Two minutes ahead is newer than both the cached document and the one the server still
    // answers, so the third start cannot pass merely because its cache counts as current.
    QSDKCloudArchive& third = start(nowMs() + 120000, nowMs(), 1000.0f, user);
    pump([] { return false; }, 0.1);
    EXPECT_EQ(begins, 0);
    engine::destroy(third.gameObject());
    engine.frame(0.0f);
  }
}

TEST_F(QSDKCloudArchiveTest, TwoDevicesUploadingDifferentKeysKeepBoth) {
  StoringServer cloud(server);
  CloudArchiveData initial;
  initial.WriteTime = kEpoch;
  initial.Items.push_back({"coins", 1, "5"});
  // Set directly, without the mutex, because no archive has been started yet and so no request can
  // be reading it.
  cloud.archive = QJson::ToJson(initial);
  // Device B starts and reads the cloud before A writes.
  QSDKCloudArchive& b = start(kEpoch, nowMs(), 1000.0f, "device-b");
  // The answer is not wanted, hence the null callbacks. The wait that follows makes sure B holds
  // the old coins before A writes, which is what makes B's copy stale.
  b.GetKeys(nullptr, nullptr);
  ASSERT_TRUE(pump([&] { return b.CloudFetched(); }));
  EXPECT_EQ(read(b, "coins"), "5@1");
  // Device A raises the coins and uploads.
  QSDKCloudArchive& a = start(kEpoch, nowMs(), 1000.0f, "device-a");
  a.SetData("coins", 2, "500");
  a.UploadSync();
  ASSERT_TRUE(pump([&] { return ends == 1; }));
  EXPECT_EQ(cloud.contents(), (std::map<std::string, std::string>{{"coins", "500"}}));
  // Device B saves its level: its stale coins do not overwrite A's.
  b.SetData("level", 1, "12");
  b.UploadSync();
  // The counters are shared by both archives, so ends runs 1, 2, 3 through the uploads of A, B and
  // A again.
  ASSERT_TRUE(pump([&] { return ends == 2; }));
  EXPECT_EQ(cloud.contents(), (std::map<std::string, std::string>{{"coins", "500"}, {"level", "12"}}));
  // B never asked for this value: its upload fetched the cloud document, took over the newer coins
  // at version 2 and then sent them together with its level.
  EXPECT_EQ(read(b, "coins"), "500@2") << "B now holds A's coins";
  // A's next upload keeps B's level.
  a.SetData("coins", 3, "600");
  a.UploadSync();
  ASSERT_TRUE(pump([&] { return ends == 3; }));
  EXPECT_EQ(cloud.contents(), (std::map<std::string, std::string>{{"coins", "600"}, {"level", "12"}}));
  EXPECT_EQ(failedEnds, 0);
  EXPECT_EQ(begins, ends);
}

TEST_F(QSDKCloudArchiveTest, BadAnswersBackOffDoublingToTheCapAndAreLoggedOncePerChange) {
  server.on("GET", kGet, Reply{200, R"({"succeed":true,"data":{"archive":"","hasArchive":false}})"});
  // Status 200 with an empty body counts as a failed upload: success has to be stated in the
  // answer, not implied by the status.
  server.on("POST", kSync, Reply{200, ""});
  engine::LogCapture log;
  QSDKCloudArchive& a = start(1, nowMs(), 1.0f);
  a.MaxUploadDelay = 4.0f;
  a.SetData("k", 1, "x");
  // Network answers arrive in frames that advance no game time.
  auto settle = [&](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine.frame(0.0f);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  };
  ASSERT_TRUE(settle([&] { return a.Status() == ComparisonStatus::Success && a.Modified(); }));
  const double start = engine::Time::time();  // the archive's clock started here, give or take a frame
  std::vector<double> uploads;                // game seconds since then, to a tenth
  auto advanceUntil = [&](double until) {
    // The small tolerance stops the loop at the target even if the summed steps of 0.05 end a hair
    // below it; otherwise an extra frame would run.
    while (engine::Time::time() - start < until - 1e-6) {
      const int before = server.hits(kSync);
      engine.frame(0.05f);
      // An upload started in this frame has to finish before time moves on, so the next wait is
      // counted from the same game time on each run.
      settle([&] { return begins == ends; });
      if (server.hits(kSync) > before) uploads.push_back(std::round((engine::Time::time() - start) * 10) / 10);
    }
  };
  // The first check comes after 1 second. The failures then add waits of 1, 2, 4 and 4, giving
  // uploads at 1, 2, 4, 8 and 12. Stopping at 13 lies between the fifth try and the one due at 16.
  advanceUntil(13.0);
  EXPECT_EQ(uploads, (std::vector<double>{1, 2, 4, 8, 12})) << "waits of 1, 2, 4, then the cap of 4";
  EXPECT_EQ(failedEnds, 5);
  size_t warnings = 0;
  for (const auto& line : log.lines()) warnings += line.text.find("upload failed") != std::string::npos ? 1 : 0;
  EXPECT_EQ(warnings, 1u) << "one line for the change to failing, not one per try";
  server.on("POST", kSync, Reply{200, R"({"succeed":true,"code":0,"codeMsg":"","data":{}})"});
  advanceUntil(20.0);
  // The wait already running is not cut short when the server recovers, so the successful try
  // comes at 12 + 4 = 16. It is also the last up to 20, since nothing is left to send.
  EXPECT_EQ(uploads.back(), 16);
  EXPECT_EQ(failedEnds, 5);
  EXPECT_TRUE(log.contains("upload succeeded again after 5 failed"));
  EXPECT_FALSE(a.Modified());
  // A success puts the delay back from the cap of 4 to the configured 1 second.
  EXPECT_FLOAT_EQ(a.NextUploadDelay(), 1.0f);
  EXPECT_EQ(begins, ends);
}

// ---------------------------------------------------------------- local simulation

TEST_F(QSDKCloudArchiveTest, TheFacadeKeepsLocalArchivesInThePreferencesStore) {
  QGameSdk& sdk = QGameSdk::Instance();  // channel Test: no cloud saves
  ASSERT_TRUE(LocalHostCloudArchiveServer::HasInstance());
  // The two versions differ by 1 in a 13-digit number, so they stay distinct only if versions are
  // stored as exact 64-bit integers.
  sdk.CloudArchive_SetData("slot", kEpoch, "v1");
  sdk.CloudArchive_SetData("slot", kEpoch + 1, "v2");
  sdk.CloudArchive_SetData("other", 3, "o");
  std::vector<std::string> got;
  sdk.CloudArchive_GetData(
      "slot", [&](const CloudArchiveGetDateResult& r) { got.push_back(r.Content + std::to_string(r.Version)); },
      nullptr);
  sdk.CloudArchive_GetData(
      "none", [&](const CloudArchiveGetDateResult& r) { got.push_back(r.Key + std::to_string(r.Version)); }, nullptr);
  std::vector<ArchiveKeyInfo> keys;
  sdk.CloudArchive_GetKeys([&](const CloudArchiveGetKeysResult& r) { keys = r.KeyVersion; }, nullptr);
  // No frame is pumped before these checks, so the simulation has to answer inside each call. It
  // reports an unknown key with version 0, where the cloud archive uses -1.
  EXPECT_EQ(got, (std::vector<std::string>{"v2" + std::to_string(kEpoch + 1), "none0"}));
  // The keys come back in alphabetical order, although "slot" was written first.
  EXPECT_EQ(keys, (std::vector<ArchiveKeyInfo>{{"other", 3}, {"slot", kEpoch + 1}}));
  // Another run reads what this one stored.
  engine::Preferences::close();
  LocalHostCloudArchiveServer::Instance().StartServer(30);
  got.clear();
  sdk.CloudArchive_GetData(
      "slot", [&](const CloudArchiveGetDateResult& r) { got.push_back(r.Content); }, nullptr);
  EXPECT_EQ(got, (std::vector<std::string>{"v2"}));
}

TEST_F(QSDKCloudArchiveTest, ADamagedLocalArchiveIsKeptAsideAndTheSimulationStartsEmpty) {
  const std::string key = LocalHostCloudArchiveServer::KEY_LOCAL_HOST_CLOUD_ARCHIVE_SERVER_PLAYER_PREFS_KEY;
  // Three kinds of damage: valid JSON of the wrong shape, an entry whose version has the wrong
  // type, and text that is no JSON at all.
  for (const char* damaged : {"[1,2]", "{\"a\":{\"Version\":\"x\"}}", "not json"}) {
    SCOPED_TRACE(damaged);
    engine::Preferences::instance().setString(key, damaged);
    engine::LogCapture log;
    // Hides the fixture's route server inside the loop. Each pass gets the same simulation, which
    // still holds "k" from the pass before, so the empty check below also proves that StartServer
    // drops old data.
    LocalHostCloudArchiveServer& server = LocalHostCloudArchiveServer::Instance();
    server.StartServer(0);
    EXPECT_TRUE(server.Cloud.Data.empty());
    // A sync time of 0 is not taken literally: the simulation falls back to 5 seconds.
    EXPECT_FLOAT_EQ(server.AutoSyncTime, 5.0f);
    EXPECT_EQ(engine::Preferences::instance().getString(key + ".corrupt"), damaged);
    EXPECT_TRUE(log.contains("cannot be read"));
    server.SetData("k", 1, "fresh");
    EXPECT_EQ(engine::Preferences::instance().getString(key + ".corrupt"), damaged) << "the aside copy stays";
  }
}

}  // namespace
