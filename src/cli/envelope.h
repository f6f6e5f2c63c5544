// The request envelope and the replies of a session.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json/value.h"
#include "base/texts.h"
#include "cli/io.h"
#include "cli/session.h"

namespace slides::cli {

// The refusal of a request that ran out of memory: everything it changed is
// undone before the reply, and the session goes on.
inline constexpr std::string_view kOutOfMemoryCode = texts::kOutOfMemoryCode;
inline constexpr std::string_view kOutOfMemoryReason =
    "the request needed more memory than the process may take; it was undone and the document is as it was "
    "before it";

json::Object request_id_object(const std::optional<json::Value>& request_id);
json::Object refusal_reply(const std::optional<json::Value>& request_id, std::string_view code,
                           std::string_view reason);
json::Object invalid_request_reply(const std::optional<json::Value>& request_id, std::string_view reason);
json::Object refusal_to_reply(const std::optional<json::Value>& request_id, const Refusal& refusal);

json::Object out_of_memory_reply(const std::optional<json::Value>& request_id);

// Checks and serves one request: `text` is valid UTF-8 and already trimmed. A
// request that runs out of memory is undone and refused with kOutOfMemoryCode;
// so is one that leaves the program holding more of the heap than its memory
// budget (base/memory_budget.h) and more than before it, with a reason that
// names the budget.
json::Object handle_request_line(std::string_view text, Session& session);

// The reply to one raw request line (its line feed included), or none for a blank line.
// A line longer than the session's line limit is refused.
std::optional<json::Object> reply_to_raw_line(std::string_view raw, Session& session);
// The same reply written as a line (compact JSON and a line feed) into `line`,
// which is left empty for a blank line. Writing the reply belongs to the
// request: a reply that memory cannot hold undoes the request as well.
void answer_raw_line(std::string_view raw, Session& session, std::string& line);

// Writes the greeting, then answers every request line until the input ends.
// The error is the system's text of a failed read, write or flush.
Result<void, std::string> run_session(ByteSource& input, ByteSink& output, Session& session);

// The greeting: the protocol description plus the document key while there is one.
json::Object session_greeting(const Session& session);

}  // namespace slides::cli
