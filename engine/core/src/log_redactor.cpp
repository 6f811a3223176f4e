#include "engine/core/log_redactor.h"

#include <array>
#include <cstdint>

#include "engine/core/utf8.h"

namespace engine {
namespace {

// Nesting of escaped or percent-encoded texts followed; deeper layers are still caught by the
// name patterns, only not decoded.
constexpr int kMaxDepth = 8;
// Longer words are never taken for names (but may still be decoded and searched).
constexpr size_t kMaxNameLength = 96;

constexpr size_t npos = std::string_view::npos;

bool isAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

int hexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "：", the full-width colon of Chinese texts.
bool isWideColon(std::string_view t, size_t i) {
  return i + 2 < t.size() && static_cast<unsigned char>(t[i]) == 0xEF && static_cast<unsigned char>(t[i + 1]) == 0xBC &&
         static_cast<unsigned char>(t[i + 2]) == 0x9A;
}

// Bytes of a name or of a word: letters, digits, "_-.%~+" and every byte of a non-ASCII character
// (names such as 密码; invalid UTF-8 too) except the full-width colon, which separates.
bool isWordByte(std::string_view t, size_t i) {
  const auto c = static_cast<unsigned char>(t[i]);
  if (c >= 0x80) return !isWideColon(t, i);
  return isAlnum(c) || c == '_' || c == '-' || c == '.' || c == '%' || c == '~' || c == '+';
}

// Where a value written without quotes ends.
bool isBareEnd(unsigned char c) {
  switch (c) {
    case '&':
    case ';':
    case ',':
    case '#':
    case '"':
    case '\'':
    case '\\':
    case '}':
    case ']':
    case ')':
    case '<':
    case '>':
    case '?':
    case '|':
    case ' ':
    case '\t':
    case '\r':
    case '\n':
      return true;
    default:
      return false;
  }
}

bool hasPercentEscape(std::string_view s) {
  for (size_t i = 0; i + 2 < s.size(); ++i) {
    if (s[i] == '%' && hexValue(static_cast<unsigned char>(s[i + 1])) >= 0 &&
        hexValue(static_cast<unsigned char>(s[i + 2])) >= 0)
      return true;
  }
  return false;
}

std::string percentDecode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = hexValue(static_cast<unsigned char>(s[i + 1]));
      const int lo = hexValue(static_cast<unsigned char>(s[i + 2]));
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

// Four hex digits at s[i..i+4), or -1.
int32_t hex4(std::string_view s, size_t i) {
  if (i + 4 > s.size()) return -1;
  int32_t v = 0;
  for (size_t k = 0; k < 4; ++k) {
    const int h = hexValue(static_cast<unsigned char>(s[i + k]));
    if (h < 0) return -1;
    v = v * 16 + h;
  }
  return v;
}

// The content of a JSON string literal, unescaped. Unknown or cut escapes are kept as written.
std::string jsonUnescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out.push_back(s[i]);
      continue;
    }
    const char e = s[i + 1];
    switch (e) {
      case '"':
      case '\\':
      case '/':
      case '\'':
        out.push_back(e);
        ++i;
        break;
      case 'b':
        out.push_back('\b');
        ++i;
        break;
      case 'f':
        out.push_back('\f');
        ++i;
        break;
      case 'n':
        out.push_back('\n');
        ++i;
        break;
      case 'r':
        out.push_back('\r');
        ++i;
        break;
      case 't':
        out.push_back('\t');
        ++i;
        break;
      case 'u': {
        int32_t cp = hex4(s, i + 2);
        if (cp < 0) {
          out.push_back(s[i]);
          break;
        }
        size_t used = 6;
        if (cp >= 0xD800 && cp < 0xDC00 && i + 7 < s.size() && s[i + 6] == '\\' && s[i + 7] == 'u') {
          const int32_t lo = hex4(s, i + 8);
          if (lo >= 0xDC00 && lo < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
            used = 12;
          }
        }
        appendUtf8(out, static_cast<uint32_t>(cp));
        i += used - 1;
        break;
      }
      default:
        out.push_back(s[i]);
        break;
    }
  }
  return out;
}

std::string jsonEscape(std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(s.size() + 8);
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 15]);
        } else {
          out.push_back(ch);
        }
    }
  }
  return out;
}

