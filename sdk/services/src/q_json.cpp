/*
 * Wraps parsed JSON objects and converts loosely typed values to exact C++ types. Conversions are
 * strict: a value of another type throws QConversionError instead of being rounded, widened or
 * parsed from text.
 */
#include "sdk/services/q_json.h"

namespace QGame {

QJsonObject::QJsonObject(nlohmann::ordered_json values) : values_(std::move(values)) {
  if (!values_.is_object()) throw nlohmann::ordered_json::type_error::create(302, "QJsonObject needs an object", &values_);
}

// Null means the key is absent; a key whose value is JSON null still gives a pointer. The pointer
// refers into values_, so it must not outlive this object.
const nlohmann::ordered_json* QJsonObject::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &*it;
}

// Malformed text throws from parse; valid text that is not an object, such as [1], throws from the
// constructor.
QJsonObject QJsonObject::FromJson(std::string_view json) { return QJsonObject(nlohmann::ordered_json::parse(json)); }

namespace {

template <class T>
T strictGet(const QValue& v, const char* target) {
  if (const T* p = v.Get<T>()) return *p;
  throw QConversionError(std::string("cannot convert ") + (v.IsNull() ? "null" : "\"" + v.Text() + "\"") + " of another type to " +
                         target);
}

[[noreturn]] void jsonMismatch(const nlohmann::ordered_json& v, const char* target) {
  throw QConversionError(std::string("cannot convert JSON ") + v.type_name() + " to " + target);
}

}  // namespace

int64_t Extension::ToQLong(const QValue& v) { return strictGet<int64_t>(v, "int64"); }
int32_t Extension::ToQInt(const QValue& v) { return strictGet<int32_t>(v, "int32"); }
float Extension::ToQFloat(const QValue& v) { return strictGet<float>(v, "float"); }
double Extension::ToQDouble(const QValue& v) { return strictGet<double>(v, "double"); }
bool Extension::ToQBool(const QValue& v) { return strictGet<bool>(v, "bool"); }

int64_t Extension::ToQLong(const nlohmann::ordered_json& v) {
  if (v.is_number_integer()) {
    // 9223372036854775807 passes, while 9223372036854775808 is refused because it would turn
    // negative as int64.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) jsonMismatch(v, "int64");
    return v.get<int64_t>();
  }
  jsonMismatch(v, "int64");
}
// JSON integers read as 64-bit values, so they never unbox as 32-bit ones, as with QValue.
int32_t Extension::ToQInt(const nlohmann::ordered_json& v) { jsonMismatch(v, "int32"); }
// Throws for every input: JSON fractions are held as double, so callers use ToQDouble.
float Extension::ToQFloat(const nlohmann::ordered_json& v) { jsonMismatch(v, "float"); }
double Extension::ToQDouble(const nlohmann::ordered_json& v) {
  // 3.0 converts but 3 does not, since it parses as an integer.
  if (v.is_number_float()) return v.get<double>();
  jsonMismatch(v, "double");
}
bool Extension::ToQBool(const nlohmann::ordered_json& v) {
  if (v.is_boolean()) return v.get<bool>();
  jsonMismatch(v, "bool");
}

}  // namespace QGame
