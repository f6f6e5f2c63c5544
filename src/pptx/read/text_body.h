// Text bodies read into the model's run list: the runs of every paragraph with
// "\n" runs for paragraph ends and line breaks, so that the runs' texts joined
// give exactly the element's plain text; each run carries the formatting that
// differs from its element's text style and its paragraph's list level.
#pragma once

#include <string_view>
#include <vector>

#include "model/element.h"
#include "model/text.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"
#include "pptx/read/run_props.h"

namespace slides::pptx {

// The DrawingML a:p children of a text body, in order.
std::vector<opc::XmlNode> paragraph_nodes(opc::XmlNode body);
// How many paragraphs the body holds.
size_t paragraph_count(opc::XmlNode body);

// The normalised runs of a text body. `text` is the body's plain text,
// `style` the element's text style (none for table cells and frames),
// `inherited` one record per paragraph from its list level (possibly empty).
// With `apart`, runs that name theme fonts of one typeface and that joining
// alike runs would join are also given there as read (else it is left empty).
// `end_color_leads`: the style took the colour of a text without letters from
// its paragraph end (a placeholder's), so the runs leave it to the style.
// `style_color_fixed`: the style's colour is stated by value (read_run).
std::vector<model::TextRun> read_text_runs(const ReadContext& context, opc::XmlNode body, std::string_view text,
                                           const model::TextStyle* style, const InheritedRuns& inherited,
                                           std::vector<model::TextRun>* apart = nullptr,
                                           std::vector<model::StatedRunLooks::Range>* stated_looks = nullptr,
                                           bool end_color_leads = false, bool style_color_fixed = false);

// A text body's plain text (opc::plain_text) as its paragraphs and line
// breaks make it, walked once: the bytes that hold the line feed of a line
// break within a paragraph (an a:br), ascending, the other line feeds ending
// paragraphs; the paragraphs whose a:pPr states a direction (an rtl
// attribute), each from its first byte to the line feed that ends it (or the
// end of the text), in order; its paragraphs and its bytes.
struct ReadParagraphBytes {
  std::vector<size_t> lineBreaks;
  std::vector<model::ReadParagraphSpan> statedDirections;
  // The same for those whose a:pPr states an alignment (an algn attribute).
  std::vector<model::ReadParagraphSpan> statedAligns;
  size_t paragraphs = 0;
  size_t size = 0;
};
ReadParagraphBytes read_paragraph_bytes(opc::XmlNode body);

// Whether a text keeps runs as read apart (the runsApart of its provenance) and still shows them:
// they hold its text and join into its runs.
bool shows_runs_apart(const model::TextElement& text);

}  // namespace slides::pptx
