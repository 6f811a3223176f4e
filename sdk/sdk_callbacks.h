#pragma once
// Callback shapes shared by the facade and the channels. A callback that is empty is skipped.

#include <functional>
#include <string>

namespace QGame {

using SdkAction = std::function<void()>;
// fail(string): receives an error text.
using SdkFail = std::function<void(const std::string&)>;
template <class T>
using SdkResult = std::function<void(const T&)>;

}  // namespace QGame
