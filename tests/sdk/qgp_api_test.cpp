// The platform server's development client against a local server: the login request and its
// outcomes, the lazy login of user calls, the user-call body and address, masked log lines; and the
// two bridge-answer registries.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "route_server.h"
#include "sdk/qgame_sdk.h"
#include "sdk/services/qgp_api_development.h"
#include "sdk/services/qgp_setting.h"
#include "sdk/services/sdk_endpoints.h"
#include "sdk/services/sdk_preference.h"
#include "sdk/services/session_invoker.h"
#include "sdk_test_support.h"

using namespace QGame;
using sdktest::Reply;

namespace {

// The path a login must reach below the server's base address. The client builds it from its own
// settings, so a wrong prefix there hits no route here and the login fails.
constexpr const char* kLoginPath = "/qgp/qgp_user/login/platform_login";
// Each fake credential contains the word SECRET, because the log checks search for that word. A
// new one without it would slip past them.
constexpr const char* kToken = "tok-SECRET-1";
constexpr const char* kPassword = "pw-SECRET-9";

// Builds an accepted login answer around kToken. The ids sit at different depths, user_id 42
// inside "user" and account_id 7 beside it, so a parser reading the wrong level fails the later
// checks for 42 and 7.
std::string loginOk() {
  return std::string(
             R"({"ret":"ok","data":{"open_id":"o1","user":{"last_login_time":1,"user_id":42,"name":"tester",)") +
         R"("token":")" + kToken + R"("},"account_id":7,"account_info":{}}})";
}

// Gives each test a named test user and endpoints that point at its own local server, set before
// the client is first used. Tests that need other conditions override the globals in their body.
class QGPApiTest : public sdktest::SdkTest {
 protected:
  QGPApiTest() {
    pref.QGPApi_UserName = "tester";
    SdkPreference::SetGlobal(&pref);
    SdkEndpoints e;
    e.QgpDevelopmentBaseUrl = server.base();
    e.QgpDevelopmentPassword = kPassword;
    SdkEndpoints::Set(e);
  }
  // The constructor gave out the address of `pref`. A destructor body runs before the members are
  // destroyed, so the global is cleared while the object still exists.
  ~QGPApiTest() override { SdkPreference::SetGlobal(nullptr); }

  // Every log line, checked for secrets.
  static void expectNoSecrets(const engine::LogCapture& log) {
    for (const auto& line : log.lines()) {
      EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
    }
  }

  SdkPreference pref;
  sdktest::RouteServer server;
};

TEST_F(QGPApiTest, LoginSendsTheTestUserAndKeepsTheTokenWithoutLoggingIt) {
  server.on("POST", kLoginPath, Reply{200, loginOk()});
  engine::LogCapture log;
  QGPApiDevelopment& api = QGPApiDevelopment::Instance();
  int ok = 0, failed = 0;
  api.QGPLogin([&] { ++ok; }, [&](const std::string&) { ++failed; });
  // Waiting on the sum lets either outcome end the wait, so a login that fails shows up in the two
  // counts below and not as a timeout.
  ASSERT_TRUE(pump([&] { return ok + failed > 0; }));
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(failed, 0);
  const auto sent = server.requests(kLoginPath);
  ASSERT_EQ(sent.size(), 1u);
  // The body is compared as text, so the order of the keys is checked along with their values.
  EXPECT_EQ(sent[0].body, std::string(R"({"channel_id":20,"data":{"plug":1,"info":{"username":"tester","password":")") +
                              kPassword + R"("}}})");
  EXPECT_EQ(api.user_token, kToken);
  EXPECT_EQ(api.user_id, 42);
  EXPECT_EQ(api.account_id, 7);
  EXPECT_TRUE(log.contains("[QGP API] 登录成功:"));
  expectNoSecrets(log);
}

// One row of the outcome table. `reply` is what the login route answers, and it plays no part when
// `closedPort` is set, because the request then goes to another address.
struct LoginCase {
  const char* name;
  Reply reply;
  bool closedPort;
  bool succeeds;
};

