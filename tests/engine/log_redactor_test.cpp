// The log redactor: a generator wraps random secrets in every shape a log line can carry them in
// (JSON, JSON inside JSON strings, URLs, forms, cookies, headers, prose, cut-off texts), nests and
// encodes them, and checks that no piece of a secret survives; readable lines stay as they are; and
// the log itself masks what any caller writes.

#include "engine/core/log_redactor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"

using engine::LogRedactor;

namespace {

// Unreserved characters pass through unless all is set, which encodes even plain letters: "w" is
// 0x77 and becomes "%77", while "/" becomes "%2F" either way.
std::string pct(std::string_view s, bool all) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : s) {
    // Through unsigned char, so that a byte of 0x80 or more, as in a Chinese name, gives table
    // indexes from 0 to 15 and not negative ones.
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
                       c == '_' || c == '.' || c == '~';
    if (plain && !all) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// Escapes for the inside of a JSON string, without the outer quotes. Applied again it escapes its
// own backslashes, so a quote becomes \" after one pass and \\\" after two, which is how wrap()
// builds JSON inside JSON. Control characters other than line feed and carriage return are copied
// as they are.
std::string jsonString(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out.push_back('\\');
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '\r') {
      out += "\\r";
      continue;
    }
    out.push_back(c);
  }
  return out;
}

// True when some stretch of 8 characters of the secret (or of one of its encodings) is in the text.
bool leaks(const std::string& text, const std::string& secret) {
  // A secret shorter than 8 is searched for whole. An empty one would give a width of 0, which is
  // found in every text, so callers must pass a non-empty secret.
  const size_t w = std::min<size_t>(8, secret.size());
  for (const std::string& form : {secret, pct(secret, false), jsonString(secret)}) {
    // Slides a window over the form: a secret of 13 characters gives 6 windows, so a mask that
    // misses just the first or last 8 characters is still noticed.
    for (size_t i = 0; i + w <= form.size(); ++i) {
      if (text.find(form.substr(i, w)) != std::string::npos) return true;
    }
  }
  return false;
}

