/*
 * Masks secret values in bodies, URLs and headers while leaving the names readable, so that the
 * text can be logged. A body is tried as JSON first, then as a form, and is returned unchanged if
 * it is neither. IsSecretName makes the decision for all of these formats, so a new secret name
 * needs adding only there.
 */
#include "sdk/services/secret_redactor.h"

#include <array>
#include <cctype>

#include "sdk/services/q_json.h"

namespace QGame {
namespace {

// Brings spellings of one name together: "Access_Token", "access-token" and "accessToken" all
// become "accesstoken". The entries compared with it must therefore be lower case without
// separators.
std::string squash(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '-' || c == '_' || c == ' ') continue;
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return out;
}

void maskJson(nlohmann::ordered_json& j) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (SecretRedactor::IsSecretName(it.key()) && !it.value().is_object() && !it.value().is_array()) {
        // A number, boolean or null is replaced as well, so the masked value may change its JSON
        // type to string.
        it.value() = SecretRedactor::kMask;
      } else {
        maskJson(it.value());
      }
    }
  } else if (j.is_array()) {
    for (auto& e : j) maskJson(e);
  }
}

// "a=1&b=2": masks the values of secret names. False when the text does not look like a form.
bool maskPairs(std::string_view text, char separator, std::string& out) {
  out.clear();
  bool any = false;
  size_t start = 0;
  // The bound includes text.size() so that a trailing separator survives: "a=1&" has an empty last
  // part at start 4, which writes the "&" again.
  for (bool first = true; start <= text.size(); first = false) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(start, end - start);
    if (!first) out.push_back(separator);
    if (!part.empty()) {
      const size_t eq = part.find('=');
      // On false, out may hold a partial result; callers must drop it and use the original text.
      if (eq == std::string_view::npos || eq == 0) return false;
      const std::string_view name = part.substr(0, eq);
      for (char c : name) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == '{' || c == '"') return false;
      }
      any = true;
      out.append(name);
      out.push_back('=');
      out.append(SecretRedactor::IsSecretName(name) ? std::string_view(SecretRedactor::kMask) : part.substr(eq + 1));
    }
    start = end + 1;
  }
  return any;
}

}  // namespace

bool SecretRedactor::IsSecretName(std::string_view name) {
  static constexpr std::array<std::string_view, 13> kParts{
      "token",      "password",   "passwd",  "secret",   "authorization", "cookie",   "apikey",
      "aeskey",     "accesskey",  "privatekey", "credential", "session",  "signature"};
  const std::string n = squash(name);
  // Short words must match whole, since as fragments they would also hit harmless names: "sign" is
  // in "design" and "auth" in "author". The longer words in kParts match anywhere, so
  // "X-Auth-Token" is caught by "token".
  if (n == "pwd" || n == "pass" || n == "sign" || n == "auth") return true;
  for (std::string_view part : kParts) {
    if (n.find(part) != std::string::npos) return true;
  }
  return false;
}

std::string SecretRedactor::Body(std::string_view text) {
  auto j = nlohmann::ordered_json::parse(text, nullptr, false);
  // A bare JSON scalar such as 123 has no names to judge, so it goes on to the form test instead.
  if (!j.is_discarded() && (j.is_object() || j.is_array())) {
    maskJson(j);
    return QJson::Dump(j);
  }
  std::string form;
  if (maskPairs(text, '&', form)) return form;
  return std::string(text);
}

std::string SecretRedactor::Url(std::string_view url) {
  std::string out(url);
  // user:password@ in the authority
  if (const size_t scheme = out.find("://"); scheme != std::string::npos) {
    const size_t hostStart = scheme + 3;
    const size_t hostEnd = out.find_first_of("/?#", hostStart);
    // Takes the last @ before the path, so a password that itself contains @ is masked in full.
    const size_t at = out.rfind('@', hostEnd == std::string::npos ? out.size() : hostEnd);
    if (at != std::string::npos && at > hostStart) {
      const size_t colon = out.find(':', hostStart);
      if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, kMask);
    }
  }
  const size_t q = out.find('?');
  if (q == std::string::npos) return out;
  const size_t hash = out.find('#', q);
  const std::string query = out.substr(q + 1, hash == std::string::npos ? std::string::npos : hash - q - 1);
  std::string masked;
  // The query is not a form, but out already has the password in the authority masked.
  if (!maskPairs(query, '&', masked)) return out;
  return out.substr(0, q + 1) + masked + (hash == std::string::npos ? "" : out.substr(hash));
}

std::string SecretRedactor::Headers(const HttpHeaders& headers) {
  if (headers.empty()) return "";
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const auto& [name, value] : headers) j[name] = IsSecretName(name) ? std::string(kMask) : value;
  return QJson::Dump(j);
}

}  // namespace QGame
