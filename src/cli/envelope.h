// The request envelope and the replies of a session.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json/value.h"
#include "cli/io.h"
#include "cli/session.h"

namespace slides::cli {

json::Object request_id_object(const std::optional<json::Value>& request_id);
json::Object refusal_reply(const std::optional<json::Value>& request_id, std::string_view code,
                           std::string_view reason);
json::Object invalid_request_reply(const std::optional<json::Value>& request_id, std::string_view reason);
json::Object refusal_to_reply(const std::optional<json::Value>& request_id, const Refusal& refusal);

// Checks and serves one request: `text` is valid UTF-8 and already trimmed.
json::Object handle_request_line(std::string_view text, Session& session);

// The reply to one raw request line (its line feed included), or none for a blank line.
std::optional<json::Object> reply_to_raw_line(std::string_view raw, Session& session);

// Writes the greeting, then answers every request line until the input ends.
// The error is the system's text of a failed read, write or flush.
Result<void, std::string> run_session(ByteSource& input, ByteSink& output, Session& session);

// The greeting: the protocol description plus the document key while there is one.
json::Object session_greeting(const Session& session);

}  // namespace slides::cli
