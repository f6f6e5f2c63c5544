/*
 * Assembles the a:bodyPr element as text. write_body_pr collects the attributes in one string,
 * then asks write_autofit for the child element, and an empty answer makes the tag self-closing.
 * Insets, column count, spacing, direction and font scaling are left out at their default values,
 * so the markup carries only what differs. The functions keep no state between calls; the result
 * depends on the arguments alone.
 */
#include "pptx/write/markup_body.h"

namespace slides::pptx::markup {

namespace {

// The blank before the name is part of the attribute, so calls can be chained onto a string
// without separators. With the fallback 91440, a value of 91440 adds nothing, while 0 is written
// out, since leaving it out would bring the default back.
void inset(std::string& out, std::string_view name, int64_t value, int64_t fallback) {
  if (value != fallback) out += " " + std::string(name) + "=\"" + i64_to_string(value) + "\"";
}

}  // namespace

std::string_view vertical_token(model::TextVertical vertical) {
  switch (vertical) {
    case model::TextVertical::Horz: return "horz";
    case model::TextVertical::Vert: return "vert";
    case model::TextVertical::Vert270: return "vert270";
    case model::TextVertical::WordArtVert: return "wordArtVert";
    case model::TextVertical::EaVert: return "eaVert";
    case model::TextVertical::MongolianVert: return "mongolianVert";
    case model::TextVertical::WordArtVertRtl: return "wordArtVertRtl";
  }
  // Reached only by a value outside the enumerators above; it then reads as horizontal text.
  return "horz";
}

std::string write_autofit(const MarkupPrefixes& prefixes, const std::optional<model::TextBody>& body) {
  // A missing body, an unset autofit and None all give the empty string, which write_body_pr takes
  // as "no child".
  if (!body || !body->autofit || *body->autofit == model::TextAutofit::None) return {};
  const std::string& a = prefixes.a;
  if (*body->autofit == model::TextAutofit::Resize) return "<" + a + "spAutoFit/>";
  std::string out = "<" + a + "normAutofit";
  // 100000 and 0 mean unchanged text, whether set or absent. A scale of 62500 with no reduction
  // gives only fontScale="62500".
  const uint32_t scale = body->fontScale.value_or(100000);
  const uint32_t reduction = body->lineSpacingReduction.value_or(0);
  if (scale != 100000) out += " fontScale=\"" + std::to_string(scale) + "\"";
  if (reduction != 0) out += " lnSpcReduction=\"" + std::to_string(reduction) + "\"";
  return out + "/>";
}

std::string write_body_pr(const MarkupPrefixes& prefixes, std::string_view leading, std::string_view anchor,
                          const std::optional<model::TextBody>& body, bool square_wrap) {
  const std::string& a = prefixes.a;
  std::string attributes = std::string(leading) + std::string(anchor);
  if (!body) {
    if (square_wrap) attributes += " wrap=\"square\"";
    return "<" + a + "bodyPr" + attributes + "/>";
  }
  // Absent insets become the four defaults, so the inset calls below then write nothing.
  const model::TextInsets insets =
      body->insets.value_or(model::TextInsets{kDefaultInsetX, kDefaultInsetY, kDefaultInsetX, kDefaultInsetY});
  inset(attributes, "lIns", insets.left, kDefaultInsetX);
  inset(attributes, "tIns", insets.top, kDefaultInsetY);
  inset(attributes, "rIns", insets.right, kDefaultInsetX);
  inset(attributes, "bIns", insets.bottom, kDefaultInsetY);
  const unsigned columns = body->columns ? body->columns->count : 1;
  if (columns != 1) attributes += " numCol=\"" + std::to_string(columns) + "\"";
  // Spacing is tested apart from the count: one column with a spacing of 5 writes spcCol but no
  // numCol.
  if (body->columns && body->columns->spacing != 0) {
    attributes += " spcCol=\"" + i64_to_string(body->columns->spacing) + "\"";
  }
  if (body->vertical && *body->vertical != model::TextVertical::Horz) {
    attributes += " vert=\"" + std::string(vertical_token(*body->vertical)) + "\"";
  }
  // Only an explicit false matches here, as an absent value does not equal false. It also wins
  // over square_wrap, and without square_wrap a true value writes nothing.
  if (body->wrap == false) {
    attributes += " wrap=\"none\"";
  } else if (square_wrap) {
    attributes += " wrap=\"square\"";
  }
  const std::string autofit = write_autofit(prefixes, body);
  if (autofit.empty()) return "<" + a + "bodyPr" + attributes + "/>";
  return "<" + a + "bodyPr" + attributes + ">" + autofit + "</" + a + "bodyPr>";
}

}  // namespace slides::pptx::markup
