/*
 * Stores archive entries by key and converts the local archive to and from JSON text.
 */
#include "sdk/services/cloud_archive_records.h"

#include <algorithm>
#include <cctype>

namespace QGame {

// Replaces an existing key in place, so it keeps its position and is not duplicated.
void CloudArchiveData::SetItem(const std::string& key, int64_t version, const std::string& content) {
  for (ArchiveDataItem& item : Items) {
    if (item.key == key) {
      item.version = version;
      item.content = content;
      return;
    }
  }
  Items.push_back({key, version, content});
}

// The pointer refers into Items and may dangle once SetItem() appends.
const ArchiveDataItem* CloudArchiveData::Find(const std::string& key) const {
  for (const ArchiveDataItem& item : Items) {
    if (item.key == key) return &item;
  }
  return nullptr;
}

std::string LocalHostCloudArchive::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const auto& [key, item] : Data) j[key] = item;
  return QJson::Dump(j);
}

// Blank text means an empty archive. Malformed text or a non-object throws.
void LocalHostCloudArchive::FromJson(const std::string& text) {
  if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; })) {
    Data.clear();
    return;
  }
  const auto j = nlohmann::ordered_json::parse(text);
  if (!j.is_object()) throw nlohmann::ordered_json::type_error::create(302, "the stored archive is not an object", &j);
  // Entries are collected separately first, so a throw halfway leaves Data untouched.
  std::map<std::string, DataItem> parsed;
  for (auto it = j.begin(); it != j.end(); ++it) parsed[it.key()] = it.value().get<DataItem>();
  Data = std::move(parsed);
}

}  // namespace QGame