// Each choice comes from one seeded random stream, so a seed gives the same lines on every run of
// one build. Adding or removing a pick() call shifts all choices after it, and with them the cases
// the test covers.
class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}

  // Uniform in 0 to n - 1, both ends included; n must be at least 1.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::string secret() {
    static constexpr std::string_view kAlnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static constexpr std::string_view kExtra = "-_.~/+=";
    std::string s = "Q";  // never all digits: a numeric "code" is a status, not a secret
    // 12 to 24 characters after the leading Q, so a secret has 13 to 25 and is longer than the
    // window leaks() searches with.
    const int length = 12 + pick(13);
    for (int i = 0; i < length; ++i) {
      // About one character in six is punctuation. Of these "/", "+" and "=" change under
      // percent-encoding and the other four do not, so the raw and the encoded form of a secret
      // often differ.
      s.push_back(pick(6) == 0 ? kExtra[static_cast<size_t>(pick(static_cast<int>(kExtra.size())))]
                               : kAlnum[static_cast<size_t>(pick(static_cast<int>(kAlnum.size())))]);
    }
    return s;
  }

  // A secret name as a writer may spell it.
  std::string name(bool inJsonString) {
    static const std::vector<std::string> kNames = {
        "token",  "access_token",  "user_token", "refresh-token", "sessionToken", "session_id",  "password",
        "passwd", "pwd",           "secret",     "client_secret", "api_key",      "X-Api-Key",   "X-Client-Key",
        "X-Auth", "Authorization", "jwt",        "code",          "auth_code",    "ticket",      "密码",
        "sign",   "signature",     "cookie",     "sid",           "aes_key",      "credentials", "otp"};
    std::string n = kNames[static_cast<size_t>(pick(static_cast<int>(kNames.size())))];
    // Cases 3 and 4 fall to the default, so about two names in five keep their listed spelling.
    switch (pick(5)) {
      case 0:  // random case
        for (char& c : n) {
          // Tests the ASCII range by hand, so the bytes of the Chinese name are never altered.
          if (c >= 'a' && c <= 'z' && pick(2) == 0) c = static_cast<char>(c - 'a' + 'A');
        }
        break;
      case 1: {  // one letter percent-encoded ("pass%77ord")
        const size_t at = static_cast<size_t>(pick(static_cast<int>(n.size())));
        // A byte of 0x80 or more is part of a longer UTF-8 character; encoding it alone would
        // split the character, so such a name stays as it is.
        if (static_cast<unsigned char>(n[at]) < 0x80)
          n = n.substr(0, at) + pct(n.substr(at, 1), true) + n.substr(at + 1);
        break;
      }
      case 2:  // one letter as a JSON \u escape, where the name stands in a JSON string
        if (inJsonString) {
          const size_t at = static_cast<size_t>(pick(static_cast<int>(n.size())));
          if (static_cast<unsigned char>(n[at]) < 0x80) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(n[at]));
            n = n.substr(0, at) + buf + n.substr(at + 1);
          }
        }
        break;
      default:
        break;
    }
    return n;
  }

  // One shape around the secret.
  std::string shape(const std::string& s) {
    const std::string jn = name(true), n = name(false);
    // This one ends with a comma and the next begins with one, so the JSON around the secret stays
    // well formed whether they are empty or not.
    const std::string other = pick(2) ? R"("uid":42,)" : "";
    const std::string after = pick(2) ? R"(,"level":3)" : "";
    // Must be one more than the last case number: 0 to 24 have a case and 25 reaches the default.
    // A new shape needs a higher count, or it is never drawn.
    switch (pick(26)) {
      case 0:
        return "{" + other + "\"" + jn + "\":\"" + s + "\"" + after + "}";
      case 1:
        return "{" + other + "\"" + jn + "\": [\"x\",\"" + s + "\"]" + after + "}";
      case 2:
        return "{\"" + jn + "\":{\"v\":\"" + s + "\",\"w\":1}" + after + "}";
      case 3:
        return "{'" + n + "':'" + s + "'}";
      case 4:
        return "https://h.example/p?a=1&" + n + "=" + pct(s, false) + "&b=2";
      case 5:
        return "https://h.example/p?debug&" + n + "=" + pct(s, false);
      case 6:
        return "https://h.example/p?=x&" + n + "=" + pct(s, false);
      case 7:
        return "https://h.example/cb#" + n + "=" + pct(s, false) + "&state=1";
      case 8:
        return "https://h.example/p;" + n + "=" + pct(s, false) + "/q?x=1";
      case 9:
        return "https://" + pct(s, false) + "@h.example/p";
      case 10:
        return "https://user:" + pct(s, false) + "@h.example/p";
      case 11:
        return "remember&" + n + "=" + pct(s, false);
      case 12:
        return "user=a;" + n + "=" + s;
      case 13:
        // The separators are encoded along with the rest, so "=" arrives as %3D and the pair can
        // only be seen after decoding.
        return pct("user=a&" + n + "=" + s, pick(2) == 0);
      case 14:
        return "sid=abc; " + n + "=" + s + "; path=/";
      case 15:
        return "Authorization: Bearer " + s;
      case 16:
        return "POST /api HTTP/1.1\r\nHost: h\r\nAuthorization: Bearer " + s + "\r\n\r\n{}";
      case 17:
        return "[[\"Accept\",\"*/*\"],[\"" + jn + "\",\"" + s + "\"]]";
      case 18:
        return "[{\"name\":\"" + jn + "\",\"value\":\"" + s + "\"}]";
      case 19:
        return "{\"headers\":{\"Accept\":\"a\",\"" + jn + "\":\"" + s + "\"}}";
      case 20:
        return n + ": " + s;
      case 21:
        return "uid=42; " + n + "=" + s;
      case 22:
        return "{\"" + jn + "\":\"" + s;  // cut off
      case 23:
        return n + "：" + s;  // full-width colon
      case 24:
        return "{\"url\":\"https://h.example/p?" + n + "=" + pct(s, false) + "\"}";
      default:
        return "{\"" + jn + "\": \"" + s + "\"}\n{\"other\":1}";
    }
  }

  // Nesting, encodings and surroundings.
  std::string wrap(std::string text) {
    // Zero to three layers, each around the result of the one before, so the escapes and encodings
    // pile up.
    const int layers = pick(4);
    for (int i = 0; i < layers; ++i) {
      switch (pick(6)) {
        case 0:
          text = "{\"save\":\"" + jsonString(text) + "\"}";
          break;  // JSON in a JSON string
        case 1:
          text = "{\"code\":0,\"data\":\"" + jsonString(text) + "\",\"msg\":\"ok\"}";
          break;
        case 2:
          // Encodes what may be encoded already: a "%2F" in the text turns into "%252F" and takes
          // two decodings to read.
          text = "https://h.example/cb?next=" + pct(text, false);
          break;
        case 3:
          text = "[" + text + "]";
          break;
        case 4:
          text = "{\"url\":\"" + jsonString(text) + "\"}";
          break;
        // One draw in six adds nothing, so there are also lines with fewer layers than were drawn.
        default:
          break;
      }
    }
    static const std::vector<std::string> kPrefixes = {
        "", "请求:", "[OrbSDKCallback] type:2 msg:", "msg::::::::::存档", "响应成功:", "下载失败：url:"};
    // The "\xff" is a byte that can't occur in valid UTF-8, so the redactor also meets broken text
    // after a secret.
    static const std::vector<std::string> kSuffixes = {"", " and some text", "\n{\"next\":2}", "\xff", "  error:404"};
    return kPrefixes[static_cast<size_t>(pick(static_cast<int>(kPrefixes.size())))] + text +
           kSuffixes[static_cast<size_t>(pick(static_cast<int>(kSuffixes.size())))];
  }

 private:
  std::mt19937 rng_;
};

