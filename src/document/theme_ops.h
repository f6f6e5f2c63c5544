// Deck-wide looks: applying a built-in theme design or one of its variants,
// its colour and font schemes, a background style, and replacing a font
// family throughout. Every change goes through one theme commit that
// reapplies the theme to a working copy and records one history step.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalogue/theme_catalogue.h"
#include "document/core_document.h"
#include "document/operations.h"
#include "document/theme_reapply.h"
#include "model/deck.h"

namespace slides::document {

// A structural change that comes with a theme: the deck with its rebuilt
// master and layouts, and the masters that keep their own theme.
struct ThemeProposal {
  model::Deck deck;
  std::vector<std::string> keptMasters;
};

// Reapplies the theme (with the background request) to the proposal's deck or
// a copy of the deck, puts the kept masters back, and records everything as
// one history step. Always records a step; gives the new revision.
uint64_t commit_theme_change(CoreDocument& document, std::optional<ThemeProposal> proposal, model::Theme theme,
                             const std::optional<BackgroundRequest>& request);

// The deck rebuilt after a design as theme_apply rebuilds it (the masters and
// layouts in use, where the catalogue holds the design's layouts, with the
// slides refitted), or none when nothing structural changes. The deck's
// slides are set aside while its other fields are copied and come back as
// they were.
std::optional<ThemeProposal> design_proposal(model::Deck& deck, std::string_view design_id,
                                             const model::ThemeColors& colors);

// Puts a design's theme, background and, where the catalogue holds them, its
// master and layouts into a deck outside the history, as theme_apply does.
void apply_design(model::Deck& deck, const catalogue::ThemeDesign& design);

struct ThemeApplyParams {
  Param themeId;
};
inline auto describe(model::Tag<ThemeApplyParams>) {
  return model::record<ThemeApplyParams>("ThemeApplyParams", model::field("themeId", &ThemeApplyParams::themeId));
}
struct ThemeFontsParams {
  Param fontsId;
};
inline auto describe(model::Tag<ThemeFontsParams>) {
  return model::record<ThemeFontsParams>("ThemeFontsParams", model::field("fontsId", &ThemeFontsParams::fontsId));
}
struct ThemeColorsParams {
  Param colorsId;
};
inline auto describe(model::Tag<ThemeColorsParams>) {
  return model::record<ThemeColorsParams>("ThemeColorsParams",
                                          model::field("colorsId", &ThemeColorsParams::colorsId));
}
struct ThemeVariantParams {
  Param variant;
};
inline auto describe(model::Tag<ThemeVariantParams>) {
  return model::record<ThemeVariantParams>("ThemeVariantParams",
                                           model::field("variant", &ThemeVariantParams::variant));
}
struct BackgroundApplyParams {
  Param style;
};
inline auto describe(model::Tag<BackgroundApplyParams>) {
  return model::record<BackgroundApplyParams>("BackgroundApplyParams",
                                              model::field("style", &BackgroundApplyParams::style));
}
struct FontsReplaceParams {
  Param from, to;
};
inline auto describe(model::Tag<FontsReplaceParams>) {
  return model::record<FontsReplaceParams>("FontsReplaceParams", model::field("from", &FontsReplaceParams::from),
                                           model::field("to", &FontsReplaceParams::to));
}

DocResult<json::Object> handle_theme_apply(CoreDocument& document, const ThemeApplyParams& params);
DocResult<json::Object> handle_theme_fonts(CoreDocument& document, const ThemeFontsParams& params);
DocResult<json::Object> handle_theme_colors(CoreDocument& document, const ThemeColorsParams& params);
DocResult<json::Object> handle_theme_variant_apply(CoreDocument& document, const ThemeVariantParams& params);
DocResult<json::Object> handle_background_apply(CoreDocument& document, const BackgroundApplyParams& params);
DocResult<json::Object> handle_fonts_replace(CoreDocument& document, const FontsReplaceParams& params);

void register_theme_ops(OperationTable& table);

}  // namespace slides::document
