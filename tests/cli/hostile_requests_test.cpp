// Requests built to take the machine: lines longer than the session reads,
// JSON of too many values or too deep, batches of too many steps or that would
// build too much. Each is
// refused with its own reply, costs memory in proportion to what is accepted,
// and the session answers the next request as if nothing had happened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>

#include "base/base64.h"
#include "base/format.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "base/memory_budget.h"
#include "cli/envelope.h"
#include "document/request.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"
#include "support/allocation_probe.h"
#include "support/media_bytes.h"
#include "support/memory_budget_room.h"
#include "support/test_support.h"

namespace slides::cli {
namespace {

// Input made on demand from pieces, some of them one byte repeated many times,
// so that a gigabyte of input costs no memory.
class PieceSource : public ByteSource {
 public:
  struct Piece {
    std::string text;
    size_t repeat_byte_count = 0;  // with it, `text` holds the one byte repeated
  };
  explicit PieceSource(std::vector<Piece> pieces) : pieces_(std::move(pieces)) {}
  Result<size_t, std::string> read(char* buffer, size_t size) override {
    while (index_ < pieces_.size()) {
      const Piece& piece = pieces_[index_];
      const size_t length = piece.repeat_byte_count != 0 ? piece.repeat_byte_count : piece.text.size();
      if (at_ == length) {
        ++index_;
        at_ = 0;
        continue;
      }
      const size_t n = std::min(size, length - at_);
      if (piece.repeat_byte_count != 0) {
        std::memset(buffer, piece.text[0], n);
      } else {
        piece.text.copy(buffer, n, at_);
      }
      at_ += n;
      return n;
    }
    return size_t{0};
  }

