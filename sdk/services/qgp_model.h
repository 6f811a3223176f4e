/*
 * Holds the plain structs for login, payment and archive traffic and converts them to and from
 * ordered JSON. QJSON_RECORD covers the records with fixed fields, inner ones before those that
 * contain them, while Account and the archive envelope have handwritten conversions. Parsing does
 * not interpret ret, so an answer that parsed may still report a failure.
 */
#pragma once
// The platform server's wire records (JSON keys as the members are named).

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/sdk_records.h"
#include "sdk/services/q_json.h"

namespace QGame {
namespace QGP::Model {

struct User {
  int64_t last_login_time = 0;
  int64_t user_id = 0;
  std::string name;
  std::string token;
};
struct Account {};
struct Product {
  int32_t product_id = 0;
  std::string product_no;
  int32_t price = 0;
  std::string name;
};
struct OrderInfo {
  int32_t order_id = 0;
  Product product;
};
struct PayOrders {
  int32_t orders_num = 0;
  std::vector<OrderInfo> orders;
};
struct OrderInfoIOS {
  int32_t order_id = 0;
  Product product;
  std::string pay_url;
};

QJSON_RECORD(User, last_login_time, user_id, name, token)
inline void to_json(nlohmann::ordered_json& j, const Account&) {
  // A fresh JSON value is null, which from_json would refuse, so the empty object keeps Account
  // able to round-trip.
  j = nlohmann::ordered_json::object();
}
inline void from_json(const nlohmann::ordered_json& j, Account&) {
  // With no members to read, the shape is the only check: {} and {"x":1} pass, while null and []
  // throw.
  if (!j.is_object()) throw nlohmann::ordered_json::type_error::create(302, "expected an object for Account", &j);
}
QJSON_RECORD(Product, product_id, product_no, price, name)
QJSON_RECORD(OrderInfo, order_id, product)
QJSON_RECORD(PayOrders, orders_num, orders)
QJSON_RECORD(OrderInfoIOS, order_id, product, pay_url)

}  // namespace QGP::Model

// The development login's answer.
struct LoginRspData {
  struct Data {
    std::string open_id;
    QGP::Model::User user;
    int64_t account_id = 0;
    QGP::Model::Account account_info;
  };
  std::string ret;
  Data data;
};
QJSON_RECORD(LoginRspData::Data, open_id, user, account_id, account_info)
QJSON_RECORD(LoginRspData, ret, data)

// Archive API answers: {"ret": ..., "data": T}.
template <class T>
struct QGPArchiveModel {
  std::string ret;
  T data{};
};
template <class T>
void to_json(nlohmann::ordered_json& j, const QGPArchiveModel<T>& m) {
  // Both inner pairs start with a string, so the library builds an object, not nested arrays.
  j = nlohmann::ordered_json{{"ret", m.ret}, {"data", m.data}};
}
template <class T>
void from_json(const nlohmann::ordered_json& j, QGPArchiveModel<T>& m) {
  if (!j.is_object()) throw nlohmann::ordered_json::type_error::create(302, "expected an archive answer object", &j);
  // A missing or null member keeps what m already held: {"ret":"ok"} read into a fresh m leaves
  // data value-initialized. A ret that is not a string throws.
  if (auto it = j.find("ret"); it != j.end() && !it->is_null()) it->get_to(m.ret);
  if (auto it = j.find("data"); it != j.end() && !it->is_null()) it->get_to(m.data);
}

struct QGPArchiveReq64KData {
  int64_t version = 0;
  std::string key;
  std::string content;
};
struct QGPArchiveReqAllKeyData {
  std::vector<ArchiveKeyInfo> keys;
  int32_t count = 0;
};
QJSON_RECORD(QGPArchiveReq64KData, version, key, content)
QJSON_RECORD(QGPArchiveReqAllKeyData, keys, count)

}  // namespace QGame
