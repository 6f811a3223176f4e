/*
 * Turns a QValue, a variant holding nothing, a bool, an integer, a floating number or a string,
 * into display text and into JSON and back. Text and to_json dispatch on the stored alternative
 * through std::visit, so a new alternative needs handling in both visitors. Floats go through
 * SdkText::Float in both, which keeps the text and JSON forms in agreement. Reading back widens:
 * int32_t returns as int64_t and float as double.
 */
#include "sdk/q_value.h"

#include <charconv>
#include <cstdlib>

#include "sdk/sdk_text.h"
#include "sdk/services/q_json.h"

namespace QGame {

std::string QValue::Text() const {
  struct Visitor {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(bool b) const { return SdkText::Bool(b); }
    std::string operator()(int32_t i) const { return std::to_string(i); }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(float f) const { return SdkText::Float(f); }
    std::string operator()(double d) const { return SdkText::Double(d); }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, v_);
}

void to_json(nlohmann::ordered_json& j, const QValue& v) {
  struct Visitor {
    nlohmann::ordered_json& j;
    void operator()(std::monostate) const { j = nullptr; }
    void operator()(bool b) const { j = b; }
    void operator()(int32_t i) const { j = i; }
    void operator()(int64_t i) const { j = i; }
    // The float's own shortest text, read as a double: 0.1f is written 0.1, not 0.10000000149011612.
    void operator()(float f) const { j = std::strtod(SdkText::Float(f).c_str(), nullptr); }
    void operator()(double d) const { j = d; }
    void operator()(const std::string& s) const { j = s; }
  };
  std::visit(Visitor{j}, v.storage());
}

void from_json(const nlohmann::ordered_json& j, QValue& v) {
  switch (j.type()) {
    case nlohmann::ordered_json::value_t::null: v = QValue(); break;
    case nlohmann::ordered_json::value_t::boolean: v = QValue(j.get<bool>()); break;
    case nlohmann::ordered_json::value_t::number_integer: v = QValue(j.get<int64_t>()); break;
    // The JSON parser marks non-negative integers as unsigned, so a plain 7 lands here and becomes
    // int64_t 7. 9223372036854775808 is one above INT64_MAX and is kept as a double, at the cost
    // of exact digits.
    case nlohmann::ordered_json::value_t::number_unsigned: {
      const uint64_t u = j.get<uint64_t>();
      v = u <= static_cast<uint64_t>(INT64_MAX) ? QValue(static_cast<int64_t>(u)) : QValue(static_cast<double>(u));
      break;
    }
    case nlohmann::ordered_json::value_t::number_float: v = QValue(j.get<double>()); break;
    case nlohmann::ordered_json::value_t::string: v = QValue(j.get<std::string>()); break;
    // Arrays and objects have no alternative of their own, so they are kept as their JSON text.
    default: v = QValue(QJson::Dump(j)); break;
  }
}

// ---------------------------------------------------------------- SdkText

std::string SdkText::Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      const size_t close = pattern.find('}', i + 1);
      if (close != std::string_view::npos && close > i + 1) {
        size_t index = 0;
        const auto digits = pattern.substr(i + 1, close - i - 1);
        const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The whole text between the braces must be a valid index. With one argument X, "a{0}b{1}"
        // gives "aXb{1}"; anything unmatched is copied literally.
        if (ec == std::errc() && ptr == digits.data() + digits.size() && index < args.size()) {
          out.append(*(args.begin() + index));
          i = close;
          continue;
        }
      }
    }
    out.push_back(pattern[i]);
  }
  return out;
}

// Shortest text that reads back as the same float, independent of locale. to_chars writes no
// terminator, so r.ptr marks the end.
std::string SdkText::Float(float v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string SdkText::Double(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace QGame
