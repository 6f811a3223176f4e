// libFuzzer target for the input script reader: any bytes in, a script or one error line out, never a
// crash, a hang or an error line that echoes the input at length.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::InputScript script;
  std::string error;
  if (engine::InputScript::parse(text, script, &error)) {
    long last = -1;
    for (const auto& e : script.events()) {
      if (e.frame < last) std::abort();  // sorted by frame
      last = e.frame;
    }
  } else if (error.empty() || error.size() > 400) {
    std::abort();
  }
  return 0;
}
