#pragma once
// Opening an address with the system's handler (a browser, the phone's store app).

#include <string>

namespace engine {

// True when the system took the address. Headless runs (the dummy video driver) open nothing.
bool openUrl(const std::string& url);

}  // namespace engine
