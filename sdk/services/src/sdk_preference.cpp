/*
 * Supplies default area and game data, a global preference pointer, and a test user name that is
 * made on first request and then kept. The global pointer is only stored here, so whoever sets it
 * must keep the object alive or set null first.
 */
#include "sdk/services/sdk_preference.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "sdk/services/device_info.h"

namespace QGame {
namespace {
SdkPreference* g_global = nullptr;  // _global
}

SdkPreference* SdkPreference::Global() { return g_global; }
void SdkPreference::SetGlobal(SdkPreference* preference) { g_global = preference; }

AreaData SdkPreference::DefaultAreaData() {
  QGame::AreaData a;
  a.country = "海外";
  a.ip = "127.0.0.1";
  a.code = 200;
  a.desc = "success";
  return a;
}

std::string SdkPreference::DefaultGameJson() {
  return "{\r\n  \"matchVersion\": \"1.0.0.0\",\r\n  \"gameChannelCodeNo\": \"12345\",\r\n  \"debugFlag\": true\r\n}";
}

std::string SdkPreference::TestUserTimeText(int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char buf[96];
  // tm_year counts from 1900 and tm_mon from 0, hence the additions: 124 and 0 print as 202401.
  // UTC keeps the text independent of the machine's time zone.
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec, utc.tm_sec);
  return buf;
}

void SdkPreference::QGPApiNewTestUser() {
  const int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  QGPApi_UserName = "test_dev_" + DeviceInfo::UniqueId() + "_" + TestUserTimeText(now);
}

std::string SdkPreference::GetQGPApiUserName() {
  // The name stays the same across calls until QGPApiNewTestUser replaces it.
  if (QGPApi_UserName.empty()) QGPApiNewTestUser();
  return QGPApi_UserName;
}

}  // namespace QGame
