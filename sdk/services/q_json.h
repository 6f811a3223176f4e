#pragma once
// QJson: records to compact JSON and back, with members in their declared order (ordered JSON).
// Records opt in with QJSON_RECORD (inline, in a header) or QJSON_DECLARE / QJSON_DEFINE (declared
// in a light header, defined in a .cpp). Reading matches object keys to member names; a missing key
// or a null leaves the member's default; a value of the wrong JSON type is a parse error.

#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "sdk/q_value.h"
#include "sdk/services/q_json_fwd.h"

namespace QGame::qjson_detail {
// Reads one member. Integer members take only JSON integers that fit: the library's own conversion
// would turn 1.5 into 1 and 4294967297 into 1 without a word, which is a wrong value, not a read.
template <class T>
void ReadMember(const nlohmann::ordered_json& j, T& out) {
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    if (!j.is_number_integer())
      throw nlohmann::ordered_json::type_error::create(302, std::string("expected an integer, got ") + j.type_name(), &j);
    if (j.is_number_unsigned()) {
      const uint64_t u = j.template get<uint64_t>();
      if (!std::in_range<T>(u))
        throw nlohmann::ordered_json::out_of_range::create(406, "integer " + j.dump() + " is out of range", &j);
      out = static_cast<T>(u);
    } else {
      const int64_t i = j.template get<int64_t>();
      if (!std::in_range<T>(i))
        throw nlohmann::ordered_json::out_of_range::create(406, "integer " + j.dump() + " is out of range", &j);
      out = static_cast<T>(i);
    }
  } else {
    j.get_to(out);
  }
}
}  // namespace QGame::qjson_detail

namespace nlohmann {
template <class T>
struct adl_serializer<std::optional<T>> {
  template <class J>
  static void to_json(J& j, const std::optional<T>& v) {
    if (v) {
      j = *v;
    } else {
      j = nullptr;
    }
  }
  template <class J>
  static void from_json(const J& j, std::optional<T>& v) {
    if (j.is_null()) {
      v.reset();
    } else {
      T value{};
      QGame::qjson_detail::ReadMember(j, value);
      v = std::move(value);
    }
  }
};
}  // namespace nlohmann

#define QJSON_TO_MEMBER(v1) qjson_j[#v1] = qjson_t.v1;
#define QJSON_FROM_MEMBER(v1)                                                      \
  if (auto qjson_it = qjson_j.find(#v1); qjson_it != qjson_j.end() && !qjson_it->is_null()) \
    ::QGame::qjson_detail::ReadMember(*qjson_it, qjson_t.v1);

#define QJSON_DEFINE_WITH(Prefix, Type, ...)                                                             \
  Prefix void to_json(nlohmann::ordered_json& qjson_j, const Type& qjson_t) {                           \
    qjson_j = nlohmann::ordered_json::object();                                                          \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(QJSON_TO_MEMBER, __VA_ARGS__))                             \
  }                                                                                                      \
  Prefix void from_json(const nlohmann::ordered_json& qjson_j, Type& qjson_t) {                         \
    if (!qjson_j.is_object())                                                                            \
      throw nlohmann::ordered_json::type_error::create(302, "expected an object for " #Type, &qjson_j); \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(QJSON_FROM_MEMBER, __VA_ARGS__))                           \
  }

// In a header, next to the record.
#define QJSON_RECORD(Type, ...) QJSON_DEFINE_WITH(inline, Type, __VA_ARGS__)
// In a .cpp, for a record whose header used QJSON_DECLARE.
#define QJSON_DEFINE(Type, ...) QJSON_DEFINE_WITH(, Type, __VA_ARGS__)

namespace QGame {

class QJson {
 public:
  // Compact JSON text; invalid UTF-8 in texts is replaced rather than thrown on.
  template <class T>
  static std::string ToJson(const T& value) {
    const nlohmann::ordered_json j = value;
    return Dump(j);
  }
  static std::string Dump(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
  // A float as a JSON number written with the shortest text that reads back as the same float
  // (0.3f gives 0.3, not the widened 0.30000001192092896).
  static nlohmann::ordered_json Float(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = value;
    std::from_chars(text, written.ptr, shortest);
    return shortest;
  }
  // Throws nlohmann::ordered_json::exception (parse_error, type_error, ...) on text that is not
  // valid JSON for T.
  template <class T>
  static T FromJson(std::string_view text) {
    return nlohmann::ordered_json::parse(text).template get<T>();
  }
};

// A JSON object of named values.
class QJsonObject {
 public:
  QJsonObject() : values_(nlohmann::ordered_json::object()) {}
  explicit QJsonObject(nlohmann::ordered_json values);

  nlohmann::ordered_json& operator[](const std::string& key) { return values_[key]; }
  const nlohmann::ordered_json* Find(std::string_view key) const;
  bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
  size_t Count() const { return values_.size(); }
  const nlohmann::ordered_json& Values() const { return values_; }

  std::string ToJson() const { return QJson::Dump(values_); }
  // Throws on text that is not a JSON object.
  static QJsonObject FromJson(std::string_view json);

 private:
  nlohmann::ordered_json values_;
};

// Raised by the strict conversions.
class QConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Strict unboxing: the value must already be exactly that type; null or any other type is a
// QConversionError (no widening, no parsing). For JSON values, integers unbox only as 64-bit
// integers and numbers with a fraction only as doubles.
class Extension {
 public:
  static int64_t ToQLong(const QValue& v);
  static int32_t ToQInt(const QValue& v);
  static float ToQFloat(const QValue& v);
  static double ToQDouble(const QValue& v);
  static bool ToQBool(const QValue& v);

  static int64_t ToQLong(const nlohmann::ordered_json& v);
  static int32_t ToQInt(const nlohmann::ordered_json& v);
  static float ToQFloat(const nlohmann::ordered_json& v);
  static double ToQDouble(const nlohmann::ordered_json& v);
  static bool ToQBool(const nlohmann::ordered_json& v);

  template <class T>
  static std::string ToQJson(const T& value) {
    return QJson::ToJson(value);
  }
};

}  // namespace QGame
