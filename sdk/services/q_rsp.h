#pragma once
// QRsp: the generic service answer {"ret", "error"}; QRsp<T> adds a typed "result". Game-side
// response records derive from QRsp<T>.

#include <string>

#include "sdk/services/q_json.h"

namespace QGame {

template <class T = void>
struct QRsp;

template <>
struct QRsp<void> {
  std::string ret;
  std::string error;
  // Exactly "ok" (case-sensitive, no blanks).
  bool IsOK() const { return ret == "ok"; }
};

template <class T>
struct QRsp : QRsp<void> {
  T result{};
};

inline void to_json(nlohmann::ordered_json& j, const QRsp<void>& v) {
  j = nlohmann::ordered_json::object();
  j["ret"] = v.ret;
  j["error"] = v.error;
}
inline void from_json(const nlohmann::ordered_json& j, QRsp<void>& v) {
  if (!j.is_object()) throw nlohmann::ordered_json::type_error::create(302, "expected an object for QRsp", &j);
  if (auto it = j.find("ret"); it != j.end() && !it->is_null()) it->get_to(v.ret);
  if (auto it = j.find("error"); it != j.end() && !it->is_null()) it->get_to(v.error);
}
template <class T>
void to_json(nlohmann::ordered_json& j, const QRsp<T>& v) {
  to_json(j, static_cast<const QRsp<void>&>(v));
  j["result"] = v.result;
}
template <class T>
void from_json(const nlohmann::ordered_json& j, QRsp<T>& v) {
  from_json(j, static_cast<QRsp<void>&>(v));
  if (auto it = j.find("result"); it != j.end() && !it->is_null()) qjson_detail::ReadMember(*it, v.result);
}

}  // namespace QGame