TEST_F(QGPApiTest, EveryLoginOutcomeButATokenIsAFailureAndAnswersOnce) {
  // The closed-port row has to stay last: it changes the endpoints and the loop does not set them
  // back, so a row after it would not reach the server either.
  const std::vector<LoginCase> cases = {
      {"ok with token", {200, loginOk()}, false, true},
      {"refused", {200, R"({"ret":"err","data":{}})"}, false, false},
      {"ok without token", {200, R"({"ret":"ok","data":{"user":{"user_id":3,"token":""}}})"}, false, false},
      {"ok, no data", {200, R"({"ret":"ok"})"}, false, false},
      {"garbled", {200, "<html>502"}, false, false},
      {"wrong types", {200, R"({"ret":"ok","data":{"user":{"user_id":"x"}}})"}, false, false},
      {"no content", {204, ""}, false, false},
      {"server error", {500, "boom"}, false, false},
      {"nobody listens", {}, true, false},
  };
  for (const LoginCase& c : cases) {
    SCOPED_TRACE(c.name);
    server.on("POST", kLoginPath, c.reply);
    if (c.closedPort) {
      SdkEndpoints e = SdkEndpoints::Current();
      e.QgpDevelopmentBaseUrl = sdktest::closedPortUrl("");
      SdkEndpoints::Set(e);
    }
    QGPApiDevelopment& api = QGPApiDevelopment::Instance();
    // The client is one shared instance, so the token from the first row would still be there in
    // the next ones and spoil the check at the end of the loop.
    api.user_token.clear();
    int ok = 0, failed = 0;
    api.QGPLogin([&] { ++ok; }, [&](const std::string&) { ++failed; });
    ASSERT_TRUE(pump([&] { return ok + failed > 0; }));
    pump([] { return false; }, 0.05);  // nothing more may come
    EXPECT_EQ(ok, c.succeeds ? 1 : 0);
    EXPECT_EQ(failed, c.succeeds ? 0 : 1);
    // A refused or unreadable login must also leave no token behind, since user calls would
    // otherwise go out with it.
    EXPECT_EQ(api.user_token.empty(), !c.succeeds);
  }
}

TEST_F(QGPApiTest, FirstUserCallLogsInOnceThenBothRouteSpellingsReachOneAddress) {
  server.on("POST", kLoginPath, Reply{200, loginOk()});
  // The answer brings a token of its own, different from the login's. It tests the masking of the
  // answer line and shows below that the client does not adopt it.
  server.on("POST", "/qgp/qgp_user/user/info", Reply{200, R"({"ret":"ok","token":"tok-SECRET-2"})"});
  engine::LogCapture log;
  QGPApiDevelopment& api = QGPApiDevelopment::Instance();
  std::vector<int64_t> codes;
  int failed = 0;
  // Both calls share this callback, so the size of `codes` tells how many have been answered and
  // each wait can name the count it expects.
  auto onAnswer = [&](const QGPApiResponse<>& r) { codes.push_back(r.StateCode()); };
  api.QGPApi_User("user/info", {{"a", 1}}, onAnswer, [&](const std::string&) { ++failed; });
  ASSERT_TRUE(pump([&] { return codes.size() == 1; }));
  EXPECT_EQ(server.requests().size(), 2u) << "login, then the call";
  // The same route with a leading slash. The token is kept by now, so the login count stays at 1
  // while the call's route reaches 2 hits.
  api.QGPApi_User("/user/info", {{"a", 1}}, onAnswer, [&](const std::string&) { ++failed; });
  ASSERT_TRUE(pump([&] { return codes.size() == 2; }));
  EXPECT_EQ(server.hits(kLoginPath), 1);
  const auto calls = server.requests("/qgp/qgp_user/user/info");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].body, std::string(R"({"channel_id":20,"user_id":42,"user_token":")") + kToken +
                               R"(","account_id":7,"data":{"a":1}})");
  // The first body holds the login's token, so equality means the second call used it too and not
  // the token from the first answer.
  EXPECT_EQ(calls[1].body, calls[0].body);
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(log.contains("[QGP API] 请求:"));
  EXPECT_TRUE(log.contains("[QGP API] 响应成功:"));
  // This is the key as the log line spells it. The match is exact, so a change of spelling in the
  // client has to be made here as well.
  EXPECT_TRUE(log.contains("\"requeset\""));
  expectNoSecrets(log);
}

