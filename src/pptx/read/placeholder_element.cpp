/*
 * Binds a placeholder to the templates of its layout and master and works out what they pass on to
 * it. Binding gives at most two pointers, the layout's before the master's, and the merging
 * functions walk that list so that the earlier template wins: value by value for body properties,
 * as one look for geometry and fill. passed_on_look brings these together and adds the master's
 * text style as the last source. The pointers lead into the caller's lists, which must stay
 * unchanged while a binding is in use.
 */
#include "pptx/read/placeholder_element.h"

#include "pptx/read/level_looks.h"

#include <algorithm>
#include <tuple>

#include "base/text.h"
#include "drawingml/color.h"
#include "model/placeholder_binding.h"
#include "pptx/read/placeholders.h"
#include "pptx/read/run_props.h"
#include "pptx/read/text_style.h"

namespace slides::pptx {

const TextStyleLevels* master_style_for_type(const PlaceholderSources& sources, std::string_view type) {
  return master_style_named(master_style_of(placeholder_kind_from_type(type)), sources.title_style,
                            sources.body_style, sources.other_style);
}

PlaceholderMatch match_placeholder(const std::vector<PlaceholderTemplate>& templates, std::string_view type,
                                   std::optional<uint32_t> idx) {
  const model::ListBinding<PlaceholderTemplate> binding = model::bind_in_list(
      templates, idx, [](const PlaceholderTemplate& t) { return t.idx; },
      [&](const PlaceholderTemplate& t) { return t.type == type; });
  // Ambiguity is tested before the null pointer, because a null alone would read as no match.
  if (binding.ambiguous) return AmbiguousBinding{};
  if (binding.bound == nullptr) return std::monostate{};
  return binding.bound;
}

PlaceholderMatch match_master_placeholder(const std::vector<PlaceholderTemplate>& templates, std::string_view type) {
  // With no layout and no idx, the shared binding is left with the master's list and the type
  // alone, so this lookup and the one for slides follow the same rules.
  const model::PartsBinding<PlaceholderTemplate> binding = bind_placeholder(PlaceholderSources{nullptr, &templates}, type,
                                                                            std::nullopt);
  if (binding.ambiguous) return AmbiguousBinding{};
  if (binding.master == nullptr) return std::monostate{};
  return binding.master;
}

model::PartsBinding<PlaceholderTemplate> bind_placeholder(const PlaceholderSources& sources, std::string_view type,
                                                          std::optional<uint32_t> idx) {
  const std::string_view stand_in = master_stand_in_type(type);
  return model::bind_on_parts(
      sources.layout, sources.master, idx, [](const PlaceholderTemplate& t) { return t.idx; },
      [&](const PlaceholderTemplate& t) { return t.type == type; },
      [&](const PlaceholderTemplate& t) { return !stand_in.empty() && t.type == stand_in; });
}

std::optional<std::vector<const PlaceholderTemplate*>> bound_templates(
    const model::PartsBinding<PlaceholderTemplate>& binding) {
  // None stands for an ambiguous binding only. A placeholder that binds to nothing gives an empty
  // list, and callers must keep the two apart.
  if (binding.ambiguous) return std::nullopt;
  std::vector<const PlaceholderTemplate*> bound;
  for (const PlaceholderTemplate* t : {binding.layout, binding.master}) {
    if (t != nullptr) bound.push_back(t);
  }
  return bound;
}

std::optional<std::vector<const PlaceholderTemplate*>> find_bound_placeholders(const PlaceholderSources& sources,
                                                                                std::string_view type,
                                                                                std::optional<uint32_t> idx) {
  return bound_templates(bind_placeholder(sources, type, idx));
}

BodyProperties merge_body_properties(BodyProperties own, const std::vector<const PlaceholderTemplate*>& templates) {
  for (const PlaceholderTemplate* t : templates) {
    const BodyProperties& from = t->body;
    // Each value is filled on its own, so one result can mix sources. With an own left of 100 and
    // a template with left 200 and top 50, the result is left 100 and top 50; a later template can
    // then change neither.
    if (!own.left) own.left = from.left;
    if (!own.top) own.top = from.top;
    if (!own.right) own.right = from.right;
    if (!own.bottom) own.bottom = from.bottom;
    if (!own.column_spacing) own.column_spacing = from.column_spacing;
    if (!own.column_count) own.column_count = from.column_count;
    if (!own.wrap) own.wrap = from.wrap;
    if (!own.vertical) own.vertical = from.vertical;
    if (!own.autofit) own.autofit = from.autofit;
  }
  return own;
}

namespace {

// The theme colour of the first level of the chain that states a colour,
// when it gives the colour shown.
std::optional<model::ThemeColorRef> first_color_theme(const ReadContext& context,
                                                      const std::vector<const drawingml::CharacterProperties*>& chain,
                                                      const std::string& color) {
  for (const drawingml::CharacterProperties* entry : chain) {
    // The first entry with a colour decides, even when its theme colour does not give the colour
    // shown; later entries are not asked.
    if (entry->color) return theme_color_of(context, entry->color, color);
  }
  // None states one: the text colour tx1, through the colour map in force.
  return theme_color_of(context, drawingml::scheme_color("tx1"), color);
}

}  // namespace

StatedVisual stated_visual(const PlaceholderTemplate& t) {
  if (!t.preset.empty() || t.fill) return StatedVisual::Own;
  // A rectangle or no fill stated passes on a plain box, not what the
  // master's placeholder draws.
  if (t.statesVisual && !t.gradient && !t.pictureFill) return StatedVisual::Plain;
  return StatedVisual::Unstated;
}

std::optional<model::PlaceholderVisual> bound_visual(const std::vector<const PlaceholderTemplate*>& templates) {
  for (const PlaceholderTemplate* t : templates) {
    const StatedVisual stated = stated_visual(*t);
    if (stated == StatedVisual::Unstated) continue;
    // A plain box ends the search, while an unstated look goes on to the next template. If the
    // master draws an ellipse, a layout that states a plain rectangle yields nothing, and a layout
    // that states neither geometry nor fill yields the ellipse.
    if (stated == StatedVisual::Plain) return std::nullopt;
    // The whole look comes from one template, so the layout's fill is never combined with the
    // master's geometry.
    return model::PlaceholderVisual{
        t->preset, t->paths, t->fill, t->fillAlpha, t->gradient, t->pictureFill, model::ColorProvenance{t->fillTheme}};
  }
  return std::nullopt;
}

void follow_visual_theme(model::PlaceholderVisual& drawn, const model::ThemeColors& colors,
                         const model::ColorMapping& mapping) {
  // Works in place, following each colour by its own link; the geometry and a picture fill stay as
  // they are.
  if (drawn.fill) follow_theme_link(*drawn.fill, drawn.provenance->colorTheme, colors, mapping);
  if (drawn.gradient) {
    for (model::GradientStop& stop : drawn.gradient->gradient.stops) {
      follow_theme_link(stop.color, stop.provenance->colorTheme, colors, mapping);
    }
  }
}

model::PassedOnLook passed_on_look(const ReadContext& context, const std::vector<const PlaceholderTemplate*>& templates,
                                   const TextStyleLevels* master_style, bool title, StatedColors* known) {
  std::vector<const drawingml::CharacterProperties*> chain;
  // The chain holds level 1 of each source, strongest first: layout, master, then the master's
  // text style. It points into the templates and the style, and those without levels are skipped
  // because front() needs an element.
  for (const PlaceholderTemplate* t : templates) {
    if (!t->levels.empty()) chain.push_back(&t->levels.front());
  }
  if (master_style != nullptr && !master_style->levels.empty()) chain.push_back(&master_style->levels.front());
  model::PassedOnLook look;
  // Notes raised while reading the inherited look land here and are dropped, so they do not reach
  // any caller's list.
  LoadNotes scratch;
  look.style = text_style_from_levels(context, chain, nullptr, title, false, "", scratch);
  // What passes on keeps its link to the theme even for the plain text colour
  // (tx1 under the usual map), which a text's own style leaves unstated: a
  // theme change gives it the colour the new mapping names.
  if (!look.style.colorTheme) look.style.colorTheme = first_color_theme(context, chain, look.style.color);
  // An empty chain counts as unstated too, since none_of is true for an empty range.
  look.colorUnstated = std::none_of(chain.begin(), chain.end(),
                                    [](const drawingml::CharacterProperties* entry) { return entry->color.has_value(); });
  // A typeface none of the chain names is the theme's heading or body font,
  // and follows the theme as one named so does.
  look.fontTheme = title ? model::ThemeFontSlot::Major : model::ThemeFontSlot::Minor;
  // The loop stops at the first entry that names a typeface, and the result for that name replaces
  // the default set above.
  for (const drawingml::CharacterProperties* entry : chain) {
    if (!entry->latin) continue;
    look.fontTheme = theme_font_of(*entry->latin);
    break;
  }
  std::tie(look.align, look.anchor) =
      passed_on_settings(templates, &PlaceholderTemplate::align, &PlaceholderTemplate::anchor,
                         master_style != nullptr ? master_style->align : std::nullopt);
  // Starting from empty properties leaves just what the templates state, with nothing of a shape's
  // own.
  look.body = text_body_from_body_properties(merge_body_properties(BodyProperties{}, templates));
  look.drawn = bound_visual(templates);
  // The same order as the chain, but with whole level lists, and a template without levels keeps
  // its place here. The lists are pointers, so the sources must stay in place during the call
  // below.
  std::vector<LevelList> lists;
  for (const PlaceholderTemplate* t : templates) lists.push_back(&t->levels);
  if (master_style != nullptr) lists.push_back(&master_style->levels);
  look.levels = stated_level_looks(context, lists, known);
  return look;
}

}  // namespace slides::pptx