// Lower case, percent escapes decoded (a few layers), without '-', '_', '.', ' ', '+'.
std::string normalizeName(std::string_view name) {
  std::string decoded;
  std::string_view src = name;
  for (int layer = 0; layer < 3 && hasPercentEscape(src); ++layer) {
    decoded = percentDecode(src);
    src = decoded;
  }
  std::string out;
  out.reserve(src.size());
  for (char ch : src) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '-' || c == '_' || c == '.' || c == ' ' || c == '+') continue;
    out.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : ch);
  }
  return out;
}

bool endsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Names that hold a one-time code: numbers after them are status codes, not secrets.
bool isCodeName(std::string_view n) {
  return n == "code" || endsWith(n, "smscode") || endsWith(n, "verifycode") || endsWith(n, "verificationcode") ||
         endsWith(n, "logincode") || endsWith(n, "authcode");
}

bool isSecretNormalized(std::string_view n) {
  if (n.size() < 2) return false;
  static constexpr std::array<std::string_view, 8> kExact{"pwd", "pass", "sign", "sig", "sid", "otp", "code", "pin"};
  for (std::string_view e : kExact) {
    if (n == e) return true;
  }
  static constexpr std::array<std::string_view, 20> kParts{
      "token", "passwd", "password", "passphrase", "secret", "auth", "cookie", "session", "signature", "credential",
      "jwt",   "ticket", "captcha",  "密码",       "口令",   "令牌", "密钥",   "凭证",    "验证码",    "apikey"};
  for (std::string_view part : kParts) {
    if (n.find(part) != npos) return true;
  }
  // "apikey", "X-Client-Key", "aes_key"; "key" alone names an archive entry.
  if (n.size() > 3 && endsWith(n, "key")) return true;
  if (endsWith(n, "pwd") || endsWith(n, "pass")) return true;
  return isCodeName(n);
}

bool isAuthScheme(std::string_view n) {
  return n == "bearer" || n == "basic" || n == "digest" || n == "negotiate";
}

// Values that cannot be secrets and are left readable.
bool isHarmlessValue(std::string_view v, bool codeName) {
  if (v.empty() || v == LogRedactor::kMask || v == "true" || v == "false" || v == "null") return true;
  if (!codeName) return false;
  size_t i = (v[0] == '-') ? 1 : 0;
  if (i >= v.size()) return false;
  for (; i < v.size(); ++i) {
    if (v[i] < '0' || v[i] > '9') return false;
  }
  return true;
}

size_t backslashesBefore(std::string_view t, size_t i, size_t floor) {
  size_t r = 0;
  while (i > floor + r && t[i - 1 - r] == '\\') ++r;
  return r;
}

// The end of a quoted value opened by `quote` after `level` backslashes: the index where the
// closing quote's own backslashes begin, or the end of the text.
size_t closingQuote(std::string_view t, size_t start, char quote, size_t level) {
  for (size_t i = start; i < t.size(); ++i) {
    if (t[i] != quote) continue;
    const size_t r = backslashesBefore(t, i, start);
    if (r == level) return i - level;
    if (level == 0 && r % 2 == 0) return i;
  }
  return t.size();
}

// Past the bracket that closes the one at `open`, or the end of the text.
size_t closingBracket(std::string_view t, size_t open) {
  int depth = 0;
  for (size_t i = open; i < t.size(); ++i) {
    if (t[i] == '{' || t[i] == '[') ++depth;
    if (t[i] == '}' || t[i] == ']') {
      if (--depth == 0) return i + 1;
    }
  }
  return t.size();
}

size_t bareEnd(std::string_view t, size_t i) {
  while (i < t.size() && !isBareEnd(static_cast<unsigned char>(t[i]))) ++i;
  return i;
}

// A bare word, and the credential after it when the word is an auth scheme ("Bearer x").
size_t bareValueEnd(std::string_view t, size_t v) {
  size_t e = bareEnd(t, v);
  if (e < t.size() && (t[e] == ' ' || t[e] == '\t') && e - v <= 16 && isAuthScheme(normalizeName(t.substr(v, e - v)))) {
    size_t k = e;
    while (k < t.size() && (t[k] == ' ' || t[k] == '\t')) ++k;
    const size_t e2 = bareEnd(t, k);
    if (e2 > k) e = e2;
  }
  return e;
}

struct Span {
  size_t begin = npos, end = npos;
  bool found() const { return begin != npos && end > begin; }
};

