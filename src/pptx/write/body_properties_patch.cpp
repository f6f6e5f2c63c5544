#include "pptx/write/body_properties_patch.h"

#include <optional>
#include <string>
#include <vector>

#include "opc/xml_lookup.h"
#include "pptx/write/markup_body.h"
#include "pptx/write/markup_patch.h"
#include "pptx/write/markup_source_runs.h"

namespace slides::pptx {

namespace {

std::optional<std::string> off_default(bool present, int64_t value, int64_t fallback) {
  if (!present || value == fallback) return std::nullopt;
  return markup::i64_to_string(value);
}

}  // namespace

void patch_body_properties(opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes, opc::XmlNode body_properties,
                           const model::TextBody& body) {
  using markup::kDefaultInsetX;
  using markup::kDefaultInsetY;
  const model::TextInsets insets = body.insets.value_or(model::TextInsets{});
  const bool has_insets = body.insets.has_value();
  std::optional<std::string> columns;
  std::optional<std::string> spacing;
  if (body.columns && body.columns->count != 1) columns = std::to_string(body.columns->count);
  if (body.columns && body.columns->spacing != 0) spacing = markup::i64_to_string(body.columns->spacing);
  std::optional<std::string> vertical;
  if (body.vertical && *body.vertical != model::TextVertical::Horz) {
    vertical = std::string(markup::vertical_token(*body.vertical));
  }
  std::optional<std::string> wrap;
  if (body.wrap == false) wrap = "none";

  markup::patch_attribute(patch, body_properties, "lIns", off_default(has_insets, insets.left, kDefaultInsetX));
  markup::patch_attribute(patch, body_properties, "tIns", off_default(has_insets, insets.top, kDefaultInsetY));
  markup::patch_attribute(patch, body_properties, "rIns", off_default(has_insets, insets.right, kDefaultInsetX));
  markup::patch_attribute(patch, body_properties, "bIns", off_default(has_insets, insets.bottom, kDefaultInsetY));
  markup::patch_attribute(patch, body_properties, "numCol", columns);
  markup::patch_attribute(patch, body_properties, "spcCol", spacing);
  markup::patch_attribute(patch, body_properties, "vert", vertical);
  markup::patch_attribute(patch, body_properties, "wrap", wrap);

  const std::vector<opc::XmlNode> autofits = markup::autofit_children(body_properties);
  for (opc::XmlNode child : autofits) opc::patch_delete(patch, child.start(), child.end());
  const std::string autofit = markup::write_autofit(prefixes, body);
  if (autofit.empty()) return;
  if (!autofits.empty()) {
    opc::patch_insert(patch, autofits.front().start(), autofit);
  } else if (body_properties.is_self_closing()) {
    opc::patch_append_child(patch, body_properties, autofit);
  } else if (opc::XmlNode warp = opc::find_child(body_properties, markup::uri::kDrawingML, "prstTxWarp")) {
    opc::patch_insert(patch, warp.end(), autofit);
  } else {
    opc::patch_insert(patch, body_properties.open_end(), autofit);
  }
}

}  // namespace slides::pptx