TEST(LogRedactor, NoGeneratedSecretSurvivesInAnyShapeNestingOrEncoding) {
  Generator g(20261225);
  int failures = 0;
  // Stops after 10 failures, as one broken rule would otherwise fill the output with hundreds of
  // similar lines.
  for (int i = 0; i < 3000 && failures < 10; ++i) {
    const std::string secret = g.secret();
    const std::string line = g.wrap(g.shape(secret));
    const std::string out = LogRedactor::redact(line);
    if (leaks(out, secret)) {
      ++failures;
      // Prints the input as well, so a failing line can be copied into the fixed cases below.
      ADD_FAILURE() << "secret " << secret << "\n in:  " << line << "\n out: " << out;
    }
  }
}

TEST(LogRedactor, TheLinesTheSdkWritesAreMasked) {
  struct Case {
    const char* line;
    const char* expected;
  };
  // The expected lines fix the form of the mask too: a string value keeps its quotes around ***, a
  // whole array becomes a bare ***, the word Bearer goes with its token, and a name keeps the
  // spelling it came with, as in pass%77ord.
  const std::vector<Case> cases = {
      {"[OrbSDKCallback] type:2 msg:uid=42; session_token=abcDEF123",
       "[OrbSDKCallback] type:2 msg:uid=42; session_token=***"},
      {R"(msg::::::::::存档{"save":"{\"token\":\"abcDEF123\"}"})",
       R"(msg::::::::::存档{"save":"{\"token\":\"***\"}"})"},
      {R"([BaseSdk] 响应成功:{"Data":"{\"ret\":\"ok\",\"data\":{\"user\":{\"token\":\"abcDEF123\"}}}"})",
       R"([BaseSdk] 响应成功:{"Data":"{\"ret\":\"ok\",\"data\":{\"user\":{\"token\":\"***\"}}}"})"},
      {"下载失败：url:https://cdn.example/a.mp3?Expires=1&Signature=abcDEF123&Key-Pair-Id=K9  error:404",
       "下载失败：url:https://cdn.example/a.mp3?Expires=1&Signature=***&Key-Pair-Id=K9  error:404"},
      {"Authorization: Bearer abc.DEF.123", "Authorization: ***"},
      {"https://abcDEF123@h.example/p", "https://***@h.example/p"},
      {R"({"token":["a","b"],"uid":1})", R"({"token":***,"uid":1})"},
      {"pass%77ord=abcDEF123&x=1", "pass%77ord=***&x=1"},
      {R"({"code":0,"codeMsg":"ok","auth_code":"abcDEF123"})", R"({"code":0,"codeMsg":"ok","auth_code":"***"})"},
      // A pair's value found behind another string: what lies between is searched as well.
      {R"(['token','x {"jwt":"abcDEF123"} y':'v1'])", R"(['token','x {"jwt":"***"} y':'***'])"},
  };
  // Compares whole lines, so masking too much, such as the Key-Pair-Id beside the Signature, fails
  // as surely as masking too little.
  for (const Case& c : cases) EXPECT_EQ(LogRedactor::redact(c.line), c.expected) << c.line;
}

