/*
 * Builds the bodyPr element of a text body by comparing it with the body it inherits from, so that
 * a value becomes an attribute where the two differ. The small getters resolve an optional body to
 * plain values, and both bodies go through the same getter, so a missing value and an explicitly
 * stated default compare equal. write_body_pr collects the attributes, then asks write_autofit for
 * the child, and an empty answer selects the self-closing form. No state is kept between calls.
 */
#include "pptx/markup/markup_body.h"

namespace slides::pptx::markup {

namespace {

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
  return "horz";
}

// A body without insets of its own yields the defaults, not the inherited ones. Over an inherited
// left inset of 0 such a body therefore gets lIns="91440" written out.
model::TextInsets insets_of(const std::optional<model::TextBody>& body) {
  if (body && body->insets) return *body->insets;
  return model::TextInsets{kDefaultInsetX, kDefaultInsetY, kDefaultInsetX, kDefaultInsetY};
}

uint32_t column_count_of(const std::optional<model::TextBody>& body) {
  return body && body->columns ? body->columns->count : 1;
}

int64_t column_spacing_of(const std::optional<model::TextBody>& body) {
  return body && body->columns ? body->columns->spacing : 0;
}

model::TextVertical vertical_of(const std::optional<model::TextBody>& body) {
  return body && body->vertical ? *body->vertical : model::TextVertical::Horz;
}

// A missing wrap compares unequal to false, so it counts as wrapping, as does a missing body.
bool wrap_of(const std::optional<model::TextBody>& body) { return !body || body->wrap != false; }

namespace {

// The autofit of a body as a package states it: its kind, font scale and
// line-spacing reduction (the last two only for shrink).
struct AutofitLook {
  model::TextAutofit kind = model::TextAutofit::None;
  uint32_t scale = 100000;
  uint32_t reduction = 0;
  // Equality covers all three members, which is why autofit_of leaves scale and reduction at their
  // defaults unless the kind is Shrink: a font scale left on a Resize body must not count as a
  // difference.
  bool operator==(const AutofitLook&) const = default;
};

AutofitLook autofit_of(const std::optional<model::TextBody>& body) {
  AutofitLook out;
  if (!body || !body->autofit) return out;
  out.kind = *body->autofit;
  if (out.kind == model::TextAutofit::Shrink) {
    out.scale = body->fontScale.value_or(100000);
    out.reduction = body->lineSpacingReduction.value_or(0);
  }
  return out;
}

}  // namespace

std::string write_autofit(const MarkupPrefixes& prefixes, const std::optional<model::TextBody>& body,
                          const std::optional<model::TextBody>& inherited) {
  const AutofitLook own = autofit_of(body);
  if (own == autofit_of(inherited)) return {};
  const std::string& a = prefixes.a;
  if (own.kind == model::TextAutofit::None) return "<" + a + "noAutofit/>";
  if (own.kind == model::TextAutofit::Resize) return "<" + a + "spAutoFit/>";
  std::string out = "<" + a + "normAutofit";
  // Scale and reduction are tested against the fixed defaults, not the inherited values, because
  // the written element replaces the inherited one as a whole. An own scale of 100000 over an
  // inherited 90000 gives a bare normAutofit.
  if (own.scale != 100000) out += " fontScale=\"" + std::to_string(own.scale) + "\"";
  if (own.reduction != 0) out += " lnSpcReduction=\"" + std::to_string(own.reduction) + "\"";
  return out + "/>";
}

std::string write_body_pr(const MarkupPrefixes& prefixes, std::string_view leading, std::string_view anchor,
                          const std::optional<model::TextBody>& body, bool square_wrap,
                          const std::optional<model::TextBody>& inherited) {
  const std::string& a = prefixes.a;
  std::string attributes = std::string(leading) + std::string(anchor);
  const model::TextInsets insets = insets_of(body);
  const model::TextInsets shown = insets_of(inherited);
  inset(attributes, "lIns", insets.left, shown.left);
  inset(attributes, "tIns", insets.top, shown.top);
  inset(attributes, "rIns", insets.right, shown.right);
  inset(attributes, "bIns", insets.bottom, shown.bottom);
  const uint32_t columns = column_count_of(body);
  if (columns != column_count_of(inherited)) attributes += " numCol=\"" + std::to_string(columns) + "\"";
  const int64_t spacing = column_spacing_of(body);
  if (spacing != column_spacing_of(inherited)) attributes += " spcCol=\"" + i64_to_string(spacing) + "\"";
  const model::TextVertical vertical = vertical_of(body);
  if (vertical != vertical_of(inherited)) {
    attributes += " vert=\"" + std::string(vertical_token(vertical)) + "\"";
  }
  const bool wrap = wrap_of(body);
  // Turning wrap off is written only over an inherited wrap. Turning it on is written over an
  // inherited "none", or whenever square_wrap asks for it. If both are off, no attribute appears.
  if (!wrap && wrap_of(inherited)) {
    attributes += " wrap=\"none\"";
  } else if (wrap && (square_wrap || !wrap_of(inherited))) {
    attributes += " wrap=\"square\"";
  }
  const std::string autofit = write_autofit(prefixes, body, inherited);
  if (autofit.empty()) return "<" + a + "bodyPr" + attributes + "/>";
  return "<" + a + "bodyPr" + attributes + ">" + autofit + "</" + a + "bodyPr>";
}

}  // namespace slides::pptx::markup