 private:
  std::vector<Piece> pieces_;
  size_t index_ = 0;
  size_t at_ = 0;
};

class LinesSink : public ByteSink {
 public:
  Result<void, std::string> write(std::string_view bytes) override {
    text.append(bytes);
    return {};
  }
  Result<void, std::string> flush() override { return {}; }
  std::string text;
};

PieceSource::Piece repeated(char byte, size_t count) { return PieceSource::Piece{std::string(1, byte), count}; }
PieceSource::Piece text(std::string s) { return PieceSource::Piece{std::move(s), 0}; }

// The replies after the greeting, each reduced to its "code" ("ok" for a success).
std::vector<std::string> codes_of(std::vector<PieceSource::Piece> input, std::vector<std::string>* reasons = nullptr) {
  Session session = new_session();
  PieceSource source(std::move(input));
  LinesSink sink;
  EXPECT_TRUE(run_session(source, sink, session).ok());
  std::vector<std::string> codes;
  size_t start = sink.text.find('\n') + 1;  // past the greeting
  while (start < sink.text.size()) {
    const size_t lf = sink.text.find('\n', start);
    auto reply = json::parse(std::string_view(sink.text).substr(start, lf - start));
    EXPECT_TRUE(reply.ok());
    if (!reply.ok()) break;
    const json::Value* code = reply->get("code");
    codes.push_back(code != nullptr ? code->as_string() : "ok");
    if (reasons != nullptr) {
      const json::Value* reason = reply->get("reason");
      reasons->push_back(reason != nullptr ? reason->as_string() : "");
    }
    start = lf + 1;
  }
  return codes;
}

const std::string kNew = R"({"op":"deck_new"})"
                         "\n";

TEST(HostileRequests, LinesLongerThanTheSessionReadsAreRefusedWithoutBeingHeld) {
  const std::string too_long = fill("строка запроса длиннее {} байт", kMaxRequestLine);
  // A request padded with spaces to exactly the bound.
  std::string at_bound = R"({"op":"deck_new"})";
  at_bound.append(kMaxRequestLine - at_bound.size(), ' ');
  struct Case {
    const char* name;
    std::vector<PieceSource::Piece> input;
    std::vector<std::string> codes;
  };
  const Case cases[] = {
      {"one byte past the bound", {repeated(' ', kMaxRequestLine + 1), text("\n" + kNew)}, {"invalid-request", "ok"}},
      {"a long line after a request", {text(kNew), repeated('{', kMaxRequestLine + 5), text("\n" + kNew)},
       {"ok", "invalid-request", "ok"}},
      {"a long last line without a line feed", {text(kNew), repeated('x', kMaxRequestLine + 1)},
       {"ok", "invalid-request"}},
      {"a gigabyte without a line feed", {repeated(' ', size_t{1} << 30)}, {"invalid-request"}},
      {"exactly the bound", {text(at_bound + "\n" + kNew)}, {"ok", "ok"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> reasons;
    EXPECT_EQ(codes_of(c.input, &reasons), c.codes);
    for (size_t i = 0; i < reasons.size() && i < c.codes.size(); ++i) {
      if (c.codes[i] == "invalid-request") {
        EXPECT_EQ(reasons[i], too_long);
      }
    }
  }
}

TEST(HostileRequests, ALongLineIsSkippedInSmallPieces) {
  if (!testing::AllocationProbe::available()) GTEST_SKIP() << "the heap is the sanitizer's";
  PieceSource source({repeated(' ', size_t{1} << 30), text("\n" + kNew)});
  LineReader reader(source, kMaxRequestLine);
  std::string line;
  testing::AllocationProbe probe;
  auto first = reader.next_line(line);
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(*first, LineReader::Outcome::TooLong);
  // What is held before the bound is reached, never the line.
  EXPECT_LE(probe.largest(), 2 * kMaxRequestLine);
  EXPECT_TRUE(line.empty());
  auto second = reader.next_line(line);
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(*second, LineReader::Outcome::Line);
  EXPECT_EQ(line, kNew);
}

// {"op":"deck_new","params":{"x":[0,0,…]}} holding `values` JSON values in all.
std::string deck_new_holding(size_t values) {
  const size_t zeros = values - 7;  // the object, "op", its text, "params", its object, "x", the list
  std::string line = R"({"op":"deck_new","params":{"x":[)";
  line.reserve(line.size() + 2 * zeros + 8);
  for (size_t i = 0; i < zeros; ++i) line += i == 0 ? "0" : ",0";
  return line + "]}}\n";
}

std::string nested_line(int depth) {
  std::string s = R"({"op":"deck_new","params":)";
  for (int i = 2; i < depth; ++i) s += "[";
  s += "{}";
  for (int i = 2; i < depth; ++i) s += "]";
  return s + "}\n";
}

// {"op":"deck_new","params":{"k0":0,"k1":0,…}} with `keys` keys in params.
std::string deck_new_with_keys(size_t keys) {
  std::string line = R"({"op":"deck_new","params":{)";
  for (size_t i = 0; i < keys; ++i) line += fill(i == 0 ? R"("k{}":0)" : R"(,"k{}":0)", i);
  return line + "}}\n";
}

TEST(HostileRequests, JsonOfTooManyValuesOrTooDeepIsRefusedAsItIsRead) {
  const size_t limit = kMaxRequestValues;
  // The value that passes the limit is the line's last 0.
  const std::string too_many = deck_new_holding(limit + 1);
  const std::string too_many_keys = deck_new_with_keys((limit - 4) / 2);  // 5 + 2 per key
  auto past_limit_at = [&](const std::string& line) {
    return fill("строка запроса не JSON: more than {} values at line 1 column {}", limit, line.rfind('0'));
  };
  struct Case {
    const char* name;
    std::string line;
    std::string reason;  // empty: accepted
  };
  const Case cases[] = {
      {"values at the limit", deck_new_holding(limit), ""},
      {"one value past the limit", too_many, past_limit_at(too_many)},
      {"keys count too", too_many_keys, past_limit_at(too_many_keys)},
      {"nesting at the limit", nested_line(127), ""},
      {"nesting past the limit", nested_line(128),
       "строка запроса не JSON: recursion limit exceeded at line 1 column 153"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> reasons;
    const auto codes = codes_of({text(c.line + kNew)}, &reasons);
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0], c.reason.empty() ? "ok" : "invalid-request");
    EXPECT_EQ(reasons[0], c.reason);
    EXPECT_EQ(codes[1], "ok");
  }
}

std::string batch_line(size_t steps, std::string_view step) {
  std::string line = R"({"op":"history_batch","params":{"steps":[)";
  for (size_t i = 0; i < steps; ++i) {
    if (i > 0) line += ",";
    line += step;
  }
  return line + "]}}\n";
}

TEST(HostileRequests, BatchesOfTooManyStepsAreRefusedAndAnswersGrowWithTheSteps) {
  struct Case {
    const char* name;
    size_t steps;
    std::string step;
    std::string code;
    std::string reason;
  };
  const Case cases[] = {
      {"one step past the limit", document::kMaxBatchSteps + 1, R"({"op":"slide_hide"})", "invalid-params",
       fill("steps: {} steps, a batch runs at most {}", document::kMaxBatchSteps + 1, document::kMaxBatchSteps)},
      {"4,000 new slides", 4000, R"({"op":"slide_add"})", "ok", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session = new_session();
    ASSERT_TRUE(reply_to_raw_line(kNew, session)->find("ok")->as_bool());
    std::string reply;
    answer_raw_line(batch_line(c.steps, c.step), session, reply);
    auto value = json::parse(reply);
    ASSERT_TRUE(value.ok());
    const json::Value* code = value->get("code");
    EXPECT_EQ(code != nullptr ? code->as_string() : "ok", c.code);
    if (!c.reason.empty()) {
      EXPECT_EQ(value->get("reason")->as_string(), c.reason);
      EXPECT_EQ(session.document.deck->rev, 0u);  // no step ran
    } else {
      // Each step's answer and the batch's "changed" report each new slide once.
      const size_t slide_bytes = json::to_compact(model::to_json(session.document.deck->slides.back())).size();
      EXPECT_LE(reply.size(), c.steps * 3 * (slide_bytes + 64)) << reply.size();
    }
    std::string next;
    answer_raw_line(R"({"op":"history_state"})", session, next);
    EXPECT_NE(next.find(R"("ok":true)"), std::string::npos) << next;
  }
}

// Batches that would build past the budget, one test each (each builds up to
// the budget, which takes a while under the sanitizers): step 0's answer (an
// 8 KB text) named many times over; answers that each carry a long text;
// tables that each make 5,625 cells. Small tables pass.
struct BudgetCase {
  const char* name;
  std::string (*line)();
  bool refused;
};

std::string references_to_one_answer() {
  std::string references = R"({"op":"history_batch","params":{"steps":[)"
                           R"({"op":"element_update","params":{"slideId":"slide2","elementId":"slide2-2","text":")" +
                           std::string(8192, 'a') + R"("}},)"
                           R"({"op":"slide_hide","params":{"slideId":"slide2","hidden":true,"copies":[)";
  for (int i = 0; i < 120'000; ++i) references += i == 0 ? R"({"$ref":"0"})" : R"(,{"$ref":"0"})";
  return references + "]}}]}}\n";
}

std::string answers_of_a_long_text() {
  std::string answers = R"({"op":"history_batch","params":{"steps":[)"
                        R"({"op":"element_update","params":{"slideId":"slide2","elementId":"slide2-2","text":")" +
                        std::string(1 << 20, 'a') + R"("}})";
  for (int i = 0; i < 600; ++i) {
    answers += R"(,{"op":"text_splice","params":{"slideId":"slide2","elementId":"slide2-2","at":0,"insert":"x"}})";
  }
  return answers + "]}}\n";
}

std::string large_tables() {
  return batch_line(100, R"({"op":"table_insert","params":{"slideId":"slide2","rows":75,"columns":75}})");
}