TEST(LogRedactor, LinesWithoutSecretsStayReadable) {
  // Near misses on purpose: "key" as a plain field, a numeric "code", a "codeMsg", escaped JSON
  // without a secret in it, and an empty line.
  const std::vector<std::string> lines = {
      R"({"WriteTime":1711634707123,"Items":[{"key":"level1","version":3,"content":"{\"stars\":2}"}]})",
      "[QSDKCloudArchive] SetData key:coins version:5 content:120...",
      R"({"succeed":true,"code":200,"codeMsg":"","data":{"archive":"","hasArchive":false}})",
      "https://h.example/api/game_user/get_game_archive?ip=1&level=2#top",
      "[QGAME_KILN] 拉取云存档 响应成功 res:{\"StatusCode\":200}",
      "OrbSDKInterface:OrbSDKInterfaceAndroid",
      R"(SET_VOLUME {"url":"https://h.example/a.mp3","volume":0.3})",
      "player died at x=12.5, y=3; lifes=2",
      "",
  };
  for (const std::string& line : lines) EXPECT_EQ(LogRedactor::redact(line), line);
}

TEST(LogRedactor, TheLogMasksWhatEveryCallerWritesBeforeAnySinkOrStderrSeesIt) {
  // Has to exist before the first log call, since the test reads the lines back from it.
  engine::LogCapture capture;
  engine::Log::info("[game] login answer {\"user_token\":\"abcDEF123\"}");
  engine::Log::error("request failed: https://h.example/p?access_token=abcDEF123");
  // Stops the test here if a line is absent; the loop below would pass on an empty capture without
  // checking anything.
  ASSERT_EQ(capture.lines().size(), 2u);
  for (const auto& line : capture.lines()) EXPECT_EQ(line.text.find("abcDEF123"), std::string::npos) << line.text;
  EXPECT_TRUE(capture.containsExact("[game] login answer {\"user_token\":\"***\"}"));
}

TEST(LogRedactor, SecretNamesAreRecognisedInEverySpellingAndKeyAloneIsNotOne) {
  for (const char* n : {"token", "User_Token", "X-Api-Key", "X-Client-Key", "pass%77ord", "PASSWORD", "jwt", "ticket",
                        "auth_code", "密码", "Authorization", "session-id", "Cookie"})
    EXPECT_TRUE(LogRedactor::isSecretName(n)) << n;
  // The name "code" is in neither list, because its value decides: the generator hides text under
  // it, while the readable lines keep "code":200.
  for (const char* n : {"key", "content", "version", "uid", "level", "codeMsg", "url", "volume", "name"})
    EXPECT_FALSE(LogRedactor::isSecretName(n)) << n;
}

}  // namespace