TEST_F(QGPApiTest, UserCallsAnswerEveryStatusThroughSuccessAndTransportFailuresThroughFail) {
  server.on("POST", kLoginPath, Reply{200, loginOk()});
  server.on("POST", "/qgp/qgp_user/a", Reply{201, R"({"ret":"ok"})"});
  server.on("POST", "/qgp/qgp_user/b", Reply{204, ""});
  QGPApiDevelopment& api = QGPApiDevelopment::Instance();
  std::vector<std::string> outcomes;
  // The routes run one after another so the outcomes have a fixed order. No handler is registered
  // for the third, which stands for a request that gets no usable answer.
  for (const char* route : {"a", "b", "missing"}) {
    api.QGPApi_User(
        route, nlohmann::ordered_json::object(),
        [&, route](const QGPApiResponse<>& r) {
          // Records route, status and verdict in one string: "a:201-" means the success callback
          // ran with status 201 while IsSuccess() was false, although the body says "ok".
          outcomes.push_back(std::string(route) + ":" + std::to_string(r.StateCode()) + (r.IsSuccess() ? "+" : "-"));
        },
        [&, route](const std::string&) { outcomes.push_back(std::string(route) + ":fail"); });
    // Checks that the newest outcome begins with the current route. Testing for a non-empty list
    // alone would let the second round go on at the first one's result.
    ASSERT_TRUE(pump([&] { return !outcomes.empty() && outcomes.back().rfind(route, 0) == 0; }));
  }
  EXPECT_EQ(outcomes, (std::vector<std::string>{"a:201-", "b:204-", "missing:fail"}));
}

