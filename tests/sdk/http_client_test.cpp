// QHttpClient against real servers on 127.0.0.1: the success/fail split, exactly one answer, the body
// bytes, header order, redirects, time-outs (the caller's and the client's own), TLS verification,
// refused headers, and delivery on the main thread inside a frame.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "sdk/services/q_http_client.h"
#include "sdk/services/q_rsp.h"
#include "sdk/services/qgp_api_response.h"
#include "sdk_test_support.h"

using namespace QGame;
using sdktest::LocalServer;

namespace {

// Sends requests through QHttpClient and collects the answers in Outcome objects, which the
// callbacks built by getInto, postInto and failInto fill by reference. A test sends, pumps frames
// until done() holds, and where a repeated answer matters calls settle() before checking the
// counters. Because the callbacks keep a reference, an Outcome has to outlive its request.
// LocalServer gives ordinary replies, while StalledListener provides an address where connecting
// hangs.
struct Outcome {
  int successes = 0;
  int fails = 0;
  std::string error;
  std::string body;
  int64_t status = 0;
  HttpHeaders headers;
  bool inFrame = false;
  std::thread::id thread;
  // Turns true at the first answer of either kind and cannot tell one from two, so tests look at
  // the counters as well.
  bool done() const { return successes + fails > 0; }
};

// A listener on 127.0.0.1 whose accept queue is full and never drained: the kernel drops further
// connection attempts, so a client's connect stalls until a time-out ends it.
class StalledListener {
 public:
  StalledListener() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which lets the kernel choose a free one.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 0);
    // Reads the chosen port back into addr, which the fillers below then connect to.
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    for (int& fd : fillers_) {
      // Non-blocking, so connect returns at once even when the queue has no room. Three attempts
      // are more than a backlog of 0 admits.
      fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the queue fill
  }
  ~StalledListener() {
    for (int fd : fillers_) ::close(fd);
    ::close(listener_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/ok"; }

 private:
  int listener_ = -1;
  int port_ = 0;
  int fillers_[3] = {-1, -1, -1};
};

class HttpClientTest : public sdktest::SdkTest {
 protected:
  QHttpClient& client = QHttpClient::CreateInstance();
  LocalServer server;

  QHttpClient::GetSuccess getInto(Outcome& o) {
    return [&o](const HttpGetSuccessResult& r) {
      ++o.successes;
      o.body = r.Data;
      o.status = r.StatusCode;
      o.headers = r.Header;
      // Taken inside the callback, since after pump() returns the frame is over.
      o.inFrame = engine::Engine::current().inFrame();
      o.thread = std::this_thread::get_id();
    };
  }
  // Leaves inFrame and thread at their defaults, so only a get can be checked for where it was
  // delivered.
  QHttpClient::PostSuccess postInto(Outcome& o) {
    return [&o](const HttpPostSuccessResult& r) {
      ++o.successes;
      o.body = r.Data;
      // The post result calls this field StateCode, while the get result calls it StatusCode.
      o.status = r.StateCode;
      o.headers = r.Header;
    };
  }
  SdkFail failInto(Outcome& o) {
    return [&o](const std::string& e) {
      ++o.fails;
      o.error = e;
    };
  }
  // Runs a few more frames after the answer, so a second callback would show.
  void settle() { engine.runFrames(5); }
};

TEST_F(HttpClientTest, GetSucceedsOnTheMainThreadInsideAFrameWithBodyStatusAndHeaders) {
  Outcome o;
  client.Get(server.url("/ok"), getInto(o), failInto(o));
  // No frame has run yet, so even a reply that has already arrived must still be waiting.
  EXPECT_FALSE(o.done()) << "answers only come from a frame";
  ASSERT_TRUE(pump([&] { return o.done(); }));
  settle();
  EXPECT_EQ(o.successes, 1);
  EXPECT_EQ(o.fails, 0);
  EXPECT_EQ(o.body, "hello");
  EXPECT_EQ(o.status, 200);
  // Looked up in lower case here and in mixed case below, so header lookup has to ignore case. The
  // ASSERT protects the dereference on the next line.
  ASSERT_NE(o.headers.Get("x-test"), nullptr);
  EXPECT_EQ(*o.headers.Get("X-Test"), "yes");
  EXPECT_TRUE(o.inFrame);
  // The test thread is the one running the frames, so it stands for the main thread.
  EXPECT_EQ(o.thread, std::this_thread::get_id());
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, StatusDecidesBetweenSuccessAndFail) {
  struct Case {
    const char* path;
    bool post;
    int64_t status;  // 0: expect fail
  };
  // The redirect row expects 200: the caller sees the status of the final page and not the 3xx on
  // the way.
  const Case cases[] = {{"/created", true, 201}, {"/missing", true, 0}, {"/missing", false, 0}, {"/redirect", false, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Outcome o;
    if (c.post) {
      client.Post(server.url(c.path), "{}", postInto(o), failInto(o));
    } else {
      client.Get(server.url(c.path), getInto(o), failInto(o));
    }
    ASSERT_TRUE(pump([&] { return o.done(); }));
    settle();
    if (c.status == 0) {
      EXPECT_EQ(o.fails, 1);
      EXPECT_EQ(o.successes, 0);
      EXPECT_NE(o.error.find("404"), std::string::npos) << o.error;
      EXPECT_TRUE(o.body.empty()) << "an error body is not passed on";
    } else {
      EXPECT_EQ(o.successes, 1);
      EXPECT_EQ(o.fails, 0);
      EXPECT_EQ(o.status, c.status);
    }
  }
  EXPECT_EQ(server.hits("/ok"), 1) << "the redirect was followed to /ok";
}

TEST_F(HttpClientTest, CreatedIsClientSuccessButNotPlatformSuccess) {
  Outcome o;
  // Keeps a copy of the result, so it can be examined after the callback has returned.
  std::optional<HttpPostSuccessResult> result;
  client.Post(
      server.url("/created"), "{}", [&](const HttpPostSuccessResult& r) { result = r; }, failInto(o));
  ASSERT_TRUE(pump([&] { return result.has_value() || o.fails > 0; }));
  ASSERT_TRUE(result);
  // The client counts 201 as success, but the platform wrapper accepts only 200, so the same
  // result is a success at one level and not at the other.
  const QGPApiResponse<QRsp<>> typed(*result);
  EXPECT_EQ(typed.StateCode(), 201);
  EXPECT_FALSE(typed.IsSuccess());
  EXPECT_FALSE(typed.Body.has_value()) << "no parsing unless the status is exactly 200";
  EXPECT_EQ(typed.BodyString(), R"({"ret":"ok"})");
  // Parsing on request ignores the status, so the body can still be read as a type.
  EXPECT_TRUE(typed.ReadBodyAs<QRsp<>>().IsOK());
}

TEST_F(HttpClientTest, PostSendsTheExactBodyBytesAndAContentType) {
  // Mixes multi-byte text, characters special to urls and json, a line break and a NUL. The NUL is
  // added as a separate one-character string because a plain literal would be cut off there when
  // converted to std::string.
  const std::string body = std::string("金币=100&name=a b%20c+d\n\"x\"") + std::string(1, '\0') + "tail";
  Outcome o;
  client.Post(server.url("/echo"), body, postInto(o), failInto(o));
  ASSERT_TRUE(pump([&] { return o.done(); }));
  // std::string comparison covers the length too, so a body cut at the NUL would fail.
  EXPECT_EQ(o.body, body);
  ASSERT_NE(o.headers.Get("X-Got-Content-Type"), nullptr);
  // The default content type, used when the caller names none.
  EXPECT_EQ(*o.headers.Get("X-Got-Content-Type"), "application/json; charset=utf-8");

  Outcome own;
  client.Post(server.url("/echo"), "a=1", postInto(own), failInto(own), {{"Content-Type", "text/plain"}});
  ASSERT_TRUE(pump([&] { return own.done(); }));
  EXPECT_EQ(*own.headers.Get("X-Got-Content-Type"), "text/plain") << "the caller's content type wins";
}

TEST_F(HttpClientTest, HeadersGoOutInOrderAndALaterSameNameReplacesTheEarlier) {
  // Keeps the request as raw text, so the order and spelling of the header lines can be checked.
  sdktest::RawCaptureServer raw;
  HttpHeaders headers;
  headers.Set("X-Zeta", "1");
  headers.Set("X-Alpha", "2");
  headers.Set("X-Mid", "3");
  headers.Set("x-alpha", "4");  // replaces X-Alpha in its place
  Outcome o;
  client.Get(raw.url("/h"), getInto(o), failInto(o), headers);
  ASSERT_TRUE(pump([&] { return o.done(); }));
  const std::string text = raw.raw();
  const size_t zeta = text.find("X-Zeta: 1\r\n");
  // The replaced header keeps its first spelling and place and takes the later value, so the lines
  // read X-Zeta: 1, X-Alpha: 4, X-Mid: 3.
  const size_t alpha = text.find("X-Alpha: 4\r\n");
  const size_t mid = text.find("X-Mid: 3\r\n");
  // These come before the order checks because npos is the largest size_t: a missing X-Mid would
  // otherwise pass as coming last.
  ASSERT_NE(zeta, std::string::npos) << text;
  ASSERT_NE(alpha, std::string::npos) << text;
  ASSERT_NE(mid, std::string::npos) << text;
  EXPECT_LT(zeta, alpha);
  EXPECT_LT(alpha, mid);
  EXPECT_EQ(text.find("X-Alpha: 2"), std::string::npos);
}

TEST_F(HttpClientTest, NoHeaderMapSendsNoExtraHeaders) {
  Outcome o;
  client.Get(server.url("/ok"), getInto(o), failInto(o));
  ASSERT_TRUE(pump([&] { return o.done(); }));
  const auto seen = server.requests("/ok");
  ASSERT_EQ(seen.size(), 1u);
  for (const auto& [name, value] : seen[0].headers) {
    // Host and Accept belong to a plain GET. The ADDR and PORT names describe the connection and
    // are not headers the client sent.
    EXPECT_TRUE(name == "Host" || name == "Accept" || name == "REMOTE_ADDR" || name == "REMOTE_PORT" ||
                name == "LOCAL_ADDR" || name == "LOCAL_PORT")
        << name << ": " << value;
  }
}

TEST_F(HttpClientTest, HeaderWithALineBreakIsRefusedAndNothingIsSent) {
  Outcome o;
  // Sent as it is, this value would end its own line and start a second header, X-Injected. The
  // refusal comes through the fail callback and names the header at fault.
  client.Get(server.url("/ok"), getInto(o), failInto(o), {{"X-Evil", "a\r\nX-Injected: 1"}});
  ASSERT_TRUE(pump([&] { return o.done(); }));
  EXPECT_EQ(o.fails, 1);
  EXPECT_NE(o.error.find("X-Evil"), std::string::npos);
  EXPECT_EQ(server.hits("/ok"), 0);
}

TEST_F(HttpClientTest, CallersTimeOutAbortsAStalledRequestEvenWhilePaused) {
  engine::Time::setTimeScale(0);  // the game's pause must not hold the clock of a request
  Outcome o;
  // Real time is measured, because game time stands still at scale 0.
  const auto start = std::chrono::steady_clock::now();
  // The last argument is the caller's time-out in seconds.
  client.Get(server.url("/slow"), getInto(o), failInto(o), {}, 1);
  ASSERT_TRUE(pump([&] { return o.done(); }, 5));
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  engine::Time::setTimeScale(1);
  settle();
  EXPECT_EQ(o.fails, 1);
  EXPECT_EQ(o.successes, 0);
  EXPECT_FALSE(o.error.empty());
  // The lower bound leaves some slack below the 1 s time-out, and the upper one lies under pump's
  // own 5 s limit, so the time-out has to be what ended the wait.
  EXPECT_GE(waited, 0.9);
  EXPECT_LT(waited, 4.0);
}

TEST_F(HttpClientTest, WithoutACallersTimeOutTheClientsOwnLimitStillApplies) {
  const double saved = QHttpClient::DefaultTotalTimeoutSeconds;
  QHttpClient::DefaultTotalTimeoutSeconds = 0.5;
  Outcome o;
  // A time-out of 0 means that the caller sets none.
  client.Get(server.url("/slow"), getInto(o), failInto(o), {}, 0);
  // Kept in a variable and asserted later, because a failing ASSERT leaves the test at once and
  // would skip restoring the static default.
  const bool done = pump([&] { return o.done(); }, 5);
  QHttpClient::DefaultTotalTimeoutSeconds = saved;
  ASSERT_TRUE(done);
  EXPECT_EQ(o.fails, 1);
}

// The client's own connect limit stands in only when the caller gives no time-out; a caller's
// time-out covers connecting too.
TEST_F(HttpClientTest, CallersTimeOutAlsoGovernsTheConnectPhase) {
  const double saved = QHttpClient::DefaultConnectTimeoutSeconds;
  // Far below the caller's 1 s, so the moment a request ends shows which limit applied to it.
  QHttpClient::DefaultConnectTimeoutSeconds = 0.1;
  StalledListener stalled;
  Outcome own, callers;
  client.Get(stalled.url(), getInto(own), failInto(own));
  client.Get(stalled.url(), getInto(callers), failInto(callers), {}, 1);
  const bool ownEnded = pump([&] { return own.done(); }, 5);
  // The first wait ends after about 0.1 s and this one adds at most 0.4 s. That makes roughly 0.5
  // s in total, past the client's limit but well short of the caller's.
  const bool callersEndedEarly = pump([&] { return callers.done(); }, 0.4);
  const bool callersEnded = pump([&] { return callers.done(); }, 5);
  QHttpClient::DefaultConnectTimeoutSeconds = saved;
  ASSERT_TRUE(ownEnded);
  EXPECT_EQ(own.fails, 1);
  EXPECT_FALSE(callersEndedEarly) << "the caller's 1 s, not the client's 0.1 s connect limit, applies";
  ASSERT_TRUE(callersEnded);
  EXPECT_EQ(callers.fails, 1);
  EXPECT_EQ(callers.successes, 0);
}

TEST_F(HttpClientTest, RefusedConnectionAndUnsupportedSchemeFail) {
  int closedPort = 0;
  {
    // A server is started and shut down only to learn a port on which nothing listens any more.
    LocalServer gone;
    closedPort = gone.port();
  }
  Outcome refused, scheme;
  client.Get("http://127.0.0.1:" + std::to_string(closedPort) + "/ok", getInto(refused), failInto(refused));
  // The file scheme must end in fail and must not be read from disk.
  client.Get("file:///etc/hostname", getInto(scheme), failInto(scheme));
  ASSERT_TRUE(pump([&] { return refused.done() && scheme.done(); }));
  EXPECT_EQ(refused.fails, 1);
  EXPECT_EQ(scheme.fails, 1);
  EXPECT_FALSE(refused.error.empty());
}

TEST_F(HttpClientTest, SelfSignedCertificateIsRefused) {
  sdktest::SelfSignedTlsServer tls;
  Outcome o;
  client.Get(tls.url("/ok"), getInto(o), failInto(o));
  ASSERT_TRUE(pump([&] { return o.done(); }));
  EXPECT_EQ(o.fails, 1);
  EXPECT_EQ(o.successes, 0);
  // The certificate is checked during the TLS handshake, which comes before the request is sent.
  EXPECT_EQ(tls.hits(), 0) << "no request may reach an unverified peer";
}

TEST_F(HttpClientTest, ThrowingCallbackIsContainedAndOtherRequestsStillAnswer) {
  engine::LogCapture log;
  int thrown = 0, fails = 0;
  Outcome other;
  client.Get(
      server.url("/ok"),
      [&](const HttpGetSuccessResult&) {
        ++thrown;
        // Has to be caught where the callbacks are run; its text then appears in the log.
        throw std::runtime_error("game bug");
      },
      [&](const std::string&) { ++fails; });
  client.Get(server.url("/ok"), getInto(other), failInto(other));
  ASSERT_TRUE(pump([&] { return thrown == 1 && other.done(); }));
  settle();
  EXPECT_EQ(thrown, 1);
  EXPECT_EQ(fails, 0) << "a throwing success callback is not followed by fail";
  EXPECT_EQ(other.successes, 1);
  EXPECT_TRUE(log.contains("game bug"));
  // The request whose callback threw must be taken off the books as well.
  EXPECT_EQ(QHttpClient::TotalInFlight(), 0u);
}

TEST_F(HttpClientTest, DestroyedClientAnswersNothing) {
  // A second client, so that the fixture's own one stays alive.
  QHttpClient& second = QHttpClient::CreateInstance();
  Outcome o;
  second.Get(server.url("/slow"), getInto(o), failInto(o), {}, 1);
  engine::destroy(second.gameObject());
  // Gives the destruction frames to take effect; the client's pending request must leave the total
  // with it.
  engine.runFrames(2);
  EXPECT_EQ(QHttpClient::TotalInFlight(), 0u);
  // Longer than the request's 1 s time-out, so a late failure would be ready by now and the frames
  // after it would deliver it.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  engine.runFrames(5);
  EXPECT_FALSE(o.done());
}

TEST_F(HttpClientTest, ManyRequestsInFlightEachAnswerOnce) {
  constexpr int kCount = 40;
  // Sized once and never grown, so the references held by the callbacks stay valid.
  std::vector<Outcome> outcomes(kCount);
  for (int i = 0; i < kCount; ++i) {
    // Indexes 3, 7, up to 39 go to the missing page, which makes 10 failures among 40 requests.
    // The final loop uses the same test, so an answer delivered to the wrong request would show.
    if (i % 4 == 3) {
      client.Get(server.url("/missing"), getInto(outcomes[i]), failInto(outcomes[i]));
    } else {
      client.Get(server.url("/ok"), getInto(outcomes[i]), failInto(outcomes[i]));
    }
  }
  // No frame has run since sending, so all forty still count as in flight whatever the server has
  // already answered.
  EXPECT_EQ(client.InFlight(), static_cast<size_t>(kCount));
  ASSERT_TRUE(pump([&] {
    for (const auto& o : outcomes)
      if (!o.done()) return false;
    return true;
  }));
  settle();
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(outcomes[i].successes + outcomes[i].fails, 1) << i;
    EXPECT_EQ(outcomes[i].fails, i % 4 == 3 ? 1 : 0) << i;
  }
}

}  // namespace