std::string small_tables() {
  return batch_line(20, R"({"op":"table_insert","params":{"slideId":"slide2","rows":10,"columns":10}})");
}

const BudgetCase kBudgetCases[] = {
    {"ReferencesToOneAnswer", references_to_one_answer, true},
    {"AnswersOfALongText", answers_of_a_long_text, true},
    {"LargeTables", large_tables, true},
    {"SmallTablesWithinIt", small_tables, false},
};

class BatchBudget : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(BatchBudget, RefusesWholeWhatWouldBuildPastIt) {
  const BudgetCase& c = GetParam();
  const std::string reason =
      fill("the batch would build more than {} bytes (its answers, the values its references copy and the table "
           "cells it makes)",
           document::kBatchByteBudget);
  Session session = new_session();
  ASSERT_TRUE(reply_to_raw_line(kNew, session)->find("ok")->as_bool());
  std::string reply;
  answer_raw_line(c.line(), session, reply);
  auto value = json::parse(reply);
  ASSERT_TRUE(value.ok());
  if (c.refused) {
    ASSERT_NE(value->get("code"), nullptr) << reply.substr(0, 300);
    EXPECT_EQ(value->get("code")->as_string(), "invalid-params");
    const json::Value* step = value->get("step");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(value->get("reason")->as_string(), fill("step {}: {}", step->as_uint(), reason));
    // Nothing the steps before it did stays.
    EXPECT_EQ(session.document.deck->rev, 0u);
    EXPECT_TRUE(session.document.undo.empty());
    EXPECT_EQ(session.document.deck->slides.size(), 1u);
    EXPECT_EQ(session.document.deck->slides[0].elements.size(), 2u);
  } else {
    EXPECT_EQ(value->get("code"), nullptr) << reply.substr(0, 300);
    EXPECT_EQ(session.document.deck->rev, 1u);
  }
  std::string next;
  answer_raw_line(R"({"op":"text_splice","params":{"slideId":"slide2","elementId":"slide2-2","at":0,"insert":"y"}})"
                  "\n",
                  session, next);
  EXPECT_NE(next.find(R"("ok":true)"), std::string::npos) << next.substr(0, 300);
}

INSTANTIATE_TEST_SUITE_P(HostileRequests, BatchBudget, ::testing::ValuesIn(kBudgetCases),
                         [](const ::testing::TestParamInfo<BudgetCase>& info) { return std::string(info.param.name); });

// What the duplicates and pastes of a session copy is bounded, as a batch is:
// the copy that would pass the bound is refused with a reply naming it, nothing
// of it stays (a batch's earlier copies included), and the session goes on.
TEST(HostileRequests, CopiesPastWhatASessionCopiesAreRefused) {
  Session session = new_session();
  const auto send = [&session](const std::string& line) {
    std::string reply;
    answer_raw_line(line + "\n", session, reply);
    auto value = json::parse(reply);
    EXPECT_TRUE(value.ok()) << reply.substr(0, 300);
    return value.ok() ? std::move(value).value() : json::Value();
  };
  const auto code = [](const json::Value& reply) {
    const json::Value* c = reply.get("code");
    return c != nullptr ? c->as_string() : std::string("ok");
  };
  ASSERT_EQ(code(send(R"({"op":"deck_new"})")), "ok");
  const json::Value table = send(R"({"op":"table_insert","params":{"slideId":"slide2","rows":10,"columns":10}})");
  ASSERT_EQ(code(table), "ok");
  const std::string table_snapshot = json::to_compact(*table.get("element"));
  json::Value small = *table.get("element");
  const std::string width = json::to_compact(*small.get("transform")->get("width"));
  const std::string height = json::to_compact(*small.get("transform")->get("height"));
  small.as_object().insert_or_assign("rows",
                                     json::parse(R"([{"height":)" + height + R"(,"cells":[{"text":"a"}]}])").value());
  small.as_object().insert_or_assign("columns", json::parse("[" + width + "]").value());
  const std::string one_cell = json::to_compact(small);
  const json::Value deck = send(R"({"op":"deck_snapshot"})");
  const std::string slide_snapshot = json::to_compact(deck.get("deck")->get("slides")->as_array().at(0));
  session.document.table_cells_copy_limit = 250;
  const std::string duplicate = R"({"op":"slide_duplicate","params":{"slideId":"slide2"}})";
  ASSERT_EQ(code(send(duplicate)), "ok");
  ASSERT_EQ(code(send(duplicate)), "ok");
  ASSERT_EQ(document::copied_table_cells_held(session.document), 200u);

  const std::string reason =
      fill("the copies that a document and its history hold take at most {} table cells: {} held, {} more asked", 250,
           200, 100);
  struct Case {
    const char* name;
    std::string line;
    std::string reason;
  };
  const Case cases[] = {
      {"slide_duplicate", duplicate, reason},
      {"slide_paste", R"({"op":"slide_paste","params":{"slides":[)" + slide_snapshot + "]}}", reason},
      {"element_paste", R"({"op":"element_paste","params":{"slideId":"slide2","elements":[)" + table_snapshot + "]}}",
       reason},
      {"a batch whose second copy passes it",
       R"({"op":"history_batch","params":{"steps":[{"op":"slide_add"},)"
       R"({"op":"element_paste","params":{"slideId":"slide2","elements":[)" +
           one_cell + "]}}," + duplicate + "]}}",
       // The copy is refused as it would be alone (its step named beside the reason): the slide
       // holds the pasted cell by then.
       fill("the copies that a document and its history hold take at most {} table cells: {} held, {} more asked", 250,
            201, 101)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint64_t rev = session.document.deck->rev;
    const size_t slides = session.document.deck->slides.size();
    const json::Value refused = send(c.line);
    ASSERT_EQ(code(refused), "invalid-params") << json::to_compact(refused).substr(0, 300);
    EXPECT_EQ(refused.get("reason")->as_string(), c.reason);
    EXPECT_EQ(session.document.deck->rev, rev);
    EXPECT_EQ(session.document.deck->slides.size(), slides);
    EXPECT_EQ(document::copied_table_cells_held(session.document), 200u);
  }
  // Copies without tables go on, and so does the rest of the session.
  const json::Value added = send(R"({"op":"slide_add"})");
  ASSERT_EQ(code(added), "ok");
  EXPECT_EQ(code(send(R"({"op":"slide_duplicate","params":{"slideId":")" + added.get("slide")->get("id")->as_string() +
                      R"("}})")),
            "ok");
  EXPECT_EQ(code(send(R"({"op":"history_undo"})")), "ok");
}

