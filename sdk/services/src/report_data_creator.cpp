/*
 * Builds the JSON text of a report event, either whole (event name, data, level) or as the data
 * object alone. A single field or a flat key, value, key, value list first goes into Data, which
 * is rebuilt from empty on each call; the whole form then puts a copy of it in Result and dumps
 * that. Data and Result outlive the call and nothing here locks them, so calls that share them
 * must not overlap.
 */
#include "sdk/services/report_data_creator.h"

#include <cstdint>
#include <cstdlib>

#include "sdk/sdk_text.h"

namespace QGame {
namespace {

bool whiteSpace(uint32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

// Empty, or only white space in the Unicode sense: a field name typed with an IME can be a
// full-width space (U+3000), which names no field either.
bool blank(const std::string& s) {
  // Decodes the UTF-8 by hand and stops at the first character that is not white space. Bytes that
  // do not decode also give false, so such a name still counts as a name.
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // The size test keeps the loop below from reading past the end when the last character is cut
    // short.
    if (len == 0 || i + len > s.size()) return false;
    uint32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (size_t k = 1; k < len; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      // Each following byte adds six bits: E3 80 80 starts as 3, becomes 0xC0, then 0x3000, the
      // full-width space.
      cp = (cp << 6) | (b & 0x3F);
    }
    if (!whiteSpace(cp)) return false;
    i += len;
  }
  return true;
}

}  // namespace

void ReportDataCreator::fillField(const std::string& fieldName, nlohmann::ordered_json value) {
  Data = nlohmann::ordered_json::object();
  // With a blank name Data stays an empty object, so a whole report still has its data entry, as
  // {}.
  if (!blank(fieldName)) Data[fieldName] = std::move(value);
}

void ReportDataCreator::fillPairs(const std::vector<QValue>& values) {
  Data = nlohmann::ordered_json::object();
  // Testing i + 1 avoids unsigned wrap-around on an empty list and leaves out a last key without a
  // value: of 5 items, only 0-1 and 2-3 are read as pairs.
  for (size_t i = 0; i + 1 < values.size(); i += 2) {
    const QValue& key = values[i];
    const QValue& value = values[i + 1];
    if (key.IsNull()) continue;  // a pair needs a key
    nlohmann::ordered_json v;
    // Both integer widths go through their decimal text into one 64-bit number, so the JSON holds
    // a number and not a quoted string.
    if (value.Is<int32_t>() || value.Is<int64_t>()) {
      v = std::strtoll(value.Text().c_str(), nullptr, 10);
    } else if (value.Is<float>() || value.Is<double>()) {
      v = std::strtod(value.Text().c_str(), nullptr);  // from the decimal text: 0.1f gives 0.1
    } else if (const bool* b = value.Get<bool>()) {
      v = *b;
    } else if (value.IsNull()) {
      v = nullptr;
    } else {
      v = value.Text();
    }
    Data[key.Text()] = std::move(v);  // a later equal key replaces the earlier value
  }
}

std::string ReportDataCreator::result(const std::string& eventName, EventLevel level) {
  // ordered_json keeps insertion order, so the text always lists eventName, data, level.
  Result = nlohmann::ordered_json::object();
  Result["eventName"] = eventName;
  Result["data"] = Data;
  Result["level"] = static_cast<int>(level);
  return QJson::Dump(Result);
}

std::string ReportDataCreator::CreateReportJson(const std::string& eventName, const std::string& fieldName,
                                                const std::string& value, EventLevel level) {
  Result = nlohmann::ordered_json::object();
  fillField(fieldName, value);
  return result(eventName, level);
}

std::string ReportDataCreator::CreateReportJson(const std::string& eventName, const std::string& fieldName,
                                                float value, EventLevel level) {
  Result = nlohmann::ordered_json::object();
  fillField(fieldName, static_cast<double>(value));  // widened as is: 0.1f gives 0.10000000149011612
  return result(eventName, level);
}

std::string ReportDataCreator::CreateReportJson(const std::string& eventName, const std::string& fieldName, int value,
                                                EventLevel level) {
  Result = nlohmann::ordered_json::object();
  fillField(fieldName, value);
  return result(eventName, level);
}

std::string ReportDataCreator::CreateReportJson(const std::string& eventName, const std::vector<QValue>& values,
                                                EventLevel level) {
  Result = nlohmann::ordered_json::object();
  fillPairs(values);
  return result(eventName, level);
}

std::string ReportDataCreator::CreateDataReportJson(const std::string& fieldName, const std::string& value,
                                                    EventLevel /*level*/) {
  // Only the data object is returned; the level is ignored and Result keeps what it held before.
  fillField(fieldName, value);
  return QJson::Dump(Data);
}

std::string ReportDataCreator::CreateDataReportJson(const std::string& fieldName, int value, EventLevel /*level*/) {
  fillField(fieldName, value);
  return QJson::Dump(Data);
}

std::string ReportDataCreator::CreateDataReportJson(const std::string& fieldName, float value, EventLevel /*level*/) {
  fillField(fieldName, static_cast<double>(value));
  return QJson::Dump(Data);
}

std::string ReportDataCreator::CreateDataReportJson(const std::vector<QValue>& values, EventLevel /*level*/) {
  fillPairs(values);
  return QJson::Dump(Data);
}

}  // namespace QGame
