/*
 * Turns a JSON resource into a configuration object and shares one parsed copy among callers. A
 * request resolves the resource, compares its path, modification time and size with the cached
 * values, and parses again only if something differs. Parsing starts from the default object and
 * overwrites the fields whose keys hold a usable value, gathering complaints as text rather than
 * failing. An optional channel override is then laid over the result. One mutex guards the cache,
 * so loading, overriding and unloading may come from different threads.
 */
#include "sdk/services/app_config_asset.h"

#include <filesystem>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/storage/resources.h"

namespace QGame {
namespace {

using Json = nlohmann::ordered_json;

// `asset` is null before the first load and after a reset, which forces the next request to load.
// `path`, `stamp` and `size` describe the file that the asset came from.
struct Cache {
  std::mutex mutex;
  std::shared_ptr<const AppConfigAsset> asset;  // _instance
  std::filesystem::path path;
  std::filesystem::file_time_type stamp{};
  uintmax_t size = 0;
  std::string complainedAbout;  // the path of the last error line, so it is written once
  // Kept apart from the asset, so it survives both a reload and Unload().
  std::optional<AppChannel> channelOverride;
};

// A function-local static is built on first use, so the cache also works for callers that run
// during static initialization.
Cache& cache() {
  static Cache c;
  return c;
}

std::string fileName() { return std::string(AppConfigAsset::kResourcePath) + ".json"; }

void note(std::string* errors, const std::string& line) {
  if (errors) *errors += line + "\n";
}

// An integer is cast straight to the enum, while a text goes through `parse`. A missing or null
// key leaves `out` at its default without a complaint; an unknown name or another JSON type does
// the same but adds a line to `errors`.
template <class E, class ParseFn>
void readEnum(const Json& j, const char* key, E& out, ParseFn parse, std::string* errors) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  if (it->is_number_integer()) {
    out = static_cast<E>(it->get<int>());
  } else if (it->is_string()) {
    if (auto v = parse(it->get<std::string>())) {
      out = *v;
    } else {
      note(errors, std::string(key) + ": unknown value \"" + it->get<std::string>() + "\"");
    }
  } else {
    note(errors, std::string(key) + ": expected a number or a name");
  }
}

void readString(const Json& j, const char* key, std::string& out, std::string* errors) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  if (it->is_string()) {
    out = it->get<std::string>();
  } else {
    note(errors, std::string(key) + ": expected a text");
  }
}

// Only JSON integers pass: 3 is stored, while 3.0 parses as a floating-point number and is noted
// as an error.
void readInt(const Json& j, const char* key, int& out, std::string* errors) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  if (it->is_number_integer()) {
    out = it->get<int>();
  } else {
    note(errors, std::string(key) + ": expected a whole number");
  }
}

void readBool(const Json& j, const char* key, bool& out, std::string* errors) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  if (it->is_boolean()) {
    out = it->get<bool>();
  } else {
    note(errors, std::string(key) + ": expected true or false");
  }
}

}  // namespace

