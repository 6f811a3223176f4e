// The platform archive client against a local server: the envelope's exact paths, bodies and
// outcomes, reads (pending writes first), batches and the sync timing on a controlled clock, and a
// full login → write → read → sync run with no secret in any log line.

#include "sdk/services/qgp_cloud_archive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "route_server.h"
#include "sdk/qgame_sdk.h"
#include "sdk/services/q_json.h"
#include "sdk/services/qgp_api_development.h"
#include "sdk/services/sdk_endpoints.h"
#include "sdk/services/sdk_preference.h"
#include "sdk/services/toast_gui.h"
#include "sdk_test_support.h"

using namespace QGame;
using sdktest::Reply;

namespace {

// The double slash is part of the address: the service part ends in a slash and the route keeps
// its leading one. The server is asked for these exact paths, so tidying them here would leave the
// requests without a handler.
constexpr const char* kAllKeys = "/qgp_archive//user/archive/req_allkey";
constexpr const char* kRead = "/qgp_archive//user/archive/req_64k";
constexpr const char* kSave = "/qgp_archive//user/archive/save_64k_work";

// Points both the platform and the development address at one local server. Most of the tests need
// no login, because the archive client is handed its user id and token directly.
class QGPCloudArchiveTest : public sdktest::SdkTest {
 protected:
  QGPCloudArchiveTest() {
    SdkEndpoints e;
    e.PlatformApiBaseUrl = server.base();
    e.QgpDevelopmentBaseUrl = server.base();
    e.QgpDevelopmentPassword = "pw-SECRET-9";
    SdkEndpoints::Set(e);
    QGameSdk::Instance();
  }

  // Returns a client that is ready to send, logged in as user 42, with its callbacks wired to the
  // fixture's counters. A test that wants the state before login calls CreateInstance alone.
  QGPCloudArchive& running() {
    QGPCloudArchive& a = QGPCloudArchive::CreateInstance();
    a.Initialize(
        42, "tok-SECRET-1", [this] { ++begins; },
        [this](bool ok) {
          // Counts each finished batch, whatever its result; `failedEnds` is the share of them
          // that failed.
          ++ends;
          if (!ok) ++failedEnds;
        });
    return a;
  }

  // Runs frames that advance no time until `done` holds.
  bool settle(const std::function<bool()>& done, double seconds = 5.0) {
    // The deadline uses the real clock, while the frames below pass zero seconds to the client.
    // Waiting for the network therefore does not move the client's sync timer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // Answers are handled during frames, so the loop has to keep running them. Any positive time
      // here could make a timed sync fall due in the middle of a test.
      engine.frame(0.0f);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
  }

  // Takes the part of the body that differs between requests. The ordered type keeps the keys as
  // they were sent, so a dump can be compared as text.
  static nlohmann::ordered_json data(const sdktest::SeenRequest& r) {
    return nlohmann::ordered_json::parse(r.body)["data"];
  }

