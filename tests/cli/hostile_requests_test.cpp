// Requests built to take the machine: lines longer than the session reads,
// JSON of too many values or too deep, batches of too many steps or that would
// build too much. Each is
// refused with its own reply, costs memory in proportion to what is accepted,
// and the session answers the next request as if nothing had happened.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "base/base64.h"
#include "base/format.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "cli/envelope.h"
#include "document/request.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"
#include "support/allocation_probe.h"
#include "support/memory_budget_room.h"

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
    std::string reason_start;
  };
  const Case cases[] = {
      {"a duplicate of the slide", duplicate, "wasm-memory-envelope-exceeded",
       "the request took the program past its memory budget: it held "},
      {"a batch of duplicates",
       R"({"op":"history_batch","params":{"steps":[{"op":"slide_add"},)" + duplicate + "," + duplicate + "]}}",
       "wasm-memory-envelope-exceeded", "step 1: the batch took the program past its memory budget: it held "},
      {"an open", open, "open-too-large", "a.pptx: чтение вышло за бюджет памяти: занято "},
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
    EXPECT_EQ(s.reason(refused).rfind(c.reason_start, 0), 0u) << s.reason(refused);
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