// A session whose requests are sent one line at a time, each reply parsed.
struct LineSession {
  Session session = new_session();
  json::Value send(const std::string& line) {
    std::string reply;
    answer_raw_line(line + "\n", session, reply);
    auto value = json::parse(reply);
    EXPECT_TRUE(value.ok()) << reply.substr(0, 300);
    return value.ok() ? std::move(value).value() : json::Value();
  }
  static std::string code(const json::Value& reply) {
    const json::Value* c = reply.get("code");
    return c != nullptr ? c->as_string() : std::string("ok");
  }
  static std::string reason(const json::Value& reply) {
    const json::Value* r = reply.get("reason");
    return r != nullptr ? r->as_string() : std::string();
  }
  uint64_t rev() const { return session.document.deck->rev; }
  size_t slides() const { return session.document.deck->slides.size(); }

  // What sending edits until one is refused gave: how many were accepted, the
  // warnings their replies carried and the refusal.
  struct UntilRefused {
    int accepted = 0;
    std::vector<std::string> warnings;
    json::Value refused;
  };
  // Sends `request(i)` for i from 0 below `most` until one is refused, which
  // must leave the revision as it was; each accepted one is saved, and the
  // save (which must answer) handed to `check_save` with the count so far.
  template <class Request, class CheckSave>
  UntilRefused send_until_refused(int most, Request request, CheckSave check_save) {
    UntilRefused out;
    for (int i = 0; i < most; ++i) {
      const uint64_t before = rev();
      json::Value reply = send(request(i));
      if (code(reply) != "ok") {
        out.refused = std::move(reply);
        EXPECT_EQ(rev(), before);
        break;
      }
      ++out.accepted;
      for (const json::Value& warning : reply.get("warnings")->as_array()) out.warnings.push_back(warning.as_string());
      // The reply is let go before the save, as the program lets go of its
      // line once written: a paste's reply, which names every element it put,
      // is no part of what the session holds for the save.
      reply = json::Value();
      const json::Value saved = send(R"({"op":"deck_save"})");
      EXPECT_EQ(code(saved), "ok") << "after " << out.accepted << " edits: " << reason(saved);
      if (code(saved) != "ok") break;
      check_save(saved, out.accepted);
    }
    return out;
  }
};