// The value starting at `v` (after the separator and any spaces).
Span valueAt(std::string_view t, size_t v, bool codeName) {
  const size_t n = t.size();
  Span s;
  size_t level = 0;
  while (v + level < n && t[v + level] == '\\') ++level;
  if (v + level < n && (t[v + level] == '"' || t[v + level] == '\'')) {
    s.begin = v + level + 1;
    s.end = closingQuote(t, s.begin, t[v + level], level);
  } else if (level == 0 && v < n && (t[v] == '{' || t[v] == '[')) {
    s.begin = v;
    s.end = closingBracket(t, v);
  } else if (level == 0) {
    s.begin = v;
    s.end = bareValueEnd(t, v);
  }
  if (s.found() && isHarmlessValue(t.substr(s.begin, s.end - s.begin), codeName)) return {};
  return s;
}

size_t skipSpaces(std::string_view t, size_t i) {
  while (i < t.size() && isSpace(static_cast<unsigned char>(t[i]))) ++i;
  return i;
}

// The separator between a name and its value at `k`: the index after it, or npos.
size_t separatorEnd(std::string_view t, size_t k) {
  if (k >= t.size()) return npos;
  if (t[k] == ':' || t[k] == '=') return k + 1;
  if (isWideColon(t, k)) return k + 3;
  if (k + 2 < t.size() && t[k] == '%' && t[k + 1] == '3') {
    const char c = t[k + 2];
    if (c == 'D' || c == 'd' || c == 'A' || c == 'a') return k + 3;
  }
  return npos;
}

// The value that belongs to the secret name t[nameBegin, nameEnd).
Span valueOfName(std::string_view t, size_t nameBegin, size_t nameEnd, bool codeName) {
  const size_t n = t.size();
  const bool quoted = nameBegin > 0 && (t[nameBegin - 1] == '"' || t[nameBegin - 1] == '\'');
  size_t k = nameEnd;
  while (k < n && (t[k] == '"' || t[k] == '\'' || t[k] == '\\')) ++k;
  k = skipSpaces(t, k);
  if (const size_t sep = separatorEnd(t, k); sep != npos) return valueAt(t, skipSpaces(t, sep), codeName);
  // A header pair as a list (["Authorization","Bearer x"]) or a name/value object
  // ({"name":"X-Auth","value":"x"}): the next string, or the value of the next member.
  if (!quoted || k >= n || t[k] != ',') return {};
  k = skipSpaces(t, k + 1);
  size_t level = 0;
  while (k + level < n && t[k + level] == '\\') ++level;
  if (k + level >= n || (t[k + level] != '"' && t[k + level] != '\'')) return {};
  const size_t begin = k + level + 1;
  const size_t end = closingQuote(t, begin, t[k + level], level);
  size_t after = end;
  while (after < n && (t[after] == '"' || t[after] == '\'' || t[after] == '\\')) ++after;
  after = skipSpaces(t, after);
  if (const size_t sep = separatorEnd(t, after); sep != npos) return valueAt(t, skipSpaces(t, sep), codeName);
  Span s{begin, end};
  if (s.found() && isHarmlessValue(t.substr(begin, end - begin), codeName)) return {};
  return s;
}

std::string redactAt(std::string_view text, int depth);

bool isNumber(std::string_view s) {
  for (char c : s) {
    if ((c < '0' || c > '9') && c != '.' && c != '-') return false;
  }
  return true;
}

// Double-quoted literals that hold escapes are decoded and searched as texts of their own (JSON in
// a JSON string); a literal with a secret is written again, masked. A literal that decodes to a
// secret name ("\u0074oken") is written plainly so that the name patterns see it.
bool literalPass(std::string_view t, int depth, std::string& out) {
  bool changed = false;
  size_t copied = 0;
  size_t i = 0;
  while (i < t.size()) {
    const size_t q = t.find('"', i);
    if (q == npos) break;
    size_t j = q + 1;
    bool escaped = false;
    while (j < t.size() && t[j] != '"') {
      if (t[j] == '\\') {
        escaped = true;
        ++j;
      }
      ++j;
    }
    const size_t end = j < t.size() ? j : t.size();
    if (escaped && depth < kMaxDepth) {
      const std::string_view raw = t.substr(q + 1, end - q - 1);
      const std::string decoded = jsonUnescape(raw);
      std::string inner = redactAt(decoded, depth + 1);
      bool rewrite = inner != decoded;
      if (!rewrite && decoded.size() <= kMaxNameLength && isSecretNormalized(normalizeName(decoded))) rewrite = true;
      if (rewrite) {
        out.append(t.substr(copied, q + 1 - copied));
        out += jsonEscape(inner);
        copied = end;
        changed = true;
      }
    }
    i = end + 1;
  }
  if (changed) out.append(t.substr(copied));
  return changed;
}

