#pragma once
// Walks a text line by line for the small line-based formats (sound descriptions, input scripts),
// counting lines from 1 so that error messages can name them.
//
//   TextLines lines(text);
//   std::string_view line;
//   while (lines.next(line)) { ... lines.number() ... }

#include <string_view>

namespace engine {

class TextLines {
 public:
  explicit TextLines(std::string_view text) : text_(text) {}

  // The next line without its '\n'; false after the last one. A text ending in '\n' yields a last,
  // empty line, as every reader skips blank lines anyway.
  bool next(std::string_view& line) {
    if (pos_ > text_.size()) return false;
    size_t nl = text_.find('\n', pos_);
    if (nl == std::string_view::npos) nl = text_.size();
    line = text_.substr(pos_, nl - pos_);
    pos_ = nl + 1;
    ++number_;
    return true;
  }
  // Number of the line last returned by next(), from 1.
  int number() const { return number_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int number_ = 0;
};

}  // namespace engine
