// Runs table operations with random parameters on a random table: a grid
// built from the input (sometimes ragged, sometimes with spans that reach past
// it), then a series of requests drawn from the table operations with
// numbers, lists and odd values for their parameters, with undo and redo in
// between. Nothing may crash or index outside the table; a refused request
// leaves the deck as it was, and a table that was a rectangular grid stays one
// after every request that succeeds.
//
// Links: slides_document
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/json/parse.h"
#include "document/core_document.h"
#include "document/request.h"
#include "model/table_grid.h"

namespace {

using namespace slides;

// Uses abort and not assert, so the checks still hold in a build with NDEBUG.
void check(bool ok) {
  if (!ok) std::abort();
}

// Tells the document which operation names exist and with which flags. Undo and redo differ from
// the table operations in the second flag, and any other name gets nullopt, so an operation
// without the table_ prefix needs its own line here before it can be added to kOps.
std::optional<document::OperationFlags> catalogue(std::string_view name) {
  if (name == "history_undo" || name == "history_redo") return document::OperationFlags{true, false};
  if (name.starts_with("table_")) return document::OperationFlags{true, true};
  return std::nullopt;
}

// The id must stay the same as the elementId that random_request writes, or the requests would
// miss the table. Rows and columns may both be 0, which gives an empty table.
model::TableElement random_table(FuzzedDataProvider& in) {
  model::TableElement table;
  table.id = "slide2-5";
  const size_t rows = in.ConsumeIntegralInRange<size_t>(0, 6);
  const size_t columns = in.ConsumeIntegralInRange<size_t>(0, 6);
  table.columns.assign(columns, 0);
  for (int64_t& width : table.columns) width = in.ConsumeIntegralInRange<int64_t>(-5, 3000000);
  for (size_t i = 0; i < rows; ++i) {
    model::TableRow row;
    row.height = in.ConsumeIntegralInRange<int64_t>(0, 1000000);
    // Now and then a row of another length.
    const size_t cells = in.ConsumeIntegralInRange<int>(0, 15) == 0 ? in.ConsumeIntegralInRange<size_t>(0, 8) : columns;
    for (size_t j = 0; j < cells; ++j) {
      model::TableCell cell;
      cell.text = in.ConsumeBool() ? "x" : "";
      // Each span is set about one time in six, from -2 to 8. As there are at most six rows and
      // six columns, an 8 always reaches past the table. The merge flags below are drawn apart
      // from the spans, so a cell may be marked as merged with no span covering it.
      if (in.ConsumeIntegralInRange<int>(0, 5) == 0) cell.gridSpan = in.ConsumeIntegralInRange<int64_t>(-2, 8);
      if (in.ConsumeIntegralInRange<int>(0, 5) == 0) cell.rowSpan = in.ConsumeIntegralInRange<int64_t>(-2, 8);
      cell.hMerge = in.ConsumeIntegralInRange<int>(0, 6) == 0;
      cell.vMerge = in.ConsumeIntegralInRange<int>(0, 6) == 0;
      row.cells.push_back(std::move(cell));
    }
    table.rows.push_back(std::move(row));
  }
  table.transform = model::Transform{0, 0, 1000000, 1000000, 0};
  return table;
}

// Gives JSON text, not a number: small values near the table's indexes, any int64_t, a fraction
// such as 3.5, null, the string "1", or a large size up to 100000000.
std::string number(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0: return std::to_string(in.ConsumeIntegralInRange<int64_t>(-3, 9));
    case 1: return std::to_string(in.ConsumeIntegral<int64_t>());
    case 2: return fill("{}.5", in.ConsumeIntegralInRange<int>(0, 5));
    case 3: return "null";
    case 4: return "\"1\"";
    default: return std::to_string(in.ConsumeIntegralInRange<int64_t>(0, 100000000));
  }
}

std::string cell_param(FuzzedDataProvider& in) {
  if (in.ConsumeIntegralInRange<int>(0, 9) == 0) return number(in);
  return fill(R"({"row":{},"column":{}})", number(in), number(in));
}

// The pattern must have two places to fill. Up to three entries are drawn independently, so one
// index can occur twice with different sizes; none at all gives [].
std::string list(FuzzedDataProvider& in, const char* pattern) {
  std::string out = "[";
  const int n = in.ConsumeIntegralInRange<int>(0, 3);
  for (int i = 0; i < n; ++i) out += (i ? "," : "") + fill(pattern, number(in), number(in));
  return out + "]";
}

