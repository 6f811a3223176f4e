#pragma once
// Result records of the SDK's response family: a payment's result (PayRsp) and an initialisation's
// (InitSdkRsp, no fields of its own). The purchase flow of the game reads neither; they are the
// records a channel answers with when it reports through QRsp.

#include <string>

#include "sdk/services/q_rsp.h"

namespace QGame {

struct PayRsp : QRsp<> {
  bool success = false;
  std::string productId;
  std::string orderId;
};

struct InitSdkRsp : QRsp<> {};

inline void to_json(nlohmann::ordered_json& j, const PayRsp& v) {
  to_json(j, static_cast<const QRsp<>&>(v));
  j["success"] = v.success;
  j["productId"] = v.productId;
  j["orderId"] = v.orderId;
}
inline void from_json(const nlohmann::ordered_json& j, PayRsp& v) {
  from_json(j, static_cast<QRsp<>&>(v));
  if (auto it = j.find("success"); it != j.end() && !it->is_null()) it->get_to(v.success);
  if (auto it = j.find("productId"); it != j.end() && !it->is_null()) it->get_to(v.productId);
  if (auto it = j.find("orderId"); it != j.end() && !it->is_null()) it->get_to(v.orderId);
}
inline void to_json(nlohmann::ordered_json& j, const InitSdkRsp& v) {
  to_json(j, static_cast<const QRsp<>&>(v));
}
inline void from_json(const nlohmann::ordered_json& j, InitSdkRsp& v) {
  from_json(j, static_cast<QRsp<>&>(v));
}

}  // namespace QGame
