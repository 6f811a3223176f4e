#pragma once
// A platform API answer: the HTTP result it was built from, read through a few properties.
// QGPApiResponse<T> also parses the body into T, but only when the status is exactly 200.

#include <optional>
#include <string>

#include "sdk/services/http_results.h"
#include "sdk/services/q_json.h"
#include "sdk/services/qgp_api_response_fwd.h"

namespace QGame {

template <>
class QGPApiResponse<void> {
 public:
  explicit QGPApiResponse(HttpPostSuccessResult response) : HttpResponse(std::move(response)) {}

  HttpPostSuccessResult HttpResponse;

  const std::string& BodyString() const { return HttpResponse.Data; }
  int64_t StateCode() const { return HttpResponse.StateCode; }
  // Only 200: 201, 204 and every other code are not success.
  bool IsSuccess() const { return StateCode() == 200; }

  // Throws a JSON parse or type error when the body is not T.
  template <class T>
  T ReadBodyAs() const {
    return QJson::FromJson<T>(BodyString());
  }
  template <class T>
  QGPApiResponse<T> ToResponse() const {
    return QGPApiResponse<T>(HttpResponse);
  }
};

template <class T>
class QGPApiResponse : public QGPApiResponse<void> {
 public:
  explicit QGPApiResponse(HttpPostSuccessResult response) : QGPApiResponse<void>(std::move(response)) {
    if (IsSuccess()) Body = ReadBodyAs<T>();
  }
  std::optional<T> Body;  // empty unless the status was 200
};

}  // namespace QGame
