// The log redactor on arbitrary bytes: never crashes, never reads out of bounds, and a token placed
// after a secret name in the middle of the input is always masked, whatever surrounds it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log_redactor.h"

namespace {
size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)engine::LogRedactor::redact(text);

  // The same bytes around a member that must lose its value.
  const std::string secret = "ZqX7fuzzSecret93";
  const size_t half = size / 2;
  const std::string line = text.substr(0, half) + " {\"access_token\":\"" + secret + "\"} " + text.substr(half);
  // The input may hold the same characters itself; the placed one at least must go.
  if (count(engine::LogRedactor::redact(line), secret) > count(text, secret)) std::abort();
  return 0;
}
