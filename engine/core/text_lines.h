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

  // The next line without its end; false after the last one. Lines end with LF, CR LF or a lone CR
  // (files saved on any system read the same). A text ending in a line end yields a last, empty
  // line, as every reader skips blank lines anyway.
  bool next(std::string_view& line) {
    if (pos_ > text_.size()) return false;
    size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (end < text_.size() && text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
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