// A request that takes the program past its memory budget is refused with a
// reason naming the budget and undone; so is the step of a batch that does,
// the batch with it, and an open whose deck would. The session goes on
// serving: a request within the budget, and one that lets memory go while the
// program holds more than its budget, pass.
TEST(HostileRequests, RequestsPastTheMemoryBudgetAreRefusedAndUndone) {
  if (!testing::MemoryBudgetRoom::counted()) GTEST_SKIP() << "the heap is not counted in this build";
  LineSession s;
  ASSERT_EQ(s.code(s.send(R"({"op":"deck_new"})")), "ok");
  ASSERT_EQ(s.code(s.send(R"({"op":"table_insert","params":{"slideId":"slide2","rows":75,"columns":75}})")), "ok");
  const std::string deck_bytes = opc::package_to_zip(pptx::testing::DeckFixture().package()).value();
  const std::string open = R"({"op":"deck_open","params":{"name":"a.pptx","data":")" + base64::encode(deck_bytes) +
                           R"("}})";
  const std::string duplicate = R"({"op":"slide_duplicate","params":{"slideId":"slide2"}})";
  struct Case {
    const char* name;
    std::string line;
    std::string code;
    std::vector<std::string> reason_starts;  // as it ran, or once it had run
  };
  const std::string as_it_ran = "the request would take the program past its memory budget of ";
  const Case cases[] = {
      {"a duplicate of the slide",
       duplicate,
       "wasm-memory-envelope-exceeded",
       {as_it_ran, "the request took the program past its memory budget: it held "}},
      {"a batch of duplicates",
       R"({"op":"history_batch","params":{"steps":[{"op":"slide_add"},)" + duplicate + "," + duplicate + "]}}",
       "wasm-memory-envelope-exceeded",
       {as_it_ran, "step 1: the batch took the program past its memory budget: it held "}},
      {"an open", open, "open-too-large", {"a.pptx: чтение вышло за бюджет памяти: занято "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint64_t rev = s.rev();
    const size_t slides = s.slides();
    const json::Value refused = [&] {
      // Room for the request's reply, not for another table of 5,625 cells.
      testing::MemoryBudgetRoom room(c.code == "open-too-large" ? 0 : uint64_t{4} << 20);
      return s.send(c.line);
    }();
    EXPECT_EQ(s.code(refused), c.code) << json::to_compact(refused).substr(0, 300);
    EXPECT_TRUE(std::any_of(c.reason_starts.begin(), c.reason_starts.end(),
                            [&](const std::string& start) { return s.reason(refused).rfind(start, 0) == 0; }))
        << s.reason(refused);
    EXPECT_NE(s.reason(refused).find("VELLUMARK_MEMORY_BUDGET"), std::string::npos);
    EXPECT_EQ(s.rev(), rev);
    EXPECT_EQ(s.slides(), slides);
    EXPECT_TRUE(s.session.document.redo.empty());
    EXPECT_EQ(s.code(s.send(R"({"op":"history_state"})")), "ok");
  }
  // Past its budget, the program still serves a request that lets memory go.
  testing::MemoryBudgetRoom none(0);
  set_memory_budget(heap_bytes_held() / 2);
  EXPECT_EQ(s.code(s.send(R"({"op":"slide_add"})")), "wasm-memory-envelope-exceeded");
  EXPECT_EQ(s.code(s.send(R"({"op":"deck_new"})")), "ok");
  EXPECT_EQ(s.slides(), 1u);
}

// A session whose requests are each a few shapes pasted onto its one slide,
// with its history made and undone, under a budget of so many bytes beside
// what it holds once made.
struct PastingSession : LineSession {
  static std::string paste(int shapes) {
    json::Array elements;
    for (int i = 0; i < shapes; ++i) {
      elements.emplace_back(json::Object{
          {"kind", json::Value("shape")},
          {"preset", json::Value("rect")},
          {"fill", json::Value(nullptr)},
          {"text", json::Value("x")},
          {"transform", json::Value(json::Object{{"x", json::Value(i)},
                                                 {"y", json::Value(0)},
                                                 {"width", json::Value(914400)},
                                                 {"height", json::Value(457200)},
                                                 {"rotation", json::Value(0)}})}});
    }
    json::Object params{{"slideId", json::Value("slide2")}, {"elements", json::Value(std::move(elements))}};
    return json::to_compact(
        json::Value(json::Object{{"op", json::Value("element_paste")}, {"params", json::Value(std::move(params))}}));
  }
  PastingSession() {
    EXPECT_EQ(code(send(R"({"op":"deck_new"})")), "ok");
    EXPECT_EQ(code(send(paste(50))), "ok");
    EXPECT_EQ(code(send(paste(50))), "ok");
    EXPECT_EQ(code(send(R"({"op":"history_undo"})")), "ok");
  }
};

// The ways out of a session past its memory budget are never refused for it:
// the requests that change nothing, a save among them, and an undo or a redo,
// which move the document between states its history holds. Each gives what
// it gives within the budget: the save the same package.
TEST(HostileRequests, TheWaysOutAreNeverRefusedForTheBudget) {
  if (!testing::MemoryBudgetRoom::counted()) GTEST_SKIP() << "the heap is not counted in this build";
  PastingSession s;
  const std::string saved = s.send(R"({"op":"deck_save"})").get("data")->as_string();
  testing::MemoryBudgetRoom none(0);
  set_memory_budget(heap_bytes_held() / 2);
  struct Case {
    const char* line;
    std::string code;
  };
  const Case cases[] = {
      {R"({"op":"history_state"})", "ok"}, {R"({"op":"deck_snapshot"})", "ok"}, {R"({"op":"deck_save"})", "ok"},
      {R"({"op":"history_undo"})", "ok"},  {R"({"op":"history_redo"})", "ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const json::Value reply = s.send(c.line);
    EXPECT_EQ(s.code(reply), c.code) << s.reason(reply);
  }
  EXPECT_EQ(s.send(R"({"op":"deck_save"})").get("data")->as_string(), saved);
}

// A request refused for the budget leaves the program holding what it held
// before it: what it grew (a slide's room for the elements it pasted, its
// reply, its line) goes with it, however the budget stopped it (as it ran, or
// once it had run), so that the next requests are judged on the document and
// pass.
TEST(HostileRequests, ARequestRefusedForTheBudgetLeavesWhatTheProgramHeldBeforeIt) {
  if (!testing::MemoryBudgetRoom::counted()) GTEST_SKIP() << "the heap is not counted in this build";
  struct Case {
    const char* label;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"a paste of many shapes", PastingSession::paste(20000)},
      {"a batch of pastes", R"({"op":"history_batch","params":{"steps":[)" + PastingSession::paste(5000) + "," +
                                PastingSession::paste(5000) + "," + PastingSession::paste(5000) + "]}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PastingSession s;
    const uint64_t rev = s.rev();
    testing::MemoryBudgetRoom room(uint64_t{4} << 20);
    const uint64_t held = heap_bytes_held();
    const json::Value refused = s.send(c.line);
    EXPECT_EQ(s.code(refused), "wasm-memory-envelope-exceeded") << s.reason(refused);
    EXPECT_LE(heap_bytes_held(), held + (uint64_t{64} << 10));
    EXPECT_EQ(s.rev(), rev);
    for (const char* next : {R"({"op":"history_state"})", R"({"op":"deck_snapshot"})", R"({"op":"deck_save"})",
                             R"({"op":"history_redo"})", R"({"op":"slide_add"})"}) {
      const json::Value reply = s.send(next);
      EXPECT_EQ(s.code(reply), "ok") << next << ": " << s.reason(reply);
    }
  }
}

// The bytes the process holds in memory, as the system counts them.
uint64_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  uint64_t size = 0;
  uint64_t resident = 0;
  statm >> size >> resident;
  return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

// What a request refused for the budget took goes back to the system, not
// only to the heap's count: the process is left holding about what it held
// before it rather than the request's peak.
TEST(HostileRequests, ARequestRefusedForTheBudgetGivesItsMemoryBackToTheSystem) {
  if (!testing::MemoryBudgetRoom::counted()) GTEST_SKIP() << "the heap is not counted in this build";
  if (resident_bytes() == 0) GTEST_SKIP() << "the system does not say what the process holds";
#ifdef SLIDES_SANITIZER_HEAP
  GTEST_SKIP() << "AddressSanitizer's allocator holds on to what is freed and gives nothing back to the system";
#endif
  PastingSession s;
  const std::string paste = PastingSession::paste(20000);
  const uint64_t before = resident_bytes();
  testing::MemoryBudgetRoom room(uint64_t{48} << 20);
  const json::Value refused = s.send(paste);
  ASSERT_EQ(s.code(refused), "wasm-memory-envelope-exceeded") << s.reason(refused);
  EXPECT_LE(resident_bytes(), before + (uint64_t{16} << 20));
}

// Edits stop where a save of the result would no longer fit in the budget: a
// run of pastes is accepted while a save of each result fits beside what the
// session holds, the reply of the one after which a save takes more than half
// the room left warns of it, once, and the one whose save would not fit is
// refused, undone, with a reason that says so; every accepted state saves
// (the save reopens), and an undo then lets the pastes go on.
TEST(HostileRequests, EditsStopWhereTheSaveOfTheResultWouldNoLongerFit) {
  if (!testing::MemoryBudgetRoom::counted()) GTEST_SKIP() << "the heap is not counted in this build";
  PastingSession s;
  testing::MemoryBudgetRoom room(uint64_t{24} << 20);
  // Pastes small beside the room, so that a save comes near the line by steps.
  const std::string paste = PastingSession::paste(200);
  const auto [accepted, warnings, refused] = s.send_until_refused(
      80, [&](int) { return paste; }, [](const json::Value&, int) {});
  ASSERT_GT(accepted, 0);
  EXPECT_EQ(s.code(refused), "wasm-memory-envelope-exceeded");
  EXPECT_EQ(s.reason(refused).rfind("the request leaves no room to save the document: a save of it would take more "
                                    "than the ",
                                    0),
            0u)
      << s.reason(refused);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("a save of the document now takes ", 0), 0u) << warnings[0];
  {
    // The session the save reopens in takes room of the same budget while it lives.
    const std::string data = s.send(R"({"op":"deck_save"})").get("data")->as_string();
    auto reopened = open_session(base64::decode(data).value(), "saved", std::nullopt);
    ASSERT_TRUE(reopened.ok()) << pptx::display_read_error(reopened.error());
  }
  EXPECT_EQ(s.code(s.send(R"({"op":"history_undo"})")), "ok");
  EXPECT_EQ(s.code(s.send(paste)), "ok");
}

// The room a save needs is estimated from what it will write, not from what
// the heap grew by: at every budget, pastes into an opened deck are accepted
// only while the document they leave still saves (each accepted state is
// saved), and the one after which it would not is refused when it is asked.
// (Pastes of a real deck's largest slide were accepted at every budget from 40
// to 256 MiB, and the saves after them refused.)
TEST(HostileRequests, EveryEditAcceptedAtAnyBudgetStillSaves) {
  if (!testing::MemoryBudgetRoom::counted()) GTEST_SKIP() << "the heap is not counted in this build";
  struct Deck {
    std::string name;
    std::string bytes;
    std::string paste;  // the request repeated
  };
  std::vector<Deck> decks;
  {
    pptx::testing::DeckFixture fixture;
    std::string paste = PastingSession::paste(400);
    const std::string from = R"("slideId":"slide2")";
    paste.replace(paste.find(from), from.size(), R"("slideId":"slide1")");
    decks.push_back({"the fixture deck", opc::package_to_zip(fixture.package()).value(), paste});
  }
  if (const std::optional<std::string> shared = testing::shared_dir()) {
    const std::string bytes =
        testing::read_file(*shared + "/corpus/wide/at.pzp.www_uploads_media_PP_Scheinecker-jdk6error.pptx");
    LineSession reader;
    const json::Value opened =
        reader.send(R"({"op":"deck_open","params":{"name":"a.pptx","data":")" + base64::encode(bytes) + R"("}})");
    if (!bytes.empty() && reader.code(opened) == "ok") {
      // The elements of its slide of most, ten times over.
      const json::Value snapshot = reader.send(R"({"op":"deck_snapshot"})");
      const json::Value* largest = nullptr;
      for (const json::Value& slide : snapshot.get("deck")->get("slides")->as_array()) {
        if (largest == nullptr ||
            slide.get("elements")->as_array().size() > largest->get("elements")->as_array().size()) {
          largest = &slide;
        }
      }
      json::Array elements;
      for (int i = 0; i < 10; ++i) {
        for (const json::Value& element : largest->get("elements")->as_array()) elements.push_back(element);
      }
      decks.push_back({"a real deck", bytes,
                       json::to_compact(json::Value(json::Object{
                           {"op", json::Value("element_paste")},
                           {"params", json::Value(json::Object{{"slideId", *largest->get("id")},
                                                               {"elements", json::Value(std::move(elements))}})}}))});
    }
  }
  for (const Deck& deck : decks) {
    for (const uint64_t room_mib : {uint64_t{6}, uint64_t{12}, uint64_t{24}, uint64_t{48}}) {
      SCOPED_TRACE(fill("{}, {} MiB of room", deck.name, room_mib));
      LineSession s;
      ASSERT_EQ(s.code(s.send(R"({"op":"deck_open","params":{"name":"a.pptx","data":")" + base64::encode(deck.bytes) +
                              R"("}})")),
                "ok");
      testing::MemoryBudgetRoom room(room_mib << 20);
      const auto [accepted, warnings, refused] = s.send_until_refused(
          12, [&](int) { return deck.paste; }, [](const json::Value&, int) {});
      if (refused.is_null()) continue;
      EXPECT_EQ(s.code(refused), "wasm-memory-envelope-exceeded") << s.reason(refused);
    }
  }
}

