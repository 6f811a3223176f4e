/*
 * Holds HTTP headers as an ordered list with case-insensitive names and converts headers and
 * request results to and from JSON. Setting and appending both look for an existing name first, so
 * a name appears once whatever its case.
 */
#include "sdk/services/http_results.h"

#include <cctype>

#include "sdk/services/q_json.h"

namespace QGame {

// Comparing sizes first keeps b[i] in range. "Content-Type" and "content-type" are the same name.
bool HttpHeaders::SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// A replaced header keeps its position and the spelling it was first given.
void HttpHeaders::Set(std::string name, std::string value) {
  for (Entry& e : entries_) {
    if (SameName(e.first, name)) {
      e.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(name), std::move(value));
}

// Repeated fields are joined: "a" followed by "b" is stored as "a, b".
void HttpHeaders::Append(std::string name, std::string value) {
  for (Entry& e : entries_) {
    if (SameName(e.first, name)) {
      e.second += ", " + value;
      return;
    }
  }
  entries_.emplace_back(std::move(name), std::move(value));
}

// The pointer refers into the list, so use it before the headers change.
const std::string* HttpHeaders::Get(std::string_view name) const {
  for (const Entry& e : entries_) {
    if (SameName(e.first, name)) return &e.second;
  }
  return nullptr;
}

void to_json(nlohmann::ordered_json& j, const HttpHeaders& h) {
  // Starting from an object makes empty headers come out as {} rather than null.
  j = nlohmann::ordered_json::object();
  for (const auto& [name, value] : h) j[name] = value;
}

void from_json(const nlohmann::ordered_json& j, HttpHeaders& h) {
  // Old entries go first, so null means no headers. Names that differ only in case collapse, and
  // the last value wins. A value that is not text throws and leaves the entries read so far.
  h.Clear();
  if (j.is_null()) return;
  if (!j.is_object()) throw nlohmann::ordered_json::type_error::create(302, "headers must be an object", &j);
  for (auto it = j.begin(); it != j.end(); ++it) h.Set(it.key(), it.value().get<std::string>());
}

QJSON_DEFINE(HttpGetSuccessResult, Data, Header, StatusCode)
QJSON_DEFINE(HttpPostSuccessResult, Data, Header, StateCode)
QJSON_DEFINE(HttpGetRspSuccessResult, data, header, statusCode)
QJSON_DEFINE(HttpGetRsp, success, successResult, errResult)
QJSON_DEFINE(HttpPostRspSuccessData, data, header, statusCode)
QJSON_DEFINE(HttpPostRsp, success, succesResult, errResult)

// "errno" cannot be a member name, so these two are spelled out.
namespace {
template <class T>
void errToJson(nlohmann::ordered_json& j, const T& v) {
  j = nlohmann::ordered_json::object();
  j["errMsg"] = v.errMsg;
  j["errno"] = v.errno_;
}
// A key that is absent or null leaves the member as it was.
template <class T>
void errFromJson(const nlohmann::ordered_json& j, T& v) {
  if (!j.is_object()) throw nlohmann::ordered_json::type_error::create(302, "expected an object", &j);
  if (auto it = j.find("errMsg"); it != j.end() && !it->is_null()) it->get_to(v.errMsg);
  if (auto it = j.find("errno"); it != j.end() && !it->is_null()) qjson_detail::ReadMember(*it, v.errno_);
}
}  // namespace
// nlohmann finds these by argument-dependent lookup in the type's namespace, so each type needs
// its own overload in front of the shared templates.
void to_json(nlohmann::ordered_json& j, const HttpGetRspErrResult& v) { errToJson(j, v); }
void from_json(const nlohmann::ordered_json& j, HttpGetRspErrResult& v) { errFromJson(j, v); }
void to_json(nlohmann::ordered_json& j, const HttpPostRspErrData& v) { errToJson(j, v); }
void from_json(const nlohmann::ordered_json& j, HttpPostRspErrData& v) { errFromJson(j, v); }

}  // namespace QGame