// Returns only the parameters and hands the operation's name back through op, since the caller
// needs the name apart to apply the request and to choose its checks. Until the last line, params
// holds the members without their outer braces, so each branch can append to it with a leading
// comma.
std::string random_request(FuzzedDataProvider& in, std::string& op) {
  static constexpr const char* kOps[] = {"table_row_insert",   "table_column_insert", "table_style_options",
                                         "table_cell_size",    "table_distribute",    "table_cells_merge",
                                         "table_cell_split",   "table_cell_format",   "table_text_format",
                                         "history_undo",       "history_redo"};
  op = kOps[in.ConsumeIntegralInRange<size_t>(0, std::size(kOps) - 1)];
  std::string params = R"("slideId":"slide2","elementId":"slide2-5")";
  if (op == "table_row_insert" || op == "table_column_insert") params += ",\"index\":" + number(in);
  if (op == "table_style_options") params += in.ConsumeBool() ? R"(,"bandCol":true)" : R"(,"firstRow":1)";
  if (op == "table_cell_size") {
    params += ",\"rowHeights\":" + list(in, R"({"index":{},"size":{}})");
    if (in.ConsumeBool()) params += ",\"columnWidths\":" + list(in, R"({"index":{},"size":{}})");
  }
  if (op == "table_distribute") params += in.ConsumeBool() ? R"(,"axis":"rows")" : R"(,"axis":"columns")";
  if (op == "table_cells_merge") params += ",\"from\":" + cell_param(in) + ",\"to\":" + cell_param(in);
  if (op == "table_cell_split") {
    params += ",\"cell\":" + cell_param(in) + ",\"rows\":" + number(in) + ",\"columns\":" + number(in);
  }
  if (op == "table_cell_format") {
    params += in.ConsumeBool() ? R"(,"fill":"#ABC")" : R"(,"anchor":"middle")";
    if (in.ConsumeBool()) params += ",\"cells\":" + list(in, R"({"row":{},"column":{}})");
  }
  if (op == "table_text_format") {
    params += in.ConsumeBool() ? R"(,"align":"center")" : R"(,"vertical":"vert")";
    if (in.ConsumeBool()) params += ",\"cells\":" + list(in, R"({"row":{},"column":{}})");
    // The two ends are drawn independently, so the range may run backwards or have an end that is
    // no number.
    if (in.ConsumeBool()) params += fill(R"(,"range":{"start":{},"end":{}})", number(in), number(in));
  }
  // Sometimes a value of any shape from the input instead.
  if (in.ConsumeIntegralInRange<int>(0, 20) == 0) return in.ConsumeRandomLengthString(64);
  return "{" + params + "}";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  model::Deck deck;
  deck.id = "deck1";
  deck.pageSize = model::PageSize{12192000, 6858000};
  model::Slide slide;
  slide.id = "slide2";
  slide.elements.push_back(random_table(in));
  deck.slides.push_back(std::move(slide));
  document::CoreDocument doc = document::open_document(std::move(deck), catalogue);

  for (int step = 0; step < 12 && in.remaining_bytes() > 0; ++step) {
    std::string op;
    const std::string text = random_request(in, op);
    auto params = json::parse(text);
    // Text that does not parse becomes an empty object, so the step still applies the operation,
    // now without its ids. A bare number or a list that does parse is passed on as it is.
    const json::Value value = params.ok() ? params.value() : json::Value(json::Object{});
    // This must be a full copy taken before the request: it is what a refusal is compared with,
    // and the element reference below points into it.
    const model::Deck before = *doc.deck;
    const auto& element = before.slides[0].elements[0];
    const bool was_grid = !model::table_grid_fault(std::get<model::TableElement>(element)).has_value();
    auto answer = document::apply_request(doc, op, value);
    // None of the operations drawn may add or remove a slide or an element. The check runs after
    // refusals too, and it guards the [0] indexes used further down.
    check(doc.deck->slides.size() == 1 && doc.deck->slides[0].elements.size() == 1);
    if (!answer.ok()) {
      check(doc.deck->slides == before.slides);
      continue;
    }
    const auto& table = std::get<model::TableElement>(doc.deck->slides[0].elements[0]);
    // Undo and redo are left out because they may bring back an earlier table that was no grid. A
    // table that was ragged before the request is not held to the rule either.
    if (was_grid && op.starts_with("table_")) {
      check(!model::table_grid_fault(table).has_value());
      check(table.rows.size() <= model::kMaxTableTracks && table.columns.size() <= model::kMaxTableTracks);
    }
  }
  return 0;
}
