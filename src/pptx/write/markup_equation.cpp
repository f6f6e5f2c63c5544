/*
 * Writes one equation as two complete shapes inside a markup-compatibility block, of which a
 * consumer uses one. write_equation_shape builds the shared head and the text body frame once and
 * puts them in both branches, so id, name, position and size cannot drift apart. Only the
 * paragraph content differs: an Office Math run in the choice, an italic text run in the fallback.
 */
#include "pptx/write/markup_equation.h"

#include "opc/xml_patch.h"
#include "pptx/markup/markup_frame.h"

namespace slides::pptx::markup {

// The cNvPr tag is left open after its id so that frame_cnvpr_attributes can add to it, and
// finish_cnvpr has to come directly after. The locks go between cNvPr and nvPr, the order the
// schema demands.
std::string equation_shape_nv_props(const MarkupPrefixes& prefixes, uint32_t id, const model::OpaqueElement& equation) {
  const MarkupPrefixes nested = nested_prefixes(prefixes);
  const std::string& p = prefixes.p;
  const std::string locks =
      write_locks(nested, "sp", " txBox=\"1\"", element_lock_attributes("sp", {}, false, equation.noSelect.value_or(false)));
  return "<" + p + "nvSpPr><" + p + "cNvPr id=\"" + std::to_string(id) + "\"" + frame_cnvpr_attributes(equation, "Equation", id) +
         finish_cnvpr(nested, equation.decorative.value_or(false)) + locks + "<" + p + "nvPr/></" + p + "nvSpPr>";
}

// The transform must precede the geometry in spPr. The outline is a plain rectangle whatever the
// equation holds.
std::string equation_shape_props(const MarkupPrefixes& prefixes, const model::OpaqueElement& equation) {
  const std::string& p = prefixes.p;
  const std::string& a = prefixes.a;
  return "<" + p + "spPr>" +
         write_xfrm_with_flips(nested_prefixes(prefixes), equation.transform, equation.flipH, equation.flipV) + "<" + a +
         "prstGeom prst=\"rect\"><" + a + "avLst/></" + a + "prstGeom></" + p + "spPr>";
}

std::string write_equation_shape(const MarkupPrefixes& prefixes, uint32_t id, const model::OpaqueElement& equation) {
  const std::string& p = prefixes.p;
  const std::string& a = prefixes.a;
  std::string math_run;
  std::string fallback_run;
  // Without equation text both runs stay empty, yet both shapes are still written, with an empty
  // paragraph. The text is escaped once here because it goes into both branches as element
  // content.
  if (equation.equation && !equation.equation->empty()) {
    const std::string text = opc::escape_xml(*equation.equation);
    // The m prefix is not declared here; the run is valid only inside the oMathPara below, which
    // declares it.
    math_run = "<m:r><m:t>" + text + "</m:t></m:r>";
    fallback_run = "<" + a + "r><" + a + "rPr lang=\"en-US\" i=\"1\"/><" + a + "t>" + text + "</" + a + "t></" + a + "r>";
  }
  const std::string shape_head = equation_shape_nv_props(prefixes, id, equation) + equation_shape_props(prefixes, equation);
  const std::string body_head = "<" + p + "txBody><" + a + "bodyPr/><" + a + "lstStyle/><" + a + "p>";
  const std::string body_tail = "</" + a + "p></" + p + "txBody></" + p + "sp>";
  // Requires names a prefix, not a namespace, so a14 has to be declared where the attribute can
  // resolve it, here on the Choice itself.
  const std::string choice = "<mc:Choice xmlns:a14=\"" + std::string(uri::kA14) + "\" Requires=\"a14\"><" + p + "sp>" +
                             shape_head + body_head + "<a14:m><m:oMathPara xmlns:m=\"" + std::string(uri::kMath) +
                             "\"><m:oMath>" + math_run + "</m:oMath></m:oMathPara></a14:m>" + body_tail + "</mc:Choice>";
  const std::string fallback = "<mc:Fallback><" + p + "sp>" + shape_head + body_head + fallback_run + body_tail + "</mc:Fallback>";
  return "<mc:AlternateContent xmlns:mc=\"" + std::string(uri::kMarkupCompatibility) + "\"" +
         prefixes.pending_declarations + ">" + choice + fallback + "</mc:AlternateContent>";
}

}  // namespace slides::pptx::markup
