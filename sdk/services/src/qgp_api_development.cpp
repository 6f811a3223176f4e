/*
 * Sends user calls to the development QGP address and logs a test user in on demand. QGPApi_User
 * without a token goes through QGPLogin first; the login reply fills account_id, user_id and
 * user_token, and the call is then made again with them in its envelope. The component is a
 * singleton built on first use, and results come back through callbacks from QHttpClient. Request
 * and response bodies pass through SecretRedactor on their way to the log.
 */
#include "sdk/services/qgp_api_development.h"

#include <stdexcept>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "sdk/services/q_http_client.h"
#include "sdk/services/q_json.h"
#include "sdk/services/qgp_model.h"
#include "sdk/services/qgp_setting.h"
#include "sdk/services/sdk_endpoints.h"
#include "sdk/services/sdk_preference.h"
#include "sdk/services/secret_redactor.h"

namespace QGame {

QGPApiDevelopment* QGPApiDevelopment::_instance = nullptr;
std::mutex QGPApiDevelopment::_lock;

void QGPApiDevelopment::LogInfo(const std::string& text) {
  engine::Log::info("<color=#26b2f3>[QGP API] " + text + "</color>");
}
void QGPApiDevelopment::LogSuccess(const std::string& text) {
  engine::Log::info("<color=#50d67c>[QGP API] " + text + "</color>");
}
void QGPApiDevelopment::LogError(const std::string& text) {
  engine::Log::error("<color=#e84033>[QGP API] " + text + "</color>");
}

std::string QGPApiDevelopment::_user_api_base_address() {
  return QGPSetting::DevelopmentAddress().UserApiBaseAddress;
}
std::string QGPApiDevelopment::_login_url() {
  return _user_api_base_address() + "/login/platform_login";
}

// Gives {"channel_id":…,"data":{"plug":1,"info":{"username":…,"password":…}}}; ordered_json keeps
// the keys in the order they are inserted here.
nlohmann::ordered_json QGPApiDevelopment::LoginBody(const std::string& userName, const std::string& password) {
  nlohmann::ordered_json info = nlohmann::ordered_json::object();
  info["username"] = userName;
  info["password"] = password;
  nlohmann::ordered_json data = nlohmann::ordered_json::object();
  data["plug"] = 1;
  data["info"] = std::move(info);
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["channel_id"] = _development_channel_id;
  body["data"] = std::move(data);
  return body;
}

QGPApiDevelopment& QGPApiDevelopment::Instance() {
  if (_instance) return *_instance;
  std::lock_guard<std::mutex> lock(_lock);
  if (!_instance) {
    // Thrown before anything is created, so _instance stays null and a later call, once the engine
    // runs, can still succeed.
    if (!engine::Engine::exists()) throw std::logic_error("QGPApiDevelopment::Instance needs a running engine");
    engine::GameObject& go = engine::SceneManager::activeScene().createObject(kObjectName);
    // The object starts in the active scene but holds the login state and the waiting callers, so
    // it is marked to outlive that scene.
    engine::dontDestroyOnLoad(go);
    _instance = &go.addComponent<QGPApiDevelopment>();
    _instance->Init();
  }
  return *_instance;
}

// Clears the pointer just when it names this object, so destroying another copy leaves the
// registered one in place. After a real teardown the next Instance() call builds a new component.
QGPApiDevelopment::~QGPApiDevelopment() {
  if (_instance == this) _instance = nullptr;
}

void QGPApiDevelopment::Init() {
  _httpClient = engine::Ref<QHttpClient>(&QHttpClient::CreateInstance());
  _sdkPreference = SdkPreference::Global();
}

// Logins asked for while one is on its way share its outcome, so a burst of first calls sends one
// login, not one each.
void QGPApiDevelopment::QGPLogin(SdkAction success, SdkFail fail) {
  if (!_sdkPreference) {
    LogError("登录失败 没有开发环境设置(SdkPreference)，无法取得测试用户");
    if (fail) fail("no development preferences");
    return;
  }
  // Queued before the in-flight check, so a caller arriving during a login is still answered by
  // finishLogin. Three calls in a row queue three entries and send one request.
  pendingLogins_.push_back({std::move(success), std::move(fail)});
  if (loginInFlight_) return;
  QHttpClient* client = _httpClient.get();
  if (!client) {
    // The caller was queued just above, so failing through finishLogin reports to it and empties
    // the queue.
    finishLogin(false, "no http client");
    return;
  }
  loginInFlight_ = true;
  const std::string body =
      QJson::Dump(LoginBody(_sdkPreference->GetQGPApiUserName(), SdkEndpoints::Current().QgpDevelopmentPassword));
  // The reply can arrive after this component is gone; the callbacks go through the Ref and stop
  // when get() returns null.
  engine::Ref<QGPApiDevelopment> self(this);
  client->Post(
      _login_url(), body,
      [self](const HttpPostSuccessResult& r) {
        QGPApiDevelopment* me = self.get();
        if (!me) return;
        if (r.StateCode != 200) {
          LogError("登录失败 state code:" + std::to_string(r.StateCode));
          me->finishLogin(false, "登录失败 state code:" + std::to_string(r.StateCode));
          return;
        }
        LoginRspData rsp;
        try {
          rsp = QJson::FromJson<LoginRspData>(r.Data);
        } catch (const std::exception& e) {
          LogError(std::string("登录失败 无法解析响应：") + e.what());
          me->finishLogin(false, "登录失败 无法解析响应");
          return;
        }
        // A 200 that refuses ("ret" other than "ok") or carries no token logs nobody in.
        if (rsp.ret != "ok" || rsp.data.user.token.empty()) {
          LogError("登录失败 ret:" + rsp.ret + " " + SecretRedactor::Body(r.Data));
          me->finishLogin(false, "登录失败 ret:" + rsp.ret);
          return;
        }
        // The identity is stored before finishLogin, because the waiting callbacks run inside it
        // and QGPApi_User's callback reads user_token straight away.
        me->account_id = rsp.data.account_id;
        me->user_id = rsp.data.user.user_id;
        me->user_token = rsp.data.user.token;
        LogSuccess("登录成功:" + SecretRedactor::Body(QJson::ToJson(rsp)));
        me->finishLogin(true, "");
      },
      [self](const std::string& error) {
        LogError("登录失败 " + error);
        if (QGPApiDevelopment* me = self.get()) me->finishLogin(false, "登录失败 " + error);
      },
      HttpHeaders{}, kTimeOutSeconds);
}

// Ends the login for all waiting callers. The flag is cleared and the queue swapped out before any
// callback runs, so a callback that calls QGPLogin again starts a new login and does not change
// the vector being walked.
void QGPApiDevelopment::finishLogin(bool ok, const std::string& error) {
  loginInFlight_ = false;
  std::vector<PendingLogin> waiting;
  waiting.swap(pendingLogins_);
  for (PendingLogin& p : waiting) {
    if (ok) {
      if (p.success) p.success();
    } else if (p.fail) {
      p.fail(error);
    }
  }
}

namespace {
nlohmann::ordered_json resultJson(const HttpPostSuccessResult& r) {
  // The body may itself carry secrets (a fresh token): masked before it joins the line.
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["Data"] = SecretRedactor::Body(r.Data);
  j["Header"] = r.Header;
  j["StateCode"] = r.StateCode;
  return j;
}
}  // namespace

// Sends body as the "data" of an envelope carrying channel, user and token. With no token yet it
// logs in and then calls itself again, and a failed login goes to fail.
void QGPApiDevelopment::QGPApi_User(const std::string& route, const nlohmann::ordered_json& body,
                                    SdkResult<QGPApiResponse<>> success, SdkFail fail) {
  if (user_token.empty()) {
    engine::Ref<QGPApiDevelopment> self(this);
    QGPLogin(
        [self, route, body, success, fail] {
          QGPApiDevelopment* me = self.get();
          if (!me) return;
          // Logged in: the token is there now, so this call cannot come back here.
          if (me->user_token.empty()) {
            if (fail) fail("登录失败");
            return;
          }
          me->QGPApi_User(route, body, success, fail);
        },
        [fail](const std::string& error) {
          if (fail) fail(error);
        });
    return;
  }
  // rfind('/', 0) == 0 tests for a leading slash, so "user/info" and "/user/info" both end up as
  // base + "/user/info".
  const std::string address = _user_api_base_address() + (route.rfind('/', 0) == 0 ? route : "/" + route);
  nlohmann::ordered_json request = nlohmann::ordered_json::object();
  request["channel_id"] = _development_channel_id;
  request["user_id"] = user_id;
  request["user_token"] = user_token;
  request["account_id"] = account_id;
  request["data"] = body;
  nlohmann::ordered_json logged = nlohmann::ordered_json::object();
  logged["url"] = SecretRedactor::Url(address);
  logged["body"] = request;
  // The envelope holds user_token, so the text is masked once here and that masked form is reused
  // for the response line.
  const std::string loggedText = SecretRedactor::Body(QJson::Dump(logged));
  LogInfo("请求:" + loggedText);
  QHttpClient* client = _httpClient.get();
  if (!client) {
    if (fail) fail("no http client");
    return;
  }
  client->Post(
      address, QJson::Dump(request),
      [loggedText, success](const HttpPostSuccessResult& r) {
        nlohmann::ordered_json line = nlohmann::ordered_json::object();
        // Parsed back so the request nests as an object in the log line instead of as a quoted
        // string. This parse throws on bad input, so masking has to leave valid JSON.
        line["requeset"] = nlohmann::ordered_json::parse(loggedText);
        line["response"] = resultJson(r);
        LogSuccess("响应成功:" + SecretRedactor::Body(QJson::Dump(line)));
        // The HTTP status is not examined here, unlike in QGPLogin; it travels to the caller
        // inside r.
        if (success) success(QGPApiResponse<>(r));
      },
      [fail](const std::string& error) {
        LogError("响应失败：" + error);
        if (fail) fail(error);
      },
      HttpHeaders{}, kTimeOutSeconds);
}

}  // namespace QGame
