#include "sdk/services/report_data_creator.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "sdk/sdk_text.h"

namespace QGame {
namespace {

bool blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

void ReportDataCreator::fillField(const std::string& fieldName, nlohmann::ordered_json value) {
  Data = nlohmann::ordered_json::object();
  if (!blank(fieldName)) Data[fieldName] = std::move(value);
}

void ReportDataCreator::fillPairs(const std::vector<QValue>& values) {
  Data = nlohmann::ordered_json::object();
  for (size_t i = 0; i + 1 < values.size(); i += 2) {
    const QValue& key = values[i];
    const QValue& value = values[i + 1];
    if (key.IsNull()) continue;  // a pair needs a key
    nlohmann::ordered_json v;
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
