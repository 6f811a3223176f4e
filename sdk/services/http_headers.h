#pragma once
// HTTP header fields in the order they were set. Names compare without regard to case (as HTTP
// does); setting a name again replaces the earlier value in its place.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/services/q_json_fwd.h"

namespace QGame {

class HttpHeaders {
 public:
  using Entry = std::pair<std::string, std::string>;

  HttpHeaders() = default;
  HttpHeaders(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) Set(e.first, e.second);
  }

  void Set(std::string name, std::string value);
  // Appends to a field that is already present with ", " (repeated response fields).
  void Append(std::string name, std::string value);
  const std::string* Get(std::string_view name) const;
  bool ContainsKey(std::string_view name) const { return Get(name) != nullptr; }
  size_t Count() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void Clear() { entries_.clear(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  bool operator==(const HttpHeaders& o) const { return entries_ == o.entries_; }

  static bool SameName(std::string_view a, std::string_view b);

 private:
  std::vector<Entry> entries_;
};

// A JSON object of name → value.
QJSON_DECLARE(HttpHeaders)

}  // namespace QGame
