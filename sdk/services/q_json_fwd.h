#pragma once
// Light half of q_json.h: declares a record's JSON functions without the full JSON header, so
// record headers stay cheap to include. Define them in a .cpp with QJSON_DEFINE (q_json.h).

#include <nlohmann/json_fwd.hpp>

#define QJSON_DECLARE(Type)                                           \
  void to_json(nlohmann::ordered_json& qjson_j, const Type& qjson_t); \
  void from_json(const nlohmann::ordered_json& qjson_j, Type& qjson_t);
