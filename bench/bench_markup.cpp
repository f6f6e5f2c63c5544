// The markup writers on the largest values a slide usually holds: a text box of
// 1,000 formatted runs in 200 paragraphs, a table of 30 rows by 10 columns,
// and the pPr of 200 paragraphs patched against a source text body. Each
// writes one fragment per iteration; the bytes written per second are reported.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "opc/xml.h"
#include "pptx/read/paragraph_props.h"
#include "pptx/write/markup_group.h"
#include "pptx/write/markup_paragraph.h"
#include "pptx/write/markup_shapes.h"

namespace {

using namespace slides;
using namespace slides::pptx::markup;

// Formatting varies with the run index: bold alternates, so no two neighbouring runs share a
// format, and each third run is red. Runs 4, 9, 14 and so on up to 999 end in a newline, which
// makes 200 line ends for the 200 paragraph entries below.
model::TextElement long_text_box() {
  model::TextElement t;
  t.style.fontFamily = "Calibri";
  t.style.fontSize = 18;
  t.style.color = "#000000";
  for (int i = 0; i < 1000; ++i) {
    model::TextRun run;
    // The & and the angle brackets make the writer escape characters in each run.
    run.text = i % 5 == 4 ? "words & more\n" : "words <and> more ";
    run.bold = i % 2 == 0;
    run.color = i % 3 == 0 ? std::optional<std::string>("#FF0000") : std::nullopt;
    // The text is the concatenation of the run texts, so the append must come before the run is
    // moved away.
    t.text += run.text;
    t.runs.push_back(std::move(run));
  }
  t.paragraphs.resize(200);
  // Levels cycle through 0, 1 and 2.
  for (size_t i = 0; i < t.paragraphs.size(); ++i) t.paragraphs[i].level = static_cast<uint8_t>(i % 3);
  return t;
}

void BM_TextBox(benchmark::State& state) {
  const model::TextElement text = long_text_box();
  // A running total over the iterations, which is why it is reported below without multiplying by
  // the iteration count.
  size_t bytes = 0;
  for (auto _ : state) {
    std::string markup = write_new_text_element(MarkupPrefixes{}, 2, text, std::nullopt, TextBodyChange{});
    bytes += markup.size();
    benchmark::DoNotOptimize(markup);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_TextBox);

void BM_Table(benchmark::State& state) {
  model::TableElement table;
  table.columns.assign(10, 914400);
  for (int r = 0; r < 30; ++r) {
    model::TableRow row{370840, {}};
    for (int c = 0; c < 10; ++c) {
      model::TableCell cell;
      cell.text = "cell " + std::to_string(r) + "," + std::to_string(c);
      // Odd columns take a literal colour and even columns a theme colour name, so both kinds of
      // fill are written in each row.
      cell.fill = std::optional<std::string>(c % 2 ? "#DDEEFF" : "accent1");
      cell.borders.bottom = model::ShapeLine{std::string("#000000"), 12700, "solid"};
      row.cells.push_back(std::move(cell));
    }
    table.rows.push_back(std::move(row));
  }
  size_t bytes = 0;
  for (auto _ : state) {
    std::string markup = write_new_table(MarkupPrefixes{}, 3, table);
    bytes += markup.size();
    benchmark::DoNotOptimize(markup);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_Table);

// Parsing and reading happen once, before the timed loop, which measures the patching alone.
void BM_PatchedParagraphs(benchmark::State& state) {
  std::string body = "<p:txBody xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
                     "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:bodyPr/>";
  // One pPr per paragraph: the loop over formats indexes props by the same position, so this count
  // and the 200 formats must change together.
  for (int i = 0; i < 200; ++i) {
    body += "<a:p><a:pPr marL=\"0\" indent=\"0\" fontAlgn=\"base\"><a:lnSpc><a:spcPct val=\"100000\"/></a:lnSpc>"
            "<a:buNone/><a:defRPr/></a:pPr><a:r><a:t>x</a:t></a:r></a:p>";
  }
  body += "</p:txBody>";
  auto doc = opc::parse_xml(body);
  const std::vector<opc::XmlNode> props = source_paragraph_props(doc.value().root_element());
  std::vector<model::ParagraphFormat> formats(200);
  for (size_t i = 0; i < formats.size(); ++i) {
    formats[i] = pptx::read_paragraph_properties(props[i]);
    // Even entries stay as read from the source, while the 100 odd ones gain 6 points of space
    // before, so the writer meets unchanged and changed paragraphs in turn.
    if (i % 2) formats[i].spaceBefore = model::TextSpacing(model::SpacingPoints{6});
  }
  for (auto _ : state) {
    std::vector<std::string> out = patched_paragraph_props(MarkupPrefixes{}, formats, props, props[0], std::nullopt, body);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_PatchedParagraphs);

}  // namespace

BENCHMARK_MAIN();
