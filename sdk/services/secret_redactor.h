#pragma once
// Masks secrets in texts bound for the log: values of JSON members, URL query parameters, form fields
// and header fields whose names say they hold a token, a password, a key or a session. Names are
// matched without regard to case, '-' and '_' ("user_token", "X-Api-Key", "Authorization").
//
// These shape a text for its log line (compact JSON, masked fields). They are not what keeps secrets
// out of the log: every line is masked again, in every shape, by the log itself (engine::LogRedactor).

#include <string>
#include <string_view>

#include "sdk/services/http_headers.h"

namespace QGame {

class SecretRedactor {
 public:
  static constexpr const char* kMask = "***";

  static bool IsSecretName(std::string_view name);
  // A JSON text with secret members masked (compact); a form text "a=1&token=x" with secret fields
  // masked; any other text unchanged.
  static std::string Body(std::string_view text);
  // Secret query parameters and a password in the authority ("user:pw@host") masked.
  static std::string Url(std::string_view url);
  // The headers as a JSON object, secret values masked; "" when there are none.
  static std::string Headers(const HttpHeaders& headers);
};

}  // namespace QGame