// An edit after which a save of the document fails, for whatever reason, is
// refused with that reason where a save is tried for it, and undone.
TEST(HostileRequests, AnEditAfterWhichASaveFailsIsRefused) {
  if (!testing::MemoryBudgetRoom::counted()) GTEST_SKIP() << "the heap is not counted in this build";
  LineSession s;
  const std::string deck_bytes = opc::package_to_zip(pptx::testing::DeckFixture().package()).value();
  ASSERT_EQ(
      s.code(s.send(R"({"op":"deck_open","params":{"name":"a.pptx","data":")" + base64::encode(deck_bytes) + R"("}})")),
      "ok");
  // The package the saves start from loses its presentation part.
  s.session.source->package.parts.erase("/ppt/presentation.xml");
  const uint64_t rev = s.rev();
  // Room for the save once but not twice over: a save is tried.
  testing::MemoryBudgetRoom room(uint64_t{3} << 20);
  const json::Value refused = s.send(R"({"op":"slide_add"})");
  EXPECT_EQ(s.code(refused), "save-failed");
  EXPECT_EQ(s.reason(refused).rfind("a save of the document would fail after the request: ", 0), 0u)
      << s.reason(refused);
  EXPECT_EQ(s.rev(), rev);
  EXPECT_EQ(s.slides(), 1u);
}

