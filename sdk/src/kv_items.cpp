/*
 * Implements two insertion-ordered key/value lists and the conversion from one to the other for
 * tracking. Look-ups scan linearly and compare keys with ==. Both lists serialise to JSON objects
 * that keep their order.
 */
#include "sdk/kv_items.h"

#include <stdexcept>

#include "sdk/services/q_json.h"

namespace QGame {

KVItems::KVItems(std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) Add(e.first, e.second);
}

void KVItems::Add(QValue key, QValue value) {
  // A duplicate throws before anything is stored; the initializer-list constructor goes through
  // here too, so repeated keys throw there as well.
  if (Find(key)) throw std::invalid_argument("KVItems: the key \"" + key.Text() + "\" is already present");
  entries_.emplace_back(std::move(key), std::move(value));
}

// Unlike Add, an existing key is overwritten and keeps its position.
void KVItems::Set(QValue key, QValue value) {
  for (Entry& e : entries_) {
    if (e.first == key) {
      e.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

// Returns a pointer to the stored value, not a copy, or null if the key is absent.
const QValue* KVItems::Find(const QValue& key) const {
  for (const Entry& e : entries_) {
    if (e.first == key) return &e.second;
  }
  return nullptr;
}

void to_json(nlohmann::ordered_json& j, const KVItems& v) {
  // Makes an empty list come out as {} instead of null.
  j = nlohmann::ordered_json::object();
  for (const auto& [key, value] : v) j[key.Text()] = value;
}

void TrackDictionary::Set(std::string key, QValue value) {
  for (auto& item : Items) {
    if (item.first == key) {
      item.second = std::move(value);
      return;
    }
  }
  Items.emplace_back(std::move(key), std::move(value));
}

const QValue* TrackDictionary::Find(std::string_view key) const {
  for (const auto& item : Items) {
    if (item.first == key) return &item.second;
  }
  return nullptr;
}

void to_json(nlohmann::ordered_json& j, const TrackDictionary& v) {
  j = nlohmann::ordered_json::object();
  for (const auto& [key, value] : v.Items) j[key] = value;
}

TrackDictionary KVItemsExtension::ToTrackDictionaryData(const KVItems& items) {
  TrackDictionary out;
  for (const auto& [key, value] : items) {
    QValue converted;
    if (value.IsNull()) {
      // A null value is sent as the number 1.
      converted = QValue(1);
    } else if (const bool* b = value.Get<bool>()) {
      converted = QValue(*b ? "true" : "false");
    } else {
      converted = value;  // numbers stay numbers, texts stay texts
    }
    // Set, not an append: keys with equal Text() merge, the last value winning.
    out.Set(key.Text(), std::move(converted));
  }
  return out;
}

}  // namespace QGame
