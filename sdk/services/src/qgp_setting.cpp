/*
 * Builds the development and release address sets from the current SdkEndpoints on each call; they
 * differ in base and in the "/qgp" prefix, and share the tools address.
 */
#include "sdk/services/qgp_setting.h"

#include "sdk/services/sdk_endpoints.h"

namespace QGame {

bool QGPSetting::Development = false;

QGPAddress QGPSetting::DevelopmentAddress() {
  const SdkEndpoints& e = SdkEndpoints::Current();
  return {e.QgpDevelopmentBaseUrl + "/qgp", e.QgpDevelopmentBaseUrl + "/qgp/qgp_user", e.ToolsApiBaseUrl};
}

QGPAddress QGPSetting::ReleaseAddress() {
  const SdkEndpoints& e = SdkEndpoints::Current();
  return {e.PlatformApiBaseUrl, e.PlatformApiBaseUrl + "/qgp_user", e.ToolsApiBaseUrl};
}

}  // namespace QGame