// An edit after which the saved package would pass what the session hands out
// is refused when it is asked, undone, naming the size and the limit; the one
// that takes the package past three quarters of it warns; every accepted
// state saves within the limit.
TEST(HostileRequests, AnEditThatTakesThePackagePastTheSessionsLimitIsRefused) {
  LineSession s;
  ASSERT_EQ(s.code(s.send(R"({"op":"deck_new"})")), "ok");
  s.session.size_limit = 400000;
  std::string noise;
  uint32_t state = 11;
  for (int i = 0; i < 70000; ++i) noise += static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
  const auto picture_insert = [&](int i) {
    // Each picture is noise that no compression shortens, told apart by its first byte.
    noise[0] = static_cast<char>(i);
    const std::string picture = std::string("\x89PNG\r\n\x1a\n", 8) +
                                testing::png_chunk("IHDR", testing::be32(4) + testing::be32(4) +
                                                               std::string("\x08\x02\0\0\0", 5)) +
                                testing::png_chunk("IDAT", "x") + testing::png_chunk("tEXt", noise) +
                                testing::png_chunk("IEND", "");
    return R"({"op":"picture_insert","params":{"slideId":"slide2","name":"p.png","data":")" +
           base64::encode(picture) + R"("}})";
  };
  const auto [accepted, warnings, refused] =
      s.send_until_refused(10, picture_insert, [&](const json::Value& saved, int) {
        EXPECT_LE(base64::decode(saved.get("data")->as_string()).value().size(), s.session.size_limit);
      });
  EXPECT_EQ(accepted, 5);
  EXPECT_EQ(s.code(refused), "save-too-large");
  EXPECT_EQ(s.reason(refused).rfind("the request would make the saved package ", 0), 0u) << s.reason(refused);
  EXPECT_NE(s.reason(refused).find("the session gives at most 400000"), std::string::npos) << s.reason(refused);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("the saved package is now ", 0), 0u) << warnings[0];
}

// So is an edit after which the parts of the saved package would hold more
// than a session opens, however small the package: pictures padded with
// zeros, which deflate to next to nothing, are added to a new deck and to an
// opened one until the next would pass the bound. The one that would is
// refused, undone, naming what the parts would hold and the bound; the one
// past three quarters of it warns; every accepted state saves, and its save
// opens in a session within the same bound; undo and save answer after the
// refusal. (A new deck's save was checked against the bound of the save
// command's open, an opened deck's edits not checked at all: the save failed.)
TEST(HostileRequests, AnEditAfterWhichTheSavedPartsHoldMoreThanASessionOpensIsRefused) {
  const std::string deck_bytes = opc::package_to_zip(pptx::testing::DeckFixture().package()).value();
  struct Case {
    const char* name;
    std::string first;
  };
  const Case cases[] = {
      {"a new deck", R"({"op":"deck_new"})"},
      {"an opened deck", R"({"op":"deck_open","params":{"name":"a.pptx","data":")" + base64::encode(deck_bytes) +
                             R"("}})"},
  };
  constexpr size_t kPadding = 100000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineSession s;
    ASSERT_EQ(s.code(s.send(c.first)), "ok");
    const json::Value first_save = s.send(R"({"op":"deck_save"})");
    ASSERT_EQ(s.code(first_save), "ok") << s.reason(first_save);
    uint64_t inflated = 0;
    {
      auto opened = opc::open_package(base64::decode(first_save.get("data")->as_string()).value());
      ASSERT_TRUE(opened.ok());
      for (const auto& [name, bytes] : opened->parts) inflated += bytes.size();
    }
    // Room for five pictures and a little more.
    s.session.inflated_limit = inflated + 5 * kPadding + kPadding / 2;
    const std::string slide = s.session.document.deck->slides.at(0).id;
    const auto picture_insert = [&](int i) {
      std::string zeros(kPadding, '\0');
      zeros[0] = static_cast<char>(i + 1);
      const std::string picture = testing::png_bytes(4, 4) + testing::png_chunk("tEXt", zeros);
      return R"({"op":"picture_insert","params":{"slideId":")" + slide + R"(","name":"p.png","data":")" +
             base64::encode(picture) + R"("}})";
    };
    const auto [accepted, warnings, refused] =
        s.send_until_refused(8, picture_insert, [&](const json::Value& saved, int count) {
          auto reopened = open_session(base64::decode(saved.get("data")->as_string()).value(), "saved", std::nullopt,
                                       session_open_limits(s.session));
          EXPECT_TRUE(reopened.ok()) << "after " << count << " pictures: " << pptx::display_read_error(reopened.error());
        });
    EXPECT_EQ(accepted, 5);
    EXPECT_EQ(s.code(refused), "save-too-large");
    EXPECT_EQ(s.reason(refused).rfind("the request would make the parts of the saved package hold ", 0), 0u)
        << s.reason(refused);
    EXPECT_NE(s.reason(refused).find(fill("a session opens at most {}", s.session.inflated_limit)), std::string::npos)
        << s.reason(refused);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("the parts of the saved package now hold ", 0), 0u) << warnings[0];
    EXPECT_EQ(s.code(s.send(R"({"op":"history_undo"})")), "ok");
    EXPECT_EQ(s.code(s.send(R"({"op":"deck_save"})")), "ok");
  }
}

