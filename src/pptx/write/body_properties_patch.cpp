/*
 * Reconciles one body-properties element with the model by comparing effective values: the body's
 * and the inherited ones pass through the same markup readers, and a setting is written only where
 * the two differ. Attributes are handled one by one, then the autofit child as a whole. The edits
 * are collected in the caller's patch, with positions taken from the source nodes.
 */
#include "pptx/write/body_properties_patch.h"

#include <optional>
#include <string>
#include <vector>

#include "opc/xml_lookup.h"
#include "pptx/markup/markup_body.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/write/markup_source_runs.h"

namespace slides::pptx {

namespace {

// Gives the attribute text to write, or nothing when the inherited value already shows the same.
// With an inherited left inset of 91440, a body at 45720 yields "45720", while a body at 91440
// yields nothing and lIns goes.
template <class T>
std::optional<std::string> unless_shown(T value, T shown, std::string text) {
  if (value == shown) return std::nullopt;
  return text;
}

}  // namespace

void patch_body_properties(opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes, opc::XmlNode body_properties,
                           const model::TextBody& body, const std::optional<model::TextBody>& inherited) {
  using markup::i64_to_string;
  // Wrapped as an optional so that the readers used for `inherited` resolve this side too.
  const std::optional<model::TextBody> own = body;
  const model::TextInsets insets = markup::insets_of(own);
  const model::TextInsets shown = markup::insets_of(inherited);
  const uint32_t columns = markup::column_count_of(own);
  const int64_t spacing = markup::column_spacing_of(own);
  const model::TextVertical vertical = markup::vertical_of(own);
  const bool wrap = markup::wrap_of(own);

  markup::patch_attribute(patch, body_properties, "lIns",
                          unless_shown(insets.left, shown.left, i64_to_string(insets.left)));
  markup::patch_attribute(patch, body_properties, "tIns", unless_shown(insets.top, shown.top, i64_to_string(insets.top)));
  markup::patch_attribute(patch, body_properties, "rIns",
                          unless_shown(insets.right, shown.right, i64_to_string(insets.right)));
  markup::patch_attribute(patch, body_properties, "bIns",
                          unless_shown(insets.bottom, shown.bottom, i64_to_string(insets.bottom)));
  markup::patch_attribute(patch, body_properties, "numCol",
                          unless_shown(columns, markup::column_count_of(inherited), std::to_string(columns)));
  markup::patch_attribute(patch, body_properties, "spcCol",
                          unless_shown(spacing, markup::column_spacing_of(inherited), i64_to_string(spacing)));
  markup::patch_attribute(patch, body_properties, "vert",
                          unless_shown(vertical, markup::vertical_of(inherited),
                                       std::string(markup::vertical_token(vertical))));
  markup::patch_attribute(patch, body_properties, "wrap",
                          unless_shown(wrap, markup::wrap_of(inherited), std::string(wrap ? "square" : "none")));

  const std::vector<opc::XmlNode> autofits = markup::autofit_children(body_properties);
  // Deletes all of them, even one that already matches; whatever is still needed is inserted anew
  // below.
  for (opc::XmlNode child : autofits) opc::patch_delete(patch, child.start(), child.end());
  const std::string autofit = markup::write_autofit(prefixes, own, inherited);
  // Nothing to state, so the deletions stand and the inherited autofit shows through.
  if (autofit.empty()) return;
  if (!autofits.empty()) {
    opc::patch_insert(patch, autofits.front().start(), autofit);
  } else if (body_properties.is_self_closing()) {
    // A self-closing tag has no content position to insert at.
    opc::patch_append_child(patch, body_properties, autofit);
  } else if (opc::XmlNode warp = opc::find_child(body_properties, markup::uri::kDrawingML, "prstTxWarp")) {
    // The schema's child order puts the warp before the autofit.
    opc::patch_insert(patch, warp.end(), autofit);
  } else {
    // Without a warp the autofit comes first, ahead of any other children such as 3-D settings.
    opc::patch_insert(patch, body_properties.open_end(), autofit);
  }
}

}  // namespace slides::pptx
