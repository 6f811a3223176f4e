#pragma once
// The HTTP result records: what QHttpClient hands to its success callbacks, and the transport-shaped
// records platform bridges return HTTP results in (their field names are the JSON keys).

#include <cstdint>
#include <string>

#include "sdk/services/http_headers.h"
#include "sdk/services/q_json_fwd.h"

namespace QGame {

struct HttpGetSuccessResult {
  std::string Data;  // the response body as text
  HttpHeaders Header;
  int64_t StatusCode = 0;
  HttpGetSuccessResult() = default;
  HttpGetSuccessResult(std::string data, HttpHeaders header, int64_t code)
      : Data(std::move(data)), Header(std::move(header)), StatusCode(code) {}
};

// The status field is named StateCode here and StatusCode in the GET record.
struct HttpPostSuccessResult {
  std::string Data;
  HttpHeaders Header;
  int64_t StateCode = 0;
  HttpPostSuccessResult() = default;
  HttpPostSuccessResult(std::string data, HttpHeaders header, int64_t code)
      : Data(std::move(data)), Header(std::move(header)), StateCode(code) {}
};

struct HttpGetRspSuccessResult {
  std::string data;
  HttpHeaders header;
  int64_t statusCode = 0;
};
struct HttpGetRspErrResult {
  std::string errMsg;
  int64_t errno_ = 0;  // JSON key "errno" (errno is a macro name in C++)
};
struct HttpGetRsp {
  bool success = false;
  HttpGetRspSuccessResult successResult;
  HttpGetRspErrResult errResult;
};

struct HttpPostRspSuccessData {
  std::string data;
  HttpHeaders header;
  int64_t statusCode = 0;
};
struct HttpPostRspErrData {
  std::string errMsg;
  int64_t errno_ = 0;  // JSON key "errno"
};
// The JSON key of the success member is spelled "succesResult".
struct HttpPostRsp {
  bool success = false;
  HttpPostRspSuccessData succesResult;
  HttpPostRspErrData errResult;
};

// Request objects that render themselves as a POST body.
class IToHttpPostJson {
 public:
  virtual ~IToHttpPostJson() = default;
  virtual std::string ToHttpPostJson() const = 0;
};

QJSON_DECLARE(HttpGetSuccessResult)
QJSON_DECLARE(HttpPostSuccessResult)
QJSON_DECLARE(HttpGetRspSuccessResult)
QJSON_DECLARE(HttpGetRspErrResult)
QJSON_DECLARE(HttpGetRsp)
QJSON_DECLARE(HttpPostRspSuccessData)
QJSON_DECLARE(HttpPostRspErrData)
QJSON_DECLARE(HttpPostRsp)

}  // namespace QGame