AppConfigAsset AppConfigAsset::Parse(const std::string& json, std::string* errors) {
  AppConfigAsset a;
  // The `false` turns off exceptions, so malformed text yields a discarded value, which the next
  // check rejects together with arrays and bare values.
  const Json j = Json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    note(errors, "not a JSON object");
    return a;
  }
  readEnum(j, "CHANNEL", a.CHANNEL, ParseAppChannel, errors);
  readEnum(j, "CHANNELS", a.CHANNELS, ParseAppChannel, errors);
  readString(j, "BYTE_DANCE_VIDEO_AD_ID", a.BYTE_DANCE_VIDEO_AD_ID, errors);
  readString(j, "BYTE_DANCE_INTERS_AD_ID", a.BYTE_DANCE_INTERS_AD_ID, errors);
  readString(j, "VERSION", a.VERSION, errors);
  readEnum(j, "BUILD_TYPE", a.BUILD_TYPE, ParseBuildType, errors);
  readString(j, "BUILD_DATE_TIME", a.BUILD_DATE_TIME, errors);
  readInt(j, "BYTE_DANCE_ANDROID_CHANNEL_ID", a.BYTE_DANCE_ANDROID_CHANNEL_ID, errors);
  readInt(j, "DOUYIN_QSDK_CHANNEL_ID", a.DOUYIN_QSDK_CHANNEL_ID, errors);
  readBool(j, "BYTE_DANCE_GE_IS_ON", a.BYTE_DANCE_GE_IS_ON, errors);
  readString(j, "BYTE_DANCE_GE_ACCESS_TOKEN", a.BYTE_DANCE_GE_ACCESS_TOKEN, errors);
  readString(j, "BYTE_DANCE_GE_AES_KEY", a.BYTE_DANCE_GE_AES_KEY, errors);
  readInt(j, "BYTE_DANCE_GE_VERSION", a.BYTE_DANCE_GE_VERSION, errors);
  return a;
}

std::shared_ptr<const AppConfigAsset> AppConfigAsset::Instance() {
  Cache& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  const auto resolved = engine::Resources::resolve(fileName());
  std::error_code ec;
  std::filesystem::file_time_type stamp{};
  uintmax_t size = 0;
  bool present = resolved && std::filesystem::is_regular_file(*resolved, ec);
  if (present) {
    stamp = std::filesystem::last_write_time(*resolved, ec);
    size = std::filesystem::file_size(*resolved, ec);
    present = !ec;
  }
  // When nothing resolves, the bare file name stands in, so there is still a path to compare and
  // to name in the log.
  const std::filesystem::path path = resolved.value_or(std::filesystem::path(fileName()));
  // While the file is missing, an asset cached for the same path stays in use. A file that is
  // present must match in both time and size, so one that appears after defaults were cached is
  // picked up.
  const bool fresh = c.asset && c.path == path && (!present || (c.stamp == stamp && c.size == size));
  if (!fresh) {
    AppConfigAsset loaded;
    if (!present) {
      if (c.complainedAbout != path.string()) {
        c.complainedAbout = path.string();
        engine::Log::error("[AppConfigAsset] the config asset \"" + std::string(kResourcePath) + "\" is missing (" +
                           path.string() + "); this build runs with the default configuration");
      }
    } else {
      const auto text = engine::Resources::readText(fileName());
      std::string errors;
      // Text that cannot be read becomes "", which Parse() reports as not being a JSON object,
      // leaving the defaults.
      loaded = Parse(text.value_or(""), &errors);
      if (!errors.empty()) {
        // note() ends each line with a newline; the last one is cut off here.
        engine::Log::error("[AppConfigAsset] " + path.string() + ": " + errors.substr(0, errors.size() - 1));
      }
    }
    // A reload puts a new object in place instead of editing the old one, so callers that still
    // hold the earlier pointer see unchanged values.
    c.asset = std::make_shared<const AppConfigAsset>(std::move(loaded));
    c.path = path;
    c.stamp = stamp;
    c.size = size;
  }
  // The shared asset is const, so the override goes into a copy. On the next call CHANNEL already
  // matches and no further copy is made.
  if (c.channelOverride && c.asset->CHANNEL != *c.channelOverride) {
    auto copy = std::make_shared<AppConfigAsset>(*c.asset);
    copy->CHANNEL = *c.channelOverride;
    c.asset = copy;
  }
  return c.asset;
}

void AppConfigAsset::SetChannelOverride(std::optional<AppChannel> channel) {
  Cache& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.channelOverride = channel;
  c.asset.reset();  // re-read, so removing the override restores the file's value
}

// Forgetting the reported path lets a file that is still missing be logged again.
void AppConfigAsset::Unload() {
  Cache& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.asset.reset();
  c.complainedAbout.clear();
}

}  // namespace QGame
