#include "cli/envelope.h"

#include "base/format.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "base/text.h"
#include "base/texts.h"
#include "base/utf8.h"
#include "protocol/catalogue.h"

namespace slides::cli {

namespace {
constexpr uint64_t kMaxExpectedRevision = 9007199254740991ULL;  // 2^53 - 1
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

json::Object refusal_to_reply(const std::optional<json::Value>& request_id, const Refusal& refusal) {
  json::Object out = refusal_reply(request_id, refusal.code, refusal.reason);
  if (refusal.rev) out.insert_or_assign("rev", *refusal.rev);
  if (refusal.step) out.insert_or_assign("step", *refusal.step);
  return out;
}

json::Object handle_request_line(std::string_view text, Session& session) {
  auto parsed = json::parse(text);
  if (!parsed.ok()) {
    return invalid_request_reply(std::nullopt, fill(texts::kRequestNotJson, parsed.error().to_string()));
  }
  json::Value request = std::move(parsed).value();

  std::optional<json::Value> request_id;
  if (const json::Value* id = request.get("requestId"); id && (id->is_number() || id->is_string())) {
    request_id = *id;
  }

  const json::Value* op_value = request.get("op");
  if (!op_value || !op_value->is_string()) {
    return invalid_request_reply(request_id, texts::kRequestWithoutOp);
  }
  const std::string op = op_value->as_string();

  json::Value params = json::Object{};
  if (const json::Value* p = request.get("params")) params = *p;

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

  auto outcome = dispatch_with_rebase(session, op, params);
  if (!outcome.ok()) return refusal_to_reply(request_id, outcome.error());

  json::Object reply = std::move(outcome).value();
  if (!reply.contains("warnings")) reply.insert_or_assign("warnings", json::Array{});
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

std::optional<json::Object> reply_to_raw_line(std::string_view raw, Session& session) {
  if (auto bad = utf8::validate(raw)) {
    return invalid_request_reply(std::nullopt, fill(texts::kRequestNotUtf8, bad->message()));
  }
  std::string_view trimmed = text::trim(raw);
  if (trimmed.empty()) return std::nullopt;
  return handle_request_line(trimmed, session);
}

json::Object session_greeting(const Session& session) {
  json::Object greeting = protocol::protocol_description(protocol::catalogue_names());
  if (session.document_key) greeting.insert_or_assign("documentKey", *session.document_key);
  return greeting;
}

namespace {
Result<void, std::string> write_line(ByteSink& output, const json::Object& object, std::string& scratch) {
  scratch.clear();
  json::append_compact(scratch, object);
  scratch.push_back('\n');
  SLIDES_TRY(output.write(scratch));
  return output.flush();
}
}  // namespace

Result<void, std::string> run_session(ByteSource& input, ByteSink& output, Session& session) {
  std::string scratch;
  SLIDES_TRY(write_line(output, session_greeting(session), scratch));
  LineReader reader(input);
  std::string line;
  for (;;) {
    SLIDES_TRY(reader.next_line(line));
    if (line.empty()) return {};
    if (auto reply = reply_to_raw_line(line, session)) {
      SLIDES_TRY(write_line(output, *reply, scratch));
    }
  }
}

}  // namespace slides::cli
