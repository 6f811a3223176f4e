#pragma once
// KVItems: the analytics parameter bag (untyped keys and values, unique keys, insertion order kept),
// and the string-keyed map channels hand to their analytics back-ends.

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sdk/q_value.h"

namespace QGame {

class KVItems {
 public:
  using Entry = std::pair<QValue, QValue>;

  KVItems() = default;
  KVItems(std::initializer_list<Entry> entries);

  // Adds a new key. Throws std::invalid_argument when the key is already present (keys are unique).
  void Add(QValue key, QValue value);
  // Adds or replaces.
  void Set(QValue key, QValue value);
  const QValue* Find(const QValue& key) const;
  bool ContainsKey(const QValue& key) const { return Find(key) != nullptr; }
  size_t Count() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void Clear() { entries_.clear(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  bool operator==(const KVItems& o) const { return entries_ == o.entries_; }

 private:
  std::vector<Entry> entries_;
};

// A JSON object whose members are the keys' text forms.
void to_json(nlohmann::ordered_json& j, const KVItems& v);

// String-keyed values in insertion order; a later equal key replaces the earlier value.
struct TrackDictionary {
  std::vector<std::pair<std::string, QValue>> Items;
  void Set(std::string key, QValue value);
  const QValue* Find(std::string_view key) const;
  bool operator==(const TrackDictionary& o) const { return Items == o.Items; }
};
void to_json(nlohmann::ordered_json& j, const TrackDictionary& v);

class KVItemsExtension {
 public:
  // Keys become their text; a null value becomes the integer 1; numbers stay numbers; a bool becomes
  // the text "true" or "false"; anything else its text.
  static TrackDictionary ToTrackDictionaryData(const KVItems& items);
};

}  // namespace QGame