  sdktest::RouteServer server;
  // Batches started, ended and ended in failure. After things settle `begins` and `ends` must
  // agree, or a batch was started that did not report its end.
  int begins = 0, ends = 0, failedEnds = 0;
};

struct EnvelopeCase {
  const char* name;
  Reply reply;
  bool closedPort;
  bool ok;
  // Only the start is compared, because a transport error goes on with a message that the test
  // does not fix.
  std::string textStart;
};

TEST_F(QGPCloudArchiveTest, TheEnvelopePostsToTheDoubleSlashPathAndSortsEveryAnswer) {
  const std::vector<EnvelopeCase> cases = {
      {"ok", {200, R"({"ret":"ok","data":{}})"}, false, true, R"({"ret":"ok")"},
      {"refused", {200, R"({"ret":"err","msg":"no"})"}, false, false, R"({"ret":"err")"},
      {"ret not a text", {200, R"({"ret":1})"}, false, false, R"({"ret":1})"},
      {"no ret", {200, R"({"data":{}})"}, false, false, R"({"data")"},
      {"garbled", {200, "<html>oops"}, false, false, "<html>"},
      {"an array", {200, "[1,2]"}, false, false, "[1,2]"},
      {"no content", {204, ""}, false, false, "httpStatusError:204"},
      {"not found", {404, "nope"}, false, false, "ajaxError "},
      {"nobody listens", {}, true, false, "ajaxError "},
  };
  // One client serves the whole table, so a refused or garbled answer must not disturb the calls
  // after it.
  QGPCloudArchive& a = running();
  for (const EnvelopeCase& c : cases) {
    SCOPED_TRACE(c.name);
    server.on("POST", "/qgp_archive//user/t", c.reply);
    SdkEndpoints e = SdkEndpoints::Current();
    // The address is set anew in each round, which also shows that the client looks it up at the
    // time of the call and not once at Initialize.
    e.PlatformApiBaseUrl = c.closedPort ? sdktest::closedPortUrl("") : server.base();
    SdkEndpoints::Set(e);
    int calls = 0;
    bool ok = false;
    std::string text;
    a.Api("/user/t", {{"k", 1}}, [&](bool o, const std::string& t) {
      ++calls;
      ok = o;
      text = t;
    });
    ASSERT_TRUE(settle([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ok, c.ok);
    // rfind with position 0 matches at the very start or not at all, so this is a prefix test. A
    // refused or garbled answer is handed over with its own text.
    EXPECT_EQ(text.rfind(c.textStart, 0), 0u) << text;
  }
  const auto sent = server.requests("/qgp_archive//user/t");
  ASSERT_FALSE(sent.empty());
  // The user id and token wrap the caller's data, which goes in unchanged under "data". The first
  // request belongs to the first row, whose data is {"k":1}.
  EXPECT_EQ(sent[0].body, R"({"user_id":42,"user_token":"tok-SECRET-1","data":{"k":1}})");
}

TEST_F(QGPCloudArchiveTest, BeforeInitializeNothingIsSentAndTheUserIsToldToLogIn) {
  // Creates the client without Initialize, so it has no user.
  QGPCloudArchive& a = QGPCloudArchive::CreateInstance();
  std::vector<std::string> out;
  a.Api("/user/t", {}, [&](bool ok, const std::string& t) { out.push_back((ok ? "ok:" : "fail:") + t); });
  a.GetArchiveKeys(nullptr, [&](const std::string& t) { out.push_back("keys:" + t); });
  a.GetArchiveData("k", nullptr, [&](const std::string& t) { out.push_back("data:" + t); });
  a.SetArchiveData("k", 1, "x");
  a.UploadSyncArchive();
  // Compared before any frame has run, so the three failures were reported inside the calls, in
  // the order they were made.
  EXPECT_EQ(out, (std::vector<std::string>{"fail:userUnLogin", "keys:userUnLogin", "data:userUnLogin"}));
  // A write before login is discarded and not queued. Were it kept, it could later be uploaded for
  // whichever user logs in.
  EXPECT_TRUE(a.Modifies.empty());
  EXPECT_TRUE(ToastGUI::HasInstance());
  EXPECT_EQ(ToastGUI::Instance().TxtContent, "unlogin,retry after login");
  EXPECT_FLOAT_EQ(ToastGUI::Instance().Duration, 1.5f);
  // Ten seconds is well past the five after which a running client makes its first sync, so a
  // timer that ignored the missing login would send something now.
  engine.frame(10.0f);
  settle([] { return false; }, 0.05);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(QGPCloudArchiveTest, ReadsAnswerPendingWritesFirstAndReadTheServersShapes) {
  QGPCloudArchive& a = running();
  // The server writes an empty key list as an object, {}, and not as an array. It has to be read
  // as no keys, not as a failure.
  server.on("POST", kAllKeys, Reply{200, R"({"ret":"ok","data":{"keys":{},"count":0}})"});
  // Starts with an entry in the list, so that finding it empty afterwards proves the callback
  // assigned it.
  std::vector<ArchiveKeyInfo> keys{{"x", 1}};
  int got = 0;
  a.GetArchiveKeys([&](const std::vector<ArchiveKeyInfo>& k) { keys = k, ++got; }, nullptr);
  ASSERT_TRUE(settle([&] { return got == 1; }));
  EXPECT_TRUE(keys.empty()) << "an empty key object is an empty list";

  server.on(
      "POST", kAllKeys,
      Reply{200,
            R"({"ret":"ok","data":{"keys":[{"key":"a","version":1711634707123},{"key":"b","version":2}],"count":2}})"});
  // Two writes not yet uploaded: one for a key the server knows with an older version, one for a
  // key it has not seen. The version of "a" needs 64 bits.
  a.SetArchiveData("b", 9, "new b");
  a.SetArchiveData("c", 3, "c");
  a.GetArchiveKeys([&](const std::vector<ArchiveKeyInfo>& k) { keys = k, ++got; }, nullptr);
  ASSERT_TRUE(settle([&] { return got == 2; }));
  // The server's list with the pending writes laid over it: "a" is untouched, "b" goes from 2 to 9
  // in its place, and "c" is added at the end.
  EXPECT_EQ(keys, (std::vector<ArchiveKeyInfo>{{"a", 1711634707123}, {"b", 9}, {"c", 3}}));

  // Picks the shape of the answer by the key asked for: no archive stored, a version of the wrong
  // type, and a normal one.
  server.on("POST", kRead, [](const sdktest::SeenRequest& r) {
    const std::string key = nlohmann::ordered_json::parse(r.body)["data"]["key"];
    // Version 0 and an empty key mean that nothing is stored. The content is filled on purpose:
    // the client must report the requested key with empty content, "none/0/", and not pass this
    // text on.
    if (key == "none") return Reply{200, R"({"ret":"ok","data":{"version":0,"key":"","content":"stale"}})"};
    if (key == "bad") return Reply{200, R"({"ret":"ok","data":{"version":"x"}})"};
    return Reply{200, R"({"ret":"ok","data":{"version":5,"key":"a","content":"hello"}})"};
  });
  std::vector<std::string> reads;
  auto note = [&](const CloudArchiveGetDateResult& r) {
    reads.push_back(r.Key + "/" + std::to_string(r.Version) + "/" + r.Content);
  };
  a.GetArchiveData("b", note, nullptr);  // pending: answered at once
  // No frame has run since the call, so the pending write was answered on the spot. That is also
  // why the read route counts 3 hits at the end for four reads.
  EXPECT_EQ(reads, (std::vector<std::string>{"b/9/new b"}));
  a.GetArchiveData("a", note, nullptr);
  ASSERT_TRUE(settle([&] { return reads.size() == 2; }));
  a.GetArchiveData("none", note, nullptr);
  ASSERT_TRUE(settle([&] { return reads.size() == 3; }));
  std::string failed;
  a.GetArchiveData("bad", note, [&](const std::string& t) { failed = t; });
  ASSERT_TRUE(settle([&] { return !failed.empty(); }));
  EXPECT_EQ(reads, (std::vector<std::string>{"b/9/new b", "a/5/hello", "none/0/"}));
  EXPECT_EQ(server.hits(kRead), 3);
  EXPECT_EQ(server.requests(kAllKeys)[0].body, R"({"user_id":42,"user_token":"tok-SECRET-1","data":{}})");
  EXPECT_EQ(server.requests(kRead)[0].body, R"({"user_id":42,"user_token":"tok-SECRET-1","data":{"key":"a"}})");
}

TEST_F(QGPCloudArchiveTest, ABatchSendsItsEntriesInOrderTheLastOneMarkedEnd) {
  server.on("POST", kSave, Reply{200, R"({"ret":"ok"})"});
  QGPCloudArchive& a = running();
  // A batch with a single entry is first and last at once, so its one request already carries the
  // end mark.
  a.SetArchiveData("one", 1, "1");
  a.UploadSyncArchive();
  ASSERT_TRUE(settle([&] { return ends == 1; }));
  a.SetArchiveData("k1", 1, "a");
  a.SetArchiveData("k2", 2, "b");
  a.SetArchiveData("k1", 3, "c");  // updates its entry in place
  a.SetArchiveData("k3", 4, "d");
  a.UploadSyncArchive();
  ASSERT_TRUE(settle([&] { return ends == 2; }));
  const auto sent = server.requests(kSave);
  ASSERT_EQ(sent.size(), 4u);
  // The work id cannot be predicted, so it is copied from the request into the expected text.
  // Everything else, including the order of the keys, is fixed.
  EXPECT_EQ(data(sent[0]).dump(), R"({"key":"one","version":1,"content":"1","work":"end","work_id":)" +
                                      data(sent[0])["work_id"].dump() + "}");
  std::vector<std::string> shape;
  // Starts at 1 to skip the first batch, which had one request.
  for (size_t i = 1; i < 4; ++i)
    shape.push_back(data(sent[i])["key"].get<std::string>() + ":" + data(sent[i])["work"].get<std::string>());
  EXPECT_EQ(shape, (std::vector<std::string>{"k1:do", "k2:do", "k3:end"}));
  // The rewritten "k1" kept its place at the front and took over version 3, so four writes gave
  // three requests.
  EXPECT_EQ(data(sent[1])["version"], 3);
  // The entries of a batch are tied together by one work id, and a new batch gets a new one. With
  // a shared id the server could not tell where one batch stops.
  EXPECT_EQ(data(sent[1])["work_id"], data(sent[3])["work_id"]);
  EXPECT_NE(data(sent[0])["work_id"], data(sent[1])["work_id"]);
  EXPECT_TRUE(a.Modifies.empty());
  EXPECT_EQ(begins, 2);
}

TEST_F(QGPCloudArchiveTest, AWriteDuringASlowBatchIsSentAgainAndARefusedBatchKeepsItsEntries) {
  // The last argument makes the server hold its answer until release(), which keeps the batch open
  // for as long as the test needs.
  server.on("POST", kSave, Reply{200, R"({"ret":"ok"})", "application/json", true});
  QGPCloudArchive& a = running();
  a.SetArchiveData("k", 1, "first");
  a.SetArchiveData("other", 1, "o");
  a.UploadSyncArchive();
  ASSERT_TRUE(settle([&] { return server.holding() == 1; }));
  a.SetArchiveData("k", 2, "second");
  // The route is changed before the release, so the second entry of the batch is answered at once
  // and not held as well.
  server.on("POST", kSave, Reply{200, R"({"ret":"ok"})"});
  server.release();
  ASSERT_TRUE(settle([&] { return ends == 1; }));
  // An accepted entry is removed only if it still is what was sent. "other" is gone, while "k" was
  // rewritten from version 1 to 2 on the way and has to stay for the next batch.
  ASSERT_EQ(a.Modifies.size(), 1u);
  EXPECT_EQ(a.Modifies[0], (QGPArchiveKeyData{"k", 2, "second"}));

  // A sync that falls due while a slow batch is on its way lets it finish, then sends the rest.
  server.on("POST", kSave, Reply{200, R"({"ret":"ok"})", "application/json", true});
  a.UploadSyncArchive();
  ASSERT_TRUE(settle([&] { return server.holding() == 1; }));
  a.SetArchiveData("late", 1, "l");
  // This call comes while a batch is open, so it starts nothing yet. The request is remembered and
  // served by a follow-up batch once the open one ends.
  a.UploadSyncArchive();
  EXPECT_EQ(begins, 2) << "the batch on its way is not replaced";
  server.on("POST", kSave, Reply{200, R"({"ret":"ok"})"});
  server.release();
  // The count goes from 1 to 3 with no further upload call: the held batch ends, then the
  // follow-up that carries "late".
  ASSERT_TRUE(settle([&] { return ends == 3; }));
  EXPECT_EQ(begins, 3);
  EXPECT_TRUE(a.Modifies.empty());
  EXPECT_EQ(data(server.requests(kSave).back())["key"], "late");

  a.SetArchiveData("k", 3, "third");
  server.on("POST", kSave, Reply{200, R"({"ret":"err"})"});
  a.UploadSyncArchive();
  ASSERT_TRUE(settle([&] { return ends == 4; }));
  EXPECT_EQ(a.Modifies.size(), 1u) << "refused: kept for the retry";
  EXPECT_EQ(failedEnds, 1) << "the end tells the failure";
  EXPECT_FALSE(a.SyncInFlight());
  server.on("POST", kSave, Reply{200, R"({"ret":"ok"})"});
  // The refusal left the entry in place, so a plain second call sends it again without a new
  // write.
  a.UploadSyncArchive();
  ASSERT_TRUE(settle([&] { return ends == 5; }));
  EXPECT_TRUE(a.Modifies.empty());
  const auto sent = server.requests(kSave);
  ASSERT_GE(sent.size(), 4u);
  EXPECT_EQ(data(sent.back())["content"], "third");
  EXPECT_EQ(begins, ends);
}

TEST_F(QGPCloudArchiveTest, SyncsComeFiveSecondsAfterStartThenEveryTwentyAndSoonAfterAFailure) {
  server.on("POST", kSave, Reply{200, R"({"ret":"ok"})"});
  QGPCloudArchive& a = running();
  float now = 0;
  std::vector<float> batches;
  // Moves the client's clock in half-second frames and notes when a batch went out. The wait
  // inside passes no time, so a slow answer does not shift the schedule.
  auto advanceUntil = [&](float until) {
    while (now < until) {
      const size_t before = server.requests(kSave).size();
      engine.frame(0.5f);
      now += 0.5f;
      if (a.SyncInFlight()) {
        settle([&] { return !a.SyncInFlight(); });
        // A batch counts only if a request reached the server; an empty sync would leave the
        // number unchanged.
        if (server.requests(kSave).size() > before) batches.push_back(now);
      }
    }
  };
  a.SetArchiveData("k", 1, "a");
  advanceUntil(6.0f);
  a.SetArchiveData("k", 2, "b");
  advanceUntil(27.0f);
  server.on("POST", kSave, Reply{200, R"({"ret":"err"})"});
  a.SetArchiveData("k", 3, "c");
  advanceUntil(48.0f);
  server.on("POST", kSave, Reply{200, R"({"ret":"ok"})"});
  advanceUntil(60.0f);
  // The timer fires on the first frame past its limit: 5 s gives 5.5, then 20 s after that gives
  // 26.0 and 46.5. That last one is refused, so the retry waits 3 s, to 49.5, and goes out at
  // 50.0. Half seconds are exact in a float, so plain equality works.
  EXPECT_EQ(batches, (std::vector<float>{5.5f, 26.0f, 46.5f, 50.0f}));
  EXPECT_TRUE(a.Modifies.empty());
  EXPECT_EQ(begins, 4);
  EXPECT_EQ(ends, 4);
  EXPECT_EQ(failedEnds, 1);
}

TEST_F(QGPCloudArchiveTest, BatchesFailingInARowBackOffDoublingAndAreLoggedOncePerChange) {
  server.on("POST", kSave, Reply{200, ""});  // an empty answer, every time
  engine::LogCapture log;
  QGPCloudArchive& a = running();
  float now = 0;
  std::vector<float> batches;
  auto advanceUntil = [&](float until) {
    while (now < until) {
      const size_t before = server.requests(kSave).size();
      engine.frame(0.5f);
      now += 0.5f;
      if (a.SyncInFlight()) {
        settle([&] { return !a.SyncInFlight(); });
        if (server.requests(kSave).size() > before) batches.push_back(now);
      }
    }
  };
  a.SetArchiveData("k", 1, "a");
  // The fifth try falls at 52.5. Any wait of 20 s or more after it ends beyond 60, so exactly five
  // failures are seen.
  advanceUntil(60.0f);
  // Waits of 3, 6, 12, 24 s after the failures (each try lands on the first half second past it).
  EXPECT_EQ(batches, (std::vector<float>{5.5f, 9.0f, 15.5f, 28.0f, 52.5f}));
  EXPECT_EQ(a.FailedSyncs(), 5);
  EXPECT_EQ(failedEnds, 5);
  size_t warnings = 0;
  for (const auto& line : log.lines()) warnings += line.text.find("failed; retrying") != std::string::npos ? 1 : 0;
  // Five batches failed but the warning appears once: it is written when syncing starts to fail
  // and not on each try.
  EXPECT_EQ(warnings, 1u);
  EXPECT_EQ(log.count(engine::LogLevel::Error), 1u) << "the unreadable answer is told once";
  server.on("POST", kSave, Reply{200, R"({"ret":"ok"})"});
  // A direct call does not sit out the back-off. The wait below advances no time, so the batch
  // could not end if it depended on the timer.
  a.UploadSyncArchive();
  ASSERT_TRUE(settle([&] { return ends == 6; }));
  EXPECT_EQ(failedEnds, 5);
  // One success clears the row of failures, so the next failure would start again from the short
  // wait.
  EXPECT_EQ(a.FailedSyncs(), 0);
  EXPECT_TRUE(log.contains("[QGPCloudArchive] upload batches succeed again after 5 failed"));
  EXPECT_TRUE(a.Modifies.empty());
  EXPECT_EQ(begins, ends);
}

TEST_F(QGPCloudArchiveTest, LoginWriteReadAndSyncLeaveNoTokenOrPasswordInAnyLogLine) {
  SdkPreference pref;
  pref.QGPApi_UserName = "tester";
  SdkPreference::SetGlobal(&pref);
  QGameSdk::LOG_MODE = true;  // every debug line is written too
  server.on("POST", "/qgp/qgp_user/login/platform_login",
            Reply{200, R"({"ret":"ok","data":{"open_id":"o","user":{"user_id":42,"name":"t","token":"tok-SECRET-1"},)"
                       R"("account_id":7,"account_info":{}}})"});
  // Guards `stored`, which the save and read handlers both use while the test runs frames on its
  // own thread.
  std::mutex mutex;
  std::map<std::string, std::pair<int64_t, std::string>> stored;
  // Stores what was sent, so the read further down returns real data and the test covers the full
  // way there and back.
  server.on("POST", kSave, [&](const sdktest::SeenRequest& r) {
    auto d = nlohmann::ordered_json::parse(r.body)["data"];
    std::lock_guard<std::mutex> lock(mutex);
    stored[d["key"]] = {d["version"].get<int64_t>(), d["content"].get<std::string>()};
    // Answers carry secrets in shapes no call site masks: JSON in a JSON string, a signed URL, a header.
    return Reply{200,
                 R"({"ret":"ok","token":"tok-SECRET-3","data":"{\"session\":\"{\\\"jwt\\\":\\\"tok-SECRET-4\\\"}\"}",)"
                 R"("next":"https://h.example/p?debug&access_token=tok-SECRET-5#sig=tok-SECRET-6",)"
                 R"("headers":[["Authorization","Bearer tok-SECRET-7"]]})"};
  });
  server.on("POST", kRead, [&](const sdktest::SeenRequest& r) {
    const std::string key = nlohmann::ordered_json::parse(r.body)["data"]["key"];
    std::lock_guard<std::mutex> lock(mutex);
    nlohmann::ordered_json d{{"version", stored[key].first}, {"key", key}, {"content", stored[key].second}};
    return Reply{200, nlohmann::ordered_json{{"ret", "ok"}, {"data", d}}.dump()};
  });
  engine::LogCapture log;
  QGPApiDevelopment& api = QGPApiDevelopment::Instance();
  bool loggedIn = false;
  api.QGPLogin([&] { loggedIn = true; }, nullptr);
  ASSERT_TRUE(settle([&] { return loggedIn; }));
  QGPCloudArchive& a = QGPCloudArchive::CreateInstance();
  // Takes the id and token that the login has just left in the development client, joining the two
  // services as one session.
  a.Initialize(
      api.user_id, api.user_token, [&] { ++begins; }, [&](bool) { ++ends; });
  a.SetArchiveData("progress", 1711634707123, R"({"level":12})");
  // Here the secret is in the player's own content, which the log must mask too, while the upload
  // itself is not meant to be altered.
  a.SetArchiveData("login", 1711634707124, "user=t&password=tok-SECRET-8");
  a.UploadSyncArchive();
  ASSERT_TRUE(settle([&] { return ends == 1; }));
  std::string content;
  int64_t version = 0;
  // The batch was accepted, so the entry is no longer pending and this read has to ask the server.
  a.GetArchiveData(
      "progress", [&](const CloudArchiveGetDateResult& r) { content = r.Content, version = r.Version; }, nullptr);
  ASSERT_TRUE(settle([&] { return !content.empty(); }));
  EXPECT_EQ(content, R"({"level":12})");
  EXPECT_EQ(version, 1711634707123);
  EXPECT_TRUE(log.contains("[BaseSdk] HttpPost url:"));
  // Together with the search below this shows that request bodies were logged and masked. Without
  // it, a log with no bodies at all would pass.
  EXPECT_TRUE(log.contains("\"user_token\":\"***\"")) << "the token is there, masked";
  EXPECT_TRUE(log.contains("password=***"));
  for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
  // `pref` is a local of this test, so the global pointer to it is cleared before it goes out of
  // scope.
  SdkPreference::SetGlobal(nullptr);
}

}  // namespace
