#pragma once
// The records of the cloud-archive back-ends: the whole-document archive and the mini-game SDK
// server's answers, and the local simulation's stored archive.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sdk/services/q_json.h"

namespace QGame {

struct ArchiveDataItem {
  std::string key;
  int64_t version = 0;
  std::string content;
};

// The whole archive as one document. WriteTime is server-aligned Unix milliseconds (−1 when new).
struct CloudArchiveData {
  int64_t WriteTime = -1;
  std::vector<ArchiveDataItem> Items;
  // Updates the first item with an equal key, or appends one.
  void SetItem(const std::string& key, int64_t version, const std::string& content);
  const ArchiveDataItem* Find(const std::string& key) const;
};

struct DateItem {
  std::string archive;
  bool hasArchive = false;
};
struct GetGameArchiveRsp {
  bool succeed = false;
  int64_t code = 0;
  std::string codeMsg;
  DateItem data;
};
struct SyncGameArchiveRsp {
  bool succeed = false;
  int64_t code = 0;
  std::string codeMsg;
  nlohmann::ordered_json data;
};

QJSON_RECORD(ArchiveDataItem, key, version, content)
QJSON_RECORD(CloudArchiveData, WriteTime, Items)
QJSON_RECORD(DateItem, archive, hasArchive)
QJSON_RECORD(GetGameArchiveRsp, succeed, code, codeMsg, data)
QJSON_RECORD(SyncGameArchiveRsp, succeed, code, codeMsg, data)

// The local simulation's stored archive: {"<key>": {"Key", "Version", "Content"}, ...}.
class LocalHostCloudArchive {
 public:
  struct DataItem {
    std::string Key;
    int64_t Version = 0;
    std::string Content;
  };
  std::map<std::string, DataItem> Data;

  std::string ToJson() const;
  // Replaces Data with the parsed map; empty or blank text gives an empty map. Throws on text that
  // is not a JSON object of entries (Data is then left as it was).
  void FromJson(const std::string& text);
};
QJSON_RECORD(LocalHostCloudArchive::DataItem, Key, Version, Content)

}  // namespace QGame
