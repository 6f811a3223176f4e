/*
 * Holds one process-wide set of service endpoints, read from a JSON resource on first use and then
 * served from memory. Set replaces the set without reading the resource, and Reset empties the
 * cache so that the next Current loads again. One mutex guards all three.
 */
#include "sdk/services/sdk_endpoints.h"

#include <mutex>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/storage/resources.h"

namespace QGame {
namespace {

std::mutex g_mutex;
std::optional<SdkEndpoints> g_current;

SdkEndpoints load() {
  SdkEndpoints e;
  if (!engine::Resources::exists(SdkEndpoints::kResourcePath)) return e;
  const auto text = engine::Resources::readText(SdkEndpoints::kResourcePath);
  // Parsing runs without exceptions: unreadable text becomes "", which is discarded as invalid
  // JSON and ends in the error below.
  const auto j = nlohmann::ordered_json::parse(text.value_or(""), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Log::error(std::string("[SdkEndpoints] ") + SdkEndpoints::kResourcePath + " is not a JSON object; ignored");
    return e;
  }
  try {
    // An absent key leaves the member's default; a value of the wrong type throws and ends in the
    // catch below.
    if (auto it = j.find("PlatformApiBaseUrl"); it != j.end()) e.PlatformApiBaseUrl = it->get<std::string>();
    if (auto it = j.find("IpLocationBaseUrl"); it != j.end()) e.IpLocationBaseUrl = it->get<std::string>();
    if (auto it = j.find("SeaTimeUrls"); it != j.end()) e.SeaTimeUrls = it->get<std::vector<std::string>>();
    for (auto [name, field] : {std::pair{"QgpDevelopmentBaseUrl", &e.QgpDevelopmentBaseUrl},
                               std::pair{"ToolsApiBaseUrl", &e.ToolsApiBaseUrl},
                               std::pair{"MiniGameSdkBaseUrl", &e.MiniGameSdkBaseUrl},
                               std::pair{"QgpDevelopmentPassword", &e.QgpDevelopmentPassword}}) {
      if (auto it = j.find(name); it != j.end()) *field = it->get<std::string>();
    }
  } catch (const nlohmann::ordered_json::exception& ex) {
    engine::Log::error(std::string("[SdkEndpoints] ") + SdkEndpoints::kResourcePath + ": " + ex.what());
    // Returns a fresh object because e may already hold the values read before the bad one.
    return SdkEndpoints{};
  }
  return e;
}

}  // namespace

const SdkEndpoints& SdkEndpoints::Current() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // A failed load is cached too, as defaults, so the resource is not tried again until Reset. The
  // returned reference points into g_current and must not be kept across Set or Reset.
  if (!g_current) g_current = load();
  return *g_current;
}

void SdkEndpoints::Set(SdkEndpoints endpoints) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_current = std::move(endpoints);
}

void SdkEndpoints::Reset() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_current.reset();
}

}  // namespace QGame
