#pragma once
// An untyped value as the SDK's analytics bags and value lists carry it: nothing (null), a bool, a
// 32- or 64-bit integer, a float, a double or a text. The boxed type is kept exactly, because the
// strict conversions (Extension::ToQInt and friends) and the JSON writers depend on it.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace QGame {

class QValue {
 public:
  using Storage = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;

  QValue() = default;
  QValue(std::nullptr_t) {}
  QValue(bool v) : v_(v) {}
  QValue(int32_t v) : v_(v) {}
  QValue(int64_t v) : v_(v) {}
  QValue(float v) : v_(v) {}
  QValue(double v) : v_(v) {}
  QValue(std::string v) : v_(std::move(v)) {}
  QValue(const char* v) : v_(v ? Storage(std::string(v)) : Storage()) {}
  QValue(std::string_view v) : v_(std::string(v)) {}
  // Other integer types (unsigned, short) box as 64-bit integers.
  template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool> &&
                                          !std::is_same_v<I, int32_t> && !std::is_same_v<I, int64_t>,
                                      int> = 0>
  QValue(I v) : v_(static_cast<int64_t>(v)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
  template <class T>
  bool Is() const {
    return std::holds_alternative<T>(v_);
  }
  template <class T>
  const T* Get() const {
    return std::get_if<T>(&v_);
  }
  const Storage& storage() const { return v_; }

  // The value's text form: "" for null, "True"/"False", decimal integers, the shortest decimal text
  // that reads back as the same float or double, the text itself.
  std::string Text() const;

  bool operator==(const QValue& o) const { return v_ == o.v_; }

 private:
  Storage v_;
};

// JSON: null, boolean, integer, number (a float is written from its shortest decimal text, so 0.1f
// gives 0.1) or string.
void to_json(nlohmann::ordered_json& j, const QValue& v);
void from_json(const nlohmann::ordered_json& j, QValue& v);

}  // namespace QGame
