// The state of one session and the road of a request through it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/value.h"
#include "base/result.h"

namespace slides::cli {

// The engine name every success reply carries as "backendUsed".
inline constexpr std::string_view kEngineName = "slides-native";

// The failure of one request.
struct Refusal {
  std::string code;
  std::string reason;
  std::optional<uint64_t> rev;
  std::optional<uint64_t> step;
};

struct Session {
  // Present while a document is open or created.
  std::optional<std::string> document_key;
  // The author of the request being served (none when it named none).
  std::optional<std::string> request_author;
  bool macros_enabled = false;
};

// Whether the macro switch is on: the variable exists and is exactly "on".
bool macros_enabled_from_environment();

Session new_session();

// Hands a checked request to the operation that serves it.
Result<json::Object, Refusal> dispatch_with_rebase(Session& session, std::string_view op, const json::Value& params);

}  // namespace slides::cli
