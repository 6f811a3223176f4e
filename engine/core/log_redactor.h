#pragma once
// Masks secrets in log lines. Every line written through Log passes here first, so no caller has to
// remember it and no shape of text can bypass it.
//
// The redactor does not need the text to be well formed. It looks for a secret name in any notation
// and masks the value that follows it:
//   - JSON members ("token":"x", 'token':'x', {"token":[...]} or {...}), also inside JSON carried as a
//     string in JSON at any level of escaping (\"token\":\"x\", \\\"token\\\":...), with names written
//     with \u escapes;
//   - pairs in queries, fragments, path parameters, form bodies and cookies (token=x, ;token=x,
//     #access_token=x, sid=a; session_id=x), with names or whole texts percent-encoded;
//   - header lines ("Authorization: Bearer x", "X-Auth: x") and header pairs written as JSON arrays
//     (["Authorization","Bearer x"]) or name/value objects ({"name":"X-Auth","value":"x"});
//   - the user part of a URL (https://user:pw@host/), and the credential after an auth scheme word
//     ("Bearer x").
// Text that is cut off, mixed with prose, not UTF-8 or not JSON at all gets the same treatment: a
// value without its end is masked to the end of the text. Masking more than needed is accepted;
// letting a secret through is not.
//
// Secret names are compared without regard to case and to '-', '_', '.' and ' ' (so "X-Api-Key",
// "user_token" and "Pass%77ord" match); see isSecretName for the list.

#include <string>
#include <string_view>

namespace engine {

class LogRedactor {
 public:
  static constexpr std::string_view kMask = "***";

  // Whether a member, field or header of this name holds a secret. The name may be percent-encoded.
  static bool isSecretName(std::string_view name);
  // The text with every secret value replaced by kMask.
  static std::string redact(std::string_view text);
};

}  // namespace engine