// A save the memory budget stops is refused with a reason that says so and
// names the budget, not as a part that is no XML, that does not parse or that
// the save would lose, wherever the save meets it: a slide of a text box and
// 400,000 bare nodes whose text changed is patched from its tree, which does
// not fit, and a slide whose relationships part holds them is written with
// that part read again. The session goes on, and with room the same deck saves.
TEST(HostileRequests, ASaveThatTheMemoryBudgetStopsSaysSo) {
  if (!testing::MemoryBudgetRoom::counted()) GTEST_SKIP() << "the heap is not counted in this build";
  std::string nodes;
  for (int i = 0; i < 400000; ++i) nodes += "<a:x/>";
  const std::string text_box =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Text"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr/>)"
      R"(<p:txBody><a:bodyPr/><a:p><a:r><a:t>before</a:t></a:r></a:p></p:txBody></p:sp>)";
  struct Case {
    const char* name;
    pptx::testing::DeckFixture fixture;
  };
  std::vector<Case> cases;
  cases.push_back({"in the slide", pptx::testing::DeckFixture()});
  {
    std::string slide = pptx::testing::slide_xml(text_box);
    slide.insert(slide.rfind("</p:sld>"),
                 R"(<p:extLst><p:ext uri="{0A1B2C3D-0000-0000-0000-000000000000}">)" + nodes + "</p:ext></p:extLst>");
    cases.back().fixture.parts["/ppt/slides/slide1.xml"] = slide;
  }
  cases.push_back({"in the slide's relationships", pptx::testing::DeckFixture()});
  {
    pptx::testing::DeckFixture& f = cases.back().fixture;
    f.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(text_box);
    std::string& rels = f.parts["/ppt/slides/_rels/slide1.xml.rels"];
    std::string bare;
    for (int i = 0; i < 400000; ++i) bare += "<x/>";
    rels.insert(rels.rfind("</Relationships>"), bare);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string deck_bytes = opc::package_to_zip(c.fixture.package()).value();
    LineSession s;
    ASSERT_EQ(s.code(s.send(R"({"op":"deck_open","params":{"name":"a.pptx","data":")" + base64::encode(deck_bytes) +
                            R"("}})")),
              "ok");
    ASSERT_EQ(
        s.code(s.send(R"({"op":"element_update","params":{"slideId":"slide1","elementId":"slide1-2","text":"after"}})")),
        "ok");
    const uint64_t rev = s.rev();
    const json::Value refused = [&] {
      testing::MemoryBudgetRoom room(uint64_t{16} << 20);
      return s.send(R"({"op":"deck_save"})");
    }();
    EXPECT_EQ(s.code(refused), "save-failed");
    EXPECT_EQ(s.reason(refused).rfind("сохранение не уложилось в бюджет памяти и не сделано: ", 0), 0u)
        << s.reason(refused);
    EXPECT_NE(s.reason(refused).find("VELLUMARK_MEMORY_BUDGET"), std::string::npos);
    EXPECT_EQ(s.rev(), rev);
    EXPECT_EQ(s.code(s.send(R"({"op":"deck_save"})")), "ok");
  }
}

// An undo gives back what the copy it takes away charged: rounds of a copy and
// its undo go on for as long as the session likes, the copy the redo stack
// holds counted only until a new step lets it go; the copies the document and
// its history hold at once are what the bound refuses.
TEST(HostileRequests, CopiesUndoneAreNoLongerCharged) {
  LineSession s;
  ASSERT_EQ(s.code(s.send(R"({"op":"deck_new"})")), "ok");
  ASSERT_EQ(s.code(s.send(R"({"op":"table_insert","params":{"slideId":"slide2","rows":10,"columns":10}})")), "ok");
  s.session.document.table_cells_copy_limit = 250;
  const std::string duplicate = R"({"op":"slide_duplicate","params":{"slideId":"slide2"}})";
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(s.code(s.send(duplicate)), "ok");
    EXPECT_EQ(document::copied_table_cells_held(s.session.document), 100u);
    ASSERT_EQ(s.code(s.send(R"({"op":"history_undo"})")), "ok");
    EXPECT_EQ(document::copied_table_cells_held(s.session.document), 100u) << "the redo stack holds the copy";
  }
  ASSERT_EQ(s.code(s.send(R"({"op":"history_redo"})")), "ok");
  ASSERT_EQ(s.code(s.send(duplicate)), "ok");
  EXPECT_EQ(document::copied_table_cells_held(s.session.document), 200u);
  const json::Value refused = s.send(duplicate);
  EXPECT_EQ(s.code(refused), "invalid-params");
  EXPECT_EQ(s.reason(refused),
            fill("the copies that a document and its history hold take at most {} table cells: {} held, {} more asked",
                 250, 200, 100));
  // A batch's copies are held by its one step, and given back by its undo.
  ASSERT_EQ(s.code(s.send(R"({"op":"history_undo"})")), "ok");
  ASSERT_EQ(s.code(s.send(R"({"op":"history_batch","params":{"steps":[)" + duplicate + "]}}")), "ok");
  EXPECT_EQ(document::copied_table_cells_held(s.session.document), 200u);
  ASSERT_EQ(s.code(s.send(R"({"op":"history_undo"})")), "ok");
  ASSERT_EQ(s.code(s.send(R"({"op":"slide_add"})")), "ok");
  EXPECT_EQ(document::copied_table_cells_held(s.session.document), 100u);
}

}  // namespace
}  // namespace slides::cli