// The end of the user part of a URL whose authority starts at `h` ("user:pw@"), or npos.
size_t userInfoEnd(std::string_view t, size_t h) {
  size_t at = npos;
  for (size_t i = h; i < t.size(); ++i) {
    const auto c = static_cast<unsigned char>(t[i]);
    if (c == '/' || c == '?' || c == '#' || c == '\\' || c == '"' || c == '\'' || c == '<' || c == '>' || isSpace(c))
      break;
    if (c == '@') at = i;
  }
  return at;
}

std::string patternPass(std::string_view t, int depth) {
  std::string out;
  out.reserve(t.size() + 16);
  const size_t n = t.size();
  size_t i = 0;
  while (i < n) {
    if (t[i] == ':') {
      size_t h = npos;
      if (t.compare(i, 3, "://") == 0) h = i + 3;
      if (t.compare(i, 5, ":\\/\\/") == 0) h = i + 5;
      if (h != npos) {
        out.append(t.substr(i, h - i));
        const size_t at = userInfoEnd(t, h);
        i = h;
        if (at != npos && at > h) {
          out += LogRedactor::kMask;
          i = at;
        }
        continue;
      }
    }
    if (!isWordByte(t, i)) {
      out.push_back(t[i]);
      ++i;
      continue;
    }
    size_t j = i;
    while (j < n && isWordByte(t, j)) ++j;
    const std::string_view run = t.substr(i, j - i);
    // A percent-encoded text (a form body, JSON or a URL inside a parameter): searched decoded.
    if (depth < kMaxDepth && hasPercentEscape(run)) {
      const std::string decoded = percentDecode(run);
      std::string inner = redactAt(decoded, depth + 1);
      if (inner != decoded) {
        out += inner;
        i = j;
        continue;
      }
    }
    if (run.size() > kMaxNameLength || run.size() < 2 || isNumber(run)) {
      out.append(run);
      i = j;
      continue;
    }
    std::string name = normalizeName(run);
    // A name glued to the Chinese text before it ("存档sign: x") counts by its ASCII end.
    if (!isSecretNormalized(name)) {
      size_t tail = name.size();
      while (tail > 0 && static_cast<unsigned char>(name[tail - 1]) < 0x80) --tail;
      if (tail > 0 && tail < name.size()) name = name.substr(tail);
    }
    if (isAuthScheme(name) && j < n && (t[j] == ' ' || t[j] == '\t')) {
      // "Bearer x" wherever it stands. Other schemes only before a credential-like word.
      size_t k = j;
      while (k < n && (t[k] == ' ' || t[k] == '\t')) ++k;
      const size_t e = bareEnd(t, k);
      if (e > k && (name == "bearer" || e - k >= 8) && !isHarmlessValue(t.substr(k, e - k), false)) {
        out.append(t.substr(i, k - i));
        out += LogRedactor::kMask;
        i = e;
        continue;
      }
    }
    if (!isSecretNormalized(name)) {
      out.append(run);
      i = j;
      continue;
    }
    const Span v = valueOfName(t, i, j, isCodeName(name));
    if (!v.found()) {
      out.append(run);
      i = j;
      continue;
    }
    // What stands between the name and its value is searched too: a header pair's value may sit
    // behind another string ({"name":"X-Auth","value":"x"}).
    out.append(run);
    out += patternPass(t.substr(j, v.begin - j), depth);
    out += LogRedactor::kMask;
    i = v.end;
  }
  return out;
}

std::string redactAt(std::string_view text, int depth) {
  std::string decoded;
  if (literalPass(text, depth, decoded)) return patternPass(decoded, depth);
  return patternPass(text, depth);
}

}  // namespace

bool LogRedactor::isSecretName(std::string_view name) {
  if (name.size() > kMaxNameLength * 3) return false;
  return isSecretNormalized(normalizeName(name));
}

std::string LogRedactor::redact(std::string_view text) {
  return redactAt(text, 0);
}

}  // namespace engine