TEST_F(QGPApiTest, TheAnswerLineMasksSecretsCarriedAsJsonInsideJsonStrings) {
  server.on("POST", kLoginPath, Reply{200, loginOk()});
  // The "data" value is a string that holds JSON, so the quotes around its token are escaped in
  // the raw text. A mask that looks for plain quoted keys would miss it, and the signature hides
  // one step deeper, in a URL query.
  server.on("POST", "/qgp/qgp_user/profile",
            Reply{200, R"({"ret":"ok","data":"{\"session\":{\"token\":\"ans-SECRET-1\"},\"avatar\":)"
                       R"(\"https://cdn.example/a.png?X-Amz-Signature=ans-SECRET-2\"}"})"});
  engine::LogCapture log;
  QGPApiDevelopment& api = QGPApiDevelopment::Instance();
  bool done = false;
  api.QGPApi_User(
      "profile", nlohmann::ordered_json::object(), [&](const QGPApiResponse<>&) { done = true; },
      [&](const std::string&) { done = true; });
  ASSERT_TRUE(pump([&] { return done; }));
  EXPECT_TRUE(log.contains("[QGP API] 响应成功:"));
  // Finding the masked form proves that the URL was logged with its value replaced. The search for
  // secrets alone would also pass if the line had been dropped.
  EXPECT_TRUE(log.contains("X-Amz-Signature=***"));
  for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
}

TEST_F(QGPApiTest, AFailedLazyLoginFailsThePendingCallAndIsNotRepeatedOnItsOwn) {
  server.on("POST", kLoginPath, Reply{200, R"({"ret":"err","data":{}})"});
  QGPApiDevelopment& api = QGPApiDevelopment::Instance();
  int ok = 0;
  std::vector<std::string> fails;
  api.QGPApi_User(
      "user/info", {}, [&](const QGPApiResponse<>&) { ++ok; }, [&](const std::string& e) { fails.push_back(e); });
  ASSERT_TRUE(pump([&] { return !fails.empty(); }));
  // Runs on for a tenth of a second after the failure, so a login retried by the client itself
  // would have time to show in the hit count.
  pump([] { return false; }, 0.1);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(fails.size(), 1u);
  EXPECT_EQ(server.hits(kLoginPath), 1) << "no login loop";
  EXPECT_EQ(server.hits("/qgp/qgp_user/user/info"), 0);

  // A transport failure answers the pending call too.
  SdkEndpoints e = SdkEndpoints::Current();
  e.QgpDevelopmentBaseUrl = sdktest::closedPortUrl("");
  SdkEndpoints::Set(e);
  // There is still no token, so this call starts a new login, now against a closed port. The
  // failure has to travel from the login to the waiting call, which makes the second entry in
  // `fails`.
  api.QGPApi_User(
      "user/info", {}, [&](const QGPApiResponse<>&) { ++ok; }, [&](const std::string& e) { fails.push_back(e); });
  ASSERT_TRUE(pump([&] { return fails.size() == 2; }));
  EXPECT_EQ(ok, 0);
}

TEST_F(QGPApiTest, CallsMadeWhileTheLoginIsOnItsWayShareIt) {
  server.on("POST", kLoginPath, [](const sdktest::SeenRequest&) { return Reply{200, loginOk()}; });
  server.on("POST", "/qgp/qgp_user/x", Reply{200, "{}"});
  QGPApiDevelopment& api = QGPApiDevelopment::Instance();
  int answers = 0;
  // The three calls are made without pumping in between, so the later ones find a login under way.
  // Had each started its own, the login route would count 3 hits instead of 1.
  for (int i = 0; i < 3; ++i)
    api.QGPApi_User(
        "x", {}, [&](const QGPApiResponse<>&) { ++answers; }, nullptr);
  ASSERT_TRUE(pump([&] { return answers == 3; }));
  EXPECT_EQ(server.hits(kLoginPath), 1);
  EXPECT_EQ(server.hits("/qgp/qgp_user/x"), 3);
}

TEST_F(QGPApiTest, WithoutDevelopmentPreferencesNothingIsSentAndTheCallFails) {
  // Undoes what the fixture's constructor set, leaving the client without a test user to log in
  // with.
  SdkPreference::SetGlobal(nullptr);
  QGPApiDevelopment& api = QGPApiDevelopment::Instance();
  int failed = 0;
  api.QGPApi_User("x", {}, nullptr, [&](const std::string&) { ++failed; });
  // Checked before any pumping: the failure is reported inside the call itself, not on a later
  // frame.
  EXPECT_EQ(failed, 1);
  pump([] { return false; }, 0.05);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(QGPApiTest, EveryHostComesFromTheEndpointsAsset) {
  writeAsset(
      SdkEndpoints::kResourcePath,
      R"({"PlatformApiBaseUrl":"https://api.example.test","QgpDevelopmentBaseUrl":"http://dev.example.test:8080",)"
      R"("ToolsApiBaseUrl":"https://tools.example.test","MiniGameSdkBaseUrl":"https://mini.example.test",)"
      R"("QgpDevelopmentPassword":"from-asset"})");
  // Drops the endpoints that the fixture set by hand, so the next access reads the asset written
  // above.
  SdkEndpoints::Reset();
  const QGPAddress dev = QGPSetting::DevelopmentAddress();
  // The development addresses add "/qgp" to the base and then "/qgp_user", while the release ones
  // below add just "/qgp_user". The port in the base has to survive the joining.
  EXPECT_EQ(dev.ServiceBaseAddress, "http://dev.example.test:8080/qgp");
  EXPECT_EQ(dev.UserApiBaseAddress, "http://dev.example.test:8080/qgp/qgp_user");
  EXPECT_EQ(dev.ToolsApiBaseAddress, "https://tools.example.test");
  const QGPAddress rel = QGPSetting::ReleaseAddress();
  EXPECT_EQ(rel.ServiceBaseAddress, "https://api.example.test");
  EXPECT_EQ(rel.UserApiBaseAddress, "https://api.example.test/qgp_user");
  EXPECT_EQ(QGPSetting::Address().UserApiBaseAddress, rel.UserApiBaseAddress);
  EXPECT_EQ(QGPApiDevelopment::_login_url(), "http://dev.example.test:8080/qgp/qgp_user/login/platform_login");
  EXPECT_EQ(SdkEndpoints::Current().MiniGameSdkBaseUrl, "https://mini.example.test");
  EXPECT_EQ(SdkEndpoints::Current().QgpDevelopmentPassword, "from-asset");
  // The loaded values are kept, so a second asset takes effect after another reset. With an empty
  // object the password is empty and the base address falls back to a host under ".invalid", a
  // reserved domain that does not resolve.
  SdkEndpoints::Reset();
  writeAsset(SdkEndpoints::kResourcePath, "{}");
  EXPECT_EQ(SdkEndpoints::Current().QgpDevelopmentPassword, "") << "no built-in password";
  EXPECT_NE(SdkEndpoints::Current().QgpDevelopmentBaseUrl.find(".invalid"), std::string::npos);
}

// ---------------------------------------------------------------- bridge answers

struct Answer {
  int64_t n = 0;
  std::string s;
};
// Lists the fields to be read from an answer's JSON by name. A member left out here would keep its
// default value.
QJSON_RECORD(Answer, n, s)

TEST_F(QGPApiTest, SessionInvokerAnswersEachSessionOnceAndDropsWhatItCannotPlace) {
  std::vector<std::string> got;
  // The digit in front tells which binding was answered, so `got` shows both the order and the
  // receiver.
  auto first = SessionInvoker::Bind<Answer>([&](const Answer& a) { got.push_back("1:" + a.s + std::to_string(a.n)); });
  auto second = SessionInvoker::Bind<Answer>([&](const Answer& a) { got.push_back("2:" + a.s); });
  EXPECT_NE(first->Session(), second->Session());

  engine::LogCapture log;
  SessionInvoker::Invoke(R"({"n":1,"s":"early"})");  // no session number before it
  // An answer comes in two steps: ReceiveSession names the session, then Invoke delivers the text
  // and uses that number up. Answering the second binding first shows that the number decides, not
  // the order of binding.
  SessionInvoker::ReceiveSession(second->Session());
  SessionInvoker::Invoke(R"({"n":2,"s":"b"})");
  SessionInvoker::Invoke(R"({"n":3,"s":"again"})");  // the number was used up
  SessionInvoker::ReceiveSession(first->Session());
  // Text where the integer field belongs makes the answer unreadable. The callback does not run,
  // yet the session stops waiting, so a later answer could not reach it.
  SessionInvoker::Invoke(R"({"n":"not a number"})");
  SessionInvoker::ReceiveSession(987654);
  SessionInvoker::Invoke(R"({"n":4})");
  // Of the five Invoke calls so far, one had a session that was waiting and a readable text.
  EXPECT_EQ(got, (std::vector<std::string>{"2:b"}));
  EXPECT_FALSE(SessionInvoker::IsPending(first->Session())) << "an unreadable answer ends the wait, logged";
  EXPECT_TRUE(log.contains("cannot be read"));
  EXPECT_TRUE(log.contains("no request waits for session 987654"));

  // The line with the raw answer is a debug line, so the mode is switched on before the capture
  // that looks for it.
  QGameSdk::LOG_MODE = true;
  engine::LogCapture debugLog;
  auto withToken = SessionInvoker::Bind<Answer>([&](const Answer& a) { got.push_back("t:" + a.s); });
  SessionInvoker::ReceiveSession(withToken->Session());
  SessionInvoker::Invoke(R"({"n":1,"s":"x","token":"tok-SECRET-7"})");
  EXPECT_EQ(got.back(), "t:x");
  EXPECT_TRUE(debugLog.contains("SessionInvoker:"));
  expectNoSecrets(debugLog);

  // A fresh binding still works after the dropped and unreadable answers, so none of them left a
  // stale number behind.
  auto third = SessionInvoker::Bind<Answer>([&](const Answer& a) { got.push_back("3:" + a.s + std::to_string(a.n)); });
  SessionInvoker::ReceiveSession(third->Session());
  SessionInvoker::Invoke(R"({"n":5,"s":"c"})");
  EXPECT_EQ(got.back(), "3:c5");
}

TEST_F(QGPApiTest, SessionItemsTakeConsecutiveIdsAndOnlyThoseWithACallbackWait) {
  std::vector<std::string> got;
  SessionItem a("m1", {{"k", 1}}, [&](const std::string& t) { got.push_back("a:" + t); });
  // Without a callback there is nobody to answer, so this item is not registered. It still takes
  // an id, which is why the next item is two above the first.
  SessionItem b("m2", nullptr, nullptr);
  SessionItem c("m3", {}, [&](const std::string& t) { got.push_back("c:" + t); });
  EXPECT_EQ(b.GetSession(), a.GetSession() + 1);
  EXPECT_EQ(c.GetSession(), b.GetSession() + 1);
  EXPECT_TRUE(SessionItem::IsRegistered(a.GetSession()));
  EXPECT_FALSE(SessionItem::IsRegistered(b.GetSession()));
  EXPECT_EQ(a.MethodName(), "m1");

  engine::LogCapture log;
  SessionItem::Invoke(a.GetSession(), "{\"x\":1}");
  // The first answer ended the registration, so this one finds no receiver and is logged instead
  // of being delivered again.
  SessionItem::Invoke(a.GetSession(), "twice");
  // Killing a session removes its callback from outside by number; Dispose below does the same
  // through the item itself. An answer that arrives later is dropped in both cases.
  SessionItem::KillSession(c.GetSession());
  SessionItem::Invoke(c.GetSession(), "killed");
  EXPECT_EQ(got, (std::vector<std::string>{"a:{\"x\":1}"}));
  EXPECT_TRUE(a.SendData().is_null()) << "answered items drop their data";
  EXPECT_TRUE(log.contains("no request waits for session"));

  SessionItem d("m4", {}, [&](const std::string& t) { got.push_back("d:" + t); });
  d.Dispose();
  SessionItem::Invoke(d.GetSession(), "disposed");
  EXPECT_EQ(got.size(), 1u);
}

}  // namespace
