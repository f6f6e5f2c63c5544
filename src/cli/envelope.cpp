#include "cli/envelope.h"

#include <algorithm>
#include <new>
#include <optional>
#include <stdexcept>

#include "base/format.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "base/memory_budget.h"
#include "base/text.h"
#include "base/texts.h"
#include "base/undo_log.h"
#include "base/utf8.h"
#include "cli/saving.h"
#include "protocol/catalogue.h"

namespace slides::cli {

namespace {
constexpr uint64_t kMaxExpectedRevision = 9007199254740991ULL;  // 2^53 - 1
// The line and reply buffers are reused up to this capacity.
constexpr size_t kKeptBuffer = size_t{1} << 20;
// A request refused as no save could write what it made (see undoable).
constexpr std::string_view kUnsavableRequest =
    "no save could write what the request made: {}; it was undone and the document is as it was before it";
}  // namespace

json::Object request_id_object(const std::optional<json::Value>& request_id) {
  json::Object out;
  if (request_id) out.insert_or_assign("requestId", *request_id);
  return out;
}

json::Object refusal_reply(const std::optional<json::Value>& request_id, std::string_view code,
                           std::string_view reason) {
  json::Object out = request_id_object(request_id);
  out.insert_or_assign("ok", false);
  out.insert_or_assign("code", code);
  out.insert_or_assign("reason", reason);
  return out;
}

json::Object invalid_request_reply(const std::optional<json::Value>& request_id, std::string_view reason) {
  return refusal_reply(request_id, "invalid-request", reason);
}

namespace {
json::Object too_long_reply(const Session& session) {
  return invalid_request_reply(std::nullopt, fill(texts::kRequestTooLong, session.line_limit));
}
}  // namespace

json::Object refusal_to_reply(const std::optional<json::Value>& request_id, const Refusal& refusal) {
  json::Object out = refusal_reply(request_id, refusal.code, refusal.reason);
  if (refusal.rev) out.insert_or_assign("rev", *refusal.rev);
  if (refusal.step) out.insert_or_assign("step", *refusal.step);
  return out;
}

namespace {

// The envelope and dispatch of one trimmed request line; `request_id` learns the
// request's id as soon as it is known, for a refusal made outside.
json::Object serve_request_line(std::string_view text, Session& session, std::optional<json::Value>& request_id) {
  // The line's values are held to the budget as they are read: whatever a
  // line asks, it takes no more than a little beyond what the budget leaves.
  auto parsed = [&] {
    const uint64_t budget = memory_budget();
    AllocationLine line(std::max(budget, heap_bytes_held()) + working_room(budget));
    return json::parse(text, session.value_limit);
  }();
  if (!parsed.ok()) {
    return invalid_request_reply(std::nullopt, fill(texts::kRequestNotJson, parsed.error().to_string()));
  }
  json::Value request = std::move(parsed).value();

  if (const json::Value* id = request.get("requestId"); id && (id->is_number() || id->is_string())) {
    request_id = *id;
  }

  const json::Value* op_value = request.get("op");
  if (!op_value || !op_value->is_string()) {
    return invalid_request_reply(request_id, texts::kRequestWithoutOp);
  }
  const std::string op = op_value->as_string();

  // The params are taken out of the request rather than copied: they may be most of the line.
  json::Value params = json::Object{};
  if (json::Object* fields = request.if_object()) {
    if (std::optional<json::Value> given = fields->take("params")) params = std::move(*given);
  }

  std::optional<std::string> author;
  if (const json::Value* a = request.get("author")) {
    if (!a->is_string() || a->as_string().empty()) return invalid_request_reply(request_id, texts::kAuthorNotText);
    author = a->as_string();
  }
  session.document.author = author;

  if (const json::Value* expected = request.get("expectedRevision")) {
    auto revision = expected->is_integer() ? expected->to_u64() : std::nullopt;
    if (!revision || *revision > kMaxExpectedRevision) {
      return invalid_request_reply(request_id, texts::kExpectedRevisionNotWhole);
    }
    auto checked = check_expected_revision(session, op, *revision);
    if (!checked.ok()) return refusal_to_reply(request_id, checked.error());
  }

  const protocol::OperationSpec* row = protocol::find_operation(op);
  session.way_out = row == nullptr || !row->writes || op == "history_undo" || op == "history_redo";
  const uint64_t refused_before = allocations_refused();
  auto outcome = [&] {
    // An edit is held to the memory budget as it runs: it may take a little
    // more than the budget leaves while it works, no more.
    std::optional<AllocationLine> line;
    // A way out is not refused for the budget: in a program past it already
    // it still has room to work.
    std::optional<RoomBesideHeld> room;
    if (!session.way_out) {
      const uint64_t budget = memory_budget();
      line.emplace(std::max(budget, heap_bytes_held()) + working_room(budget));
    } else {
      room.emplace();
    }
    return dispatch_with_rebase(session, op, params);
  }();
  // A request that the line stopped anywhere (a library that ran out of the
  // memory it allows, say) is refused as one past the budget.
  if (!outcome.ok() && allocations_refused() != refused_before) {
    return refusal_reply(request_id, kOutOfMemoryCode,
                         fill(texts::kRequestPastBudget, memory_budget(), texts::kMemoryBudgetVariable));
  }
  if (!outcome.ok()) return refusal_to_reply(request_id, outcome.error());
  params = json::Value();

  json::Object reply = std::move(outcome).value();
  if (!reply.contains("warnings")) reply.insert_or_assign("warnings", json::Array{});
  // What an edit made must still be saved.
  if (!session.way_out && !session.replaced_document && reply.contains("changed")) {
    const json::Value* changed = reply.find("changed");
    auto room = room_to_save(session, text.size() + json::held_bytes(reply),
                             changed != nullptr ? changed->if_object() : nullptr);
    if (!room.ok()) {
      session.refused_after_change = room.error();
      return refusal_to_reply(request_id, room.error());
    }
    if (*room) {
      if (json::Value* warnings = reply.find("warnings"); warnings != nullptr && warnings->is_array()) {
        warnings->as_array().emplace_back(std::move(**room));
      }
    }
  }
  reply.insert_or_assign("ok", true);
  reply.insert_or_assign("backendUsed", kEngineName);
  if (session.document_key) {
    reply.insert_or_assign("documentKey", *session.document_key);
  } else {
    reply.erase("documentKey");
  }
  reply.erase("requestId");
  if (request_id) reply.insert_or_assign("requestId", *request_id);
  return reply;
}

std::optional<json::Object> serve_raw_line(std::string_view raw, Session& session,
                                           std::optional<json::Value>& request_id) {
  const size_t before_lf = !raw.empty() && raw.back() == '\n' ? raw.size() - 1 : raw.size();
  if (before_lf > session.line_limit) return too_long_reply(session);
  if (auto bad = utf8::validate(raw)) {
    return invalid_request_reply(std::nullopt, fill(texts::kRequestNotUtf8, bad->message()));
  }
  std::string_view trimmed = text::trim(raw);
  if (trimmed.empty()) return std::nullopt;
  return serve_request_line(trimmed, session, request_id);
}

// Whether a reply is a success.
bool succeeded(const json::Object& reply) {
  const json::Value* ok = reply.find("ok");
  return ok != nullptr && ok->is_bool() && ok->as_bool();
}

// What the program holds for the document once the request being served is
// done: less what the redo entries it let go, which its log holds until then,
// held.
uint64_t held_for_the_document(const Session& session) {
  const uint64_t held = heap_bytes_held();
  return held - std::min(held, session.document.redoLetGo);
}

// Runs `work` (which serves one request and tells whether it succeeded) so
// that running out of memory costs the request and nothing else: every change
// the request made is undone through the session's undo log and `refused` is
// called with the request's id and the reason. A request that succeeds but
// leaves the program holding more than its memory budget, and more than it
// held before, is undone and refused the same way: what it made (its reply
// included) is what took the program past it. One that leaves it holding less
// passes, so that a session past its budget can come back within it; so does
// one that put a fresh document in place (the log still holds the old one,
// which goes once the request is done), whose open was held to the budget as
// it read. So is a request that leaves the document as no save could write
// it: with a part of the source that does not read (which a save keeps as it
// is) to write into. A refused request has changed nothing and keeps its own
// refusal.
// How much a refused request must have taken at its most for what it let go
// to be handed back to the system at once: a refusal of a small request is
// not worth the walk over the allocator's free memory.
constexpr uint64_t kRoomGivenBackAfter = uint64_t{16} << 20;

template <class Work, class Refused>
void undoable(Session& session, const Work& work, const Refused& refused) {
  UndoLog log;
  session.document.undo_log.set(&log);
  session.replaced_document = false;
  std::optional<json::Value> request_id;
  session.way_out = false;
  session.refused_after_change.reset();
  session.document.redoLetGo = 0;
  const uint64_t held_before = heap_bytes_held();
  const uint64_t refused_before = allocations_refused();
  std::string refusal;
  std::string refused_code;
  std::string_view reason;
  std::string_view code = kOutOfMemoryCode;
  // The memory that running out of it, or the budget's line, refuses.
  auto out_of_memory = [&] {
    if (allocations_refused() == refused_before) {
      reason = kOutOfMemoryReason;
      return;
    }
    refusal = fill(texts::kRequestPastBudget, memory_budget(), texts::kMemoryBudgetVariable);
    reason = refusal;
  };
  // What the request took at its most, beyond what the program held before it.
  HeapPeak peak;
  bool served = false;
  try {
    served = work(request_id);
    // What the request inflated of the source goes before what it left held is weighed.
    let_go_source_reads(session);
    if (session.refused_after_change) {
      refusal = session.refused_after_change->reason;
      reason = refusal;
      refused_code = session.refused_after_change->code;
      code = refused_code;
    } else if (const uint64_t held = held_for_the_document(session);
               served && !session.way_out && held > memory_budget() && held > held_before &&
               !session.replaced_document) {
      refusal = fill(texts::kRequestOverBudget, held, memory_budget(), texts::kMemoryBudgetVariable);
      reason = refusal;
    } else if (served && !session.replaced_document && session.source && session.source->read &&
               session.document.deck) {
      if (auto unsaved = written_into_unreadable_part(session.source->unreadable, session.source->read->deck,
                                                      *session.document.deck)) {
        refusal = fill(kUnsavableRequest, *unsaved);
        reason = refusal;
        code = "save-failed";
      }
    }
  } catch (const std::bad_alloc&) {
    out_of_memory();
    code = kOutOfMemoryCode;
  } catch (const std::length_error&) {
    out_of_memory();
    code = kOutOfMemoryCode;
  }
  const bool failed = !reason.empty();
  const uint64_t let_go = session.document.redoLetGo;
  {
    // Putting back what the request changed must not fail for the budget.
    NoAllocationLine unlimited;
    if (failed) log.undo();
    else log.keep();
  }
  // The step an edit made is charged what the edit added to what the program
  // holds, for when a later edit lets it go from the redo stack.
  if (!failed && !session.way_out && !session.replaced_document && session.document.deck &&
      !session.document.undo.empty() && session.document.undo.back().rev == session.document.deck->rev) {
    const uint64_t held = heap_bytes_held() + let_go;
    if (held > held_before) session.document.undo.back().heldBytes += held - held_before;
  }
  session.document.redoLetGo = 0;
  session.document.undo_log.set(nullptr);
  // What a refused request took and let go goes back to the system.
  if (failed || (!served && peak.rise() > kRoomGivenBackAfter)) give_back_free_memory();
  if (failed) refused(request_id, code, reason);
}

}  // namespace

json::Object out_of_memory_reply(const std::optional<json::Value>& request_id) {
  return refusal_reply(request_id, kOutOfMemoryCode, kOutOfMemoryReason);
}

json::Object handle_request_line(std::string_view text, Session& session) {
  json::Object reply;
  undoable(
      session,
      [&](std::optional<json::Value>& request_id) {
        reply = serve_request_line(text, session, request_id);
        return succeeded(reply);
      },
      [&](const std::optional<json::Value>& request_id, std::string_view code, std::string_view reason) {
        reply = refusal_reply(request_id, code, reason);
      });
  return reply;
}

std::optional<json::Object> reply_to_raw_line(std::string_view raw, Session& session) {
  std::optional<json::Object> reply;
  undoable(
      session,
      [&](std::optional<json::Value>& request_id) {
        reply = serve_raw_line(raw, session, request_id);
        return reply && succeeded(*reply);
      },
      [&](const std::optional<json::Value>& request_id, std::string_view code, std::string_view reason) {
        reply = refusal_reply(request_id, code, reason);
      });
  return reply;
}

void answer_raw_line(std::string_view raw, Session& session, std::string& line) {
  line.clear();
  undoable(
      session,
      [&](std::optional<json::Value>& request_id) {
        // The reply is written out before the request counts as done: a reply too
        // large for the memory left undoes the request too.
        std::optional<json::Object> reply = serve_raw_line(raw, session, request_id);
        if (!reply) return false;
        json::append_compact(line, *reply);
        line.push_back('\n');
        return succeeded(*reply);
      },
      [&](const std::optional<json::Value>& request_id, std::string_view code, std::string_view reason) {
        std::string().swap(line);
        json::append_compact(line, refusal_reply(request_id, code, reason));
        line.push_back('\n');
      });
}

json::Object session_greeting(const Session& session) {
  json::Object greeting = protocol::protocol_description(protocol::catalogue_names());
  if (session.document_key) greeting.insert_or_assign("documentKey", *session.document_key);
  return greeting;
}

namespace {

Result<void, std::string> write_text(ByteSink& output, std::string_view text) {
  SLIDES_TRY(output.write(text));
  return output.flush();
}

}  // namespace

Result<void, std::string> run_session(ByteSource& input, ByteSink& output, Session& session) {
  std::string scratch;
  json::append_compact(scratch, session_greeting(session));
  scratch.push_back('\n');
  SLIDES_TRY(write_text(output, scratch));
  LineReader reader(input, session.line_limit);
  std::string line;
  for (;;) {
    auto read = reader.next_line(line);
    if (!read.ok()) return err(std::move(read).error());
    const LineReader::Outcome outcome = *read;
    if (outcome == LineReader::Outcome::End) return {};
    if (outcome == LineReader::Outcome::Line) {
      answer_raw_line(line, session, scratch);
    } else {
      std::string().swap(line);
      scratch.clear();
      json::append_compact(scratch, outcome == LineReader::Outcome::TooLong ? too_long_reply(session)
                                                                            : out_of_memory_reply(std::nullopt));
      scratch.push_back('\n');
    }
    if (!scratch.empty()) SLIDES_TRY(write_text(output, scratch));
    // A large line or reply does not keep its memory for the rest of the session.
    if (line.capacity() > kKeptBuffer) std::string().swap(line);
    if (scratch.capacity() > kKeptBuffer) std::string().swap(scratch);
  }
}

}  // namespace slides::cli
