#pragma once
// Builds the compact JSON texts analytics reports carry. `Result` and `Data` are made once and
// reused (emptied) by every call.

#include <string>
#include <vector>

#include "sdk/q_value.h"
#include "sdk/sdk_enums.h"
#include "sdk/services/q_json.h"

namespace QGame {

class ReportDataCreator {
 public:
  nlohmann::ordered_json Result = nlohmann::ordered_json::object();
  nlohmann::ordered_json Data = nlohmann::ordered_json::object();

  // {"eventName": ..., "data": {fieldName: value}, "level": n}. A blank field name leaves data empty.
  std::string CreateReportJson(const std::string& eventName, const std::string& fieldName, const std::string& value,
                               EventLevel level);
  std::string CreateReportJson(const std::string& eventName, const std::string& fieldName, float value,
                               EventLevel level);
  std::string CreateReportJson(const std::string& eventName, const std::string& fieldName, int value, EventLevel level);
  // `values` is read in pairs (key, value); a last key without a value is ignored.
  std::string CreateReportJson(const std::string& eventName, const std::vector<QValue>& values, EventLevel level);

  // The data object alone; the level is not used.
  std::string CreateDataReportJson(const std::string& fieldName, const std::string& value, EventLevel level);
  std::string CreateDataReportJson(const std::string& fieldName, int value, EventLevel level);
  std::string CreateDataReportJson(const std::string& fieldName, float value, EventLevel level);
  std::string CreateDataReportJson(const std::vector<QValue>& values, EventLevel level);

 private:
  void fillField(const std::string& fieldName, nlohmann::ordered_json value);
  void fillPairs(const std::vector<QValue>& values);
  std::string result(const std::string& eventName, EventLevel level);
};

}  // namespace QGame
