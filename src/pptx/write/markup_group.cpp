/*
 * Assembles new tables, groups and ink strokes as complete XML strings, with no tree built in
 * between. The outermost element takes the pending namespace declarations, while the helpers that
 * write what lies inside get the nested prefixes. Prefix strings bring their own colon, so tags
 * are formed by plain concatenation. Ids come from the caller and also serve in the default names.
 */
#include "pptx/write/markup_group.h"

#include "opc/xml_patch.h"
#include "pptx/markup/markup_frame.h"
#include "pptx/write/markup_table.h"

namespace slides::pptx::markup {

namespace {

// Lock names for a table's frame; a group passes an empty list in the same place.
constexpr std::string_view kFrameNoGrp[] = {"noGrp"};

void replace_first(std::string& text, std::string_view from, std::string_view to) {
  // Text without a match stays as it is, and later matches are left alone.
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

}  // namespace

std::string write_new_table(const MarkupPrefixes& prefixes, uint32_t id, const model::TableElement& table) {
  const MarkupPrefixes nested = nested_prefixes(prefixes);
  const std::string& p = prefixes.p;
  const std::string& a = prefixes.a;
  std::string attributes;
  if (table.altText && !table.altText->empty()) attributes += " descr=\"" + opc::escape_xml(*table.altText) + "\"";
  if (table.hidden.value_or(false)) attributes += " hidden=\"1\"";
  const std::string locks =
      write_locks(nested, "graphicFrame", "",
                  element_lock_attributes("graphicFrame", kFrameNoGrp, false, table.noSelect.value_or(false)));
  // The cNvPr start tag is still open after the attributes, so finish_cnvpr has to end it. Id 7
  // gives id="7" and name="Table 7".
  return "<" + p + "graphicFrame" + prefixes.pending_declarations + "><" + p + "nvGraphicFramePr><" + p + "cNvPr id=\"" +
         std::to_string(id) + "\" name=\"Table " + std::to_string(id) + "\"" + attributes +
         finish_cnvpr(nested, table.decorative.value_or(false)) + locks + "<" + p + "nvPr/></" + p + "nvGraphicFramePr>" +
         write_frame_xfrm(nested, table.transform) + "<" + a + "graphic><" + a + "graphicData uri=\"" +
         std::string(uri::kTable) + "\">" + write_table_properties(nested, table) + "</" + a + "graphicData></" + a +
         "graphic></" + p + "graphicFrame>";
}

std::string write_new_group(const MarkupPrefixes& prefixes, uint32_t id, const GroupBox& box, std::string_view children,
                            bool no_select, std::string_view attributes) {
  const MarkupPrefixes nested = nested_prefixes(prefixes);
  const std::string& p = prefixes.p;
  const std::string& a = prefixes.a;
  // Both strings end their tag and are used twice, for off and chOff and for ext and chExt. A
  // width of 300 gives cx 300 in both, a scale of 300/300 = 1.
  const std::string offset = "x=\"" + i64_to_string(box.x) + "\" y=\"" + i64_to_string(box.y) + "\"/>";
  const std::string extent = "cx=\"" + i64_to_string(box.width) + "\" cy=\"" + i64_to_string(box.height) + "\"/>";
  // Attributes and children go in unescaped. Non-empty attributes replace the default name, so
  // they must start with a space and bring a name themselves.
  return "<" + p + "grpSp" + prefixes.pending_declarations + "><" + p + "nvGrpSpPr><" + p + "cNvPr id=\"" +
         std::to_string(id) + "\"" +
         (attributes.empty() ? " name=\"Group " + std::to_string(id) + "\"" : std::string(attributes)) + "/>" +
         write_locks(nested, "grpSp", "", element_lock_attributes("grpSp", {}, false, no_select)) + "<" + p + "nvPr/></" +
         p + "nvGrpSpPr><" + p + "grpSpPr><" + a + "xfrm><" + a + "off " + offset + "<" + a + "ext " + extent + "<" + a +
         "chOff " + offset + "<" + a + "chExt " + extent + "</" + a + "xfrm></" + p + "grpSpPr>" + std::string(children) +
         "</" + p + "grpSp>";
}

std::string write_ink_content_part(const MarkupPrefixes& prefixes, uint32_t id, const model::InkElement& ink,
                                   std::string_view relationship_id) {
  const MarkupPrefixes nested = nested_prefixes(prefixes);
  const std::string& p = prefixes.p;
  std::string xfrm = write_xfrm(nested, ink.transform);
  // The transform's outer tag moves to the p14 namespace while its children keep the DrawingML
  // one. The first search cannot hit the end tag, whose slash breaks the match.
  replace_first(xfrm, "<" + prefixes.a + "xfrm", "<p14:xfrm");
  replace_first(xfrm, "</" + prefixes.a + "xfrm>", "</p14:xfrm>");
  const std::string hidden = ink.hidden.value_or(false) ? " hidden=\"1\"" : "";
  // Requires names a prefix, which is why p14 is declared on the Choice itself.
  return "<mc:AlternateContent xmlns:mc=\"" + std::string(uri::kMarkupCompatibility) + "\"" +
         prefixes.pending_declarations + "><mc:Choice xmlns:p14=\"" + std::string(uri::kP14) + "\" Requires=\"p14\"><" +
         p + "contentPart p14:bwMode=\"auto\" " + prefixes.r + "id=\"" + opc::escape_xml(relationship_id) +
         "\"><p14:nvContentPartPr><p14:cNvPr id=\"" + std::to_string(id) + "\" name=\"Ink " + std::to_string(id) + "\"" +
         hidden + "/><p14:cNvContentPartPr/><p14:nvPr/></p14:nvContentPartPr>" + xfrm + "</" + p +
         "contentPart></mc:Choice></mc:AlternateContent>";
}

}  // namespace slides::pptx::markup
