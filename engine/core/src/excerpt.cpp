/*
 * Turns raw text into a quoted preview for messages, cut to a number of characters. Printable
 * ASCII and valid UTF-8 sequences are copied, other bytes are escaped one at a time, so broken
 * input still gives a readable result.
 */
#include "engine/core/excerpt.h"

namespace engine {
namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when the bytes there are none.
size_t utf8Length(std::string_view text, size_t i) {
  const auto b = static_cast<unsigned char>(text[i]);
  size_t n = 0;
  unsigned cp = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
    cp = b & 0x1Fu;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    cp = b & 0x0Fu;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    cp = b & 0x07u;
  } else {
    return 0;
  }
  // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
  // counts as invalid.
  if (i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0u) != 0x80u) return 0;
    cp = (cp << 6) | (c & 0x3Fu);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not valid.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string excerpt(std::string_view text, size_t maxChars) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  size_t chars = 0;
  size_t i = 0;
  while (i < text.size() && chars < maxChars) {
    const auto b = static_cast<unsigned char>(text[i]);
    // One unit of input counts as one, however long it prints: a three-byte character and a byte
    // shown as \x1b each use one of maxChars.
    ++chars;
    if (b >= 0x20 && b < 0x7F) {
      if (b == '"' || b == '\\') out += '\\';
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    if (const size_t n = b >= 0x80 ? utf8Length(text, i) : 0; n > 0) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    switch (b) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0x0F];
    }
    ++i;
  }
  out += '"';
  // Added only when input is left over; the number is the size of the whole text, not of the rest.
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace engine
