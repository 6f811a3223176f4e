#pragma once
// Where the publisher platform server ("QGP") lives. The hosts are deployment settings
// (SdkEndpoints); only the paths below them are fixed here.

#include <string>

namespace QGame {

struct QGPAddress {
  std::string ServiceBaseAddress;
  std::string UserApiBaseAddress;
  std::string ToolsApiBaseAddress;
};

class QGPSetting {
 public:
  // The development server: service under "/qgp", user API under "/qgp/qgp_user".
  static QGPAddress DevelopmentAddress();
  // The platform API host: service at its root, user API under "/qgp_user".
  static QGPAddress ReleaseAddress();
  static bool Development;
  static QGPAddress Address() { return Development ? DevelopmentAddress() : ReleaseAddress(); }
};

}  // namespace QGame
