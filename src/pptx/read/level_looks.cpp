/*
 * Works in two steps: the character properties a chain of lists states become one look per list
 * level, then stacked looks become what is drawn once theme, colour map and defaults have filled
 * the gaps. Both steps settle size, typeface and colour separately, the nearest source first, and
 * an empty result stands for "nothing stated". The memo keeps results of both steps under a
 * context number and the addresses of the lists, so context_of must be asked before its other
 * lookups. The last functions set drawn looks against a text's style and write the differences
 * into the paragraphs' inherited records.
 */
#include "pptx/read/level_looks.h"

#include <algorithm>
#include <array>

#include "drawingml/color_map.h"
#include "opc/xml_lookup.h"
#include "pptx/read/masters.h"
#include "pptx/read/part_color_map.h"
#include "pptx/read/placeholder_element.h"
#include "pptx/read/run_props.h"
#include "pptx/read/style_sources.h"
#include "pptx/read/text_body.h"
#include "pptx/read/text_levels.h"
#include "pptx/read/text_style.h"

namespace slides::pptx {

ReadContextUnder::ReadContextUnder(const model::Theme& theme, const model::ColorMapping& mapping,
                                   const TextStyleLevels* default_text_style)
    : map(color_map_of(mapping)) {
  parsed.name = theme.name;
  parsed.colors = theme.colors;
  parsed.fonts = theme.fonts;
  // The context points into this object's own members, so it is valid only while the object lives
  // and stays where it is; a copied context would still point here.
  context.theme = &parsed;
  context.theme_colors = &parsed.colors;
  context.main_theme_colors = &parsed.colors;
  // Held as a bare pointer: the caller's default text style has to outlive this object.
  context.default_text_style = default_text_style;
  context.color_map = &map;
}

// Wraps the one set of properties as a list with a single level, so a run is resolved by the same
// rules as a list level. A null node gives an empty look that is not filled.
RunPropertiesLook run_properties_look(const ReadContextUnder& under, opc::XmlNode properties) {
  RunPropertiesLook out;
  if (!properties) return out;
  const drawingml::CharacterProperties own = drawingml::read_character_properties(properties);
  const std::vector<drawingml::CharacterProperties> one{own};
  const LevelList lists[] = {&one};
  const model::LevelLooks stated = stated_level_looks(under.context, lists);
  // Properties stating no size, typeface or colour give an empty vector, on which front() would be
  // undefined.
  if (!stated.empty()) out.look = stated.front();
  out.filled = own.fill_none || opc::find_child(properties, opc::ns::kDrawingML, "gradFill") ||
               opc::find_child(properties, opc::ns::kDrawingML, "blipFill") ||
               opc::find_child(properties, opc::ns::kDrawingML, "pattFill") ||
               opc::find_child(properties, opc::ns::kDrawingML, "grpFill");
  return out;
}

namespace {

// Needs a stated colour, as it is dereferenced at once. A colour that does not resolve still gives
// a record, with `color` unset, so the caller can remember the failure and not try again.
StatedColor take_stated_color(const ReadContext& context, const std::optional<drawingml::Color>& stated) {
  StatedColor out{*stated, std::nullopt, std::nullopt, std::nullopt};
  const drawingml::AlphaSplit split = split_color_alpha(stated);
  if (!split.color) return out;
  auto resolved = resolve_run_color(context, *split.color);
  if (!resolved.ok()) return out;
  out.color = std::move(resolved).value();
  // Reads the resolved `out.color`, so it has to come after the line that sets it.
  out.colorTheme = theme_color_of(context, stated, out.color);
  out.colorAlpha = split.alpha;
  return out;
}

}  // namespace

// Size, typeface and colour are each taken from the first list that has them, so one level can mix
// lists: if the first states size 18 and the second size 24 and a typeface, the level gets 18 with
// the second's typeface.
model::LevelLooks stated_level_looks(const ReadContext& context, std::span<const LevelList> lists,
                                     StatedColors* known) {
  model::LevelLooks out(LIST_LEVELS);
  bool any = false;
  // A list mostly states one colour at every level: each colour is taken in
  // the context once.
  StatedColors own;
  StatedColors& taken = known != nullptr ? *known : own;
  for (size_t level = 0; level < LIST_LEVELS; ++level) {
    model::LevelLook& look = out[level];
    for (const LevelList list : lists) {
      // A missing list, or one too short to reach this level, is passed over and the next list is
      // asked.
      if (list == nullptr || level >= list->size()) continue;
      const drawingml::CharacterProperties& entry = (*list)[level];
      if (!look.size && entry.size) look.size = entry.size;
      // Typeface and theme slot are set together from one entry, so the slot never belongs to
      // another list's typeface.
      if (!look.font && entry.latin) {
        look.font = resolve_typeface(context.theme, *entry.latin);
        look.fontTheme = theme_font_of(*entry.latin);
      }
      if (!look.color && entry.color) {
        auto same = std::find_if(taken.begin(), taken.end(),
                                 [&](const StatedColor& t) { return t.stated == *entry.color; });
        // Inserting may move the vector's storage, so `same` is taken anew from insert's result.
        if (same == taken.end()) same = taken.insert(taken.end(), take_stated_color(context, entry.color));
        // An unresolved colour leaves the look's colour open for a farther list. Colour is the
        // last step for a list; a step added below this would be skipped along with it.
        if (!same->color) continue;
        look.color = same->color;
        look.colorTheme = same->colorTheme;
        look.colorAlpha = same->colorAlpha;
      }
    }
    any = any || !(look == model::LevelLook{});
  }
  // Nine blank looks are reduced to none, which lets callers test empty() instead of going through
  // the levels.
  if (!any) out.clear();
  return out;
}

model::LevelLooks own_level_looks(const ReadContext& context,
                                  const std::vector<drawingml::CharacterProperties>& own_levels,
                                  const drawingml::CharacterProperties& font_ref) {
  // Most texts state no look of their own at any level.
  const auto states_a_look = [](const drawingml::CharacterProperties& entry) {
    return entry.size || entry.latin || entry.color;
  };
  // Of the style reference only typeface and colour count; a size in it is ignored here and below.
  if (!font_ref.latin && !font_ref.color && std::none_of(own_levels.begin(), own_levels.end(), states_a_look)) {
    return {};
  }
  // Stays empty when the reference gives neither, and is then passed over as too short at every
  // level. Otherwise it holds the same record for each level, and stands second so that the text's
  // own list style wins.
  std::vector<drawingml::CharacterProperties> reference;
  if (font_ref.latin || font_ref.color) {
    drawingml::CharacterProperties face;
    face.latin = font_ref.latin;
    face.color = font_ref.color;
    reference.assign(LIST_LEVELS, face);
  }
  const LevelList lists[] = {&own_levels, &reference};
  return stated_level_looks(context, lists);
}

model::LevelLook drawn_level_look(std::span<const model::LevelLooks* const> stated, size_t level,
                                  const model::ThemeFonts& fonts, const model::ThemeColors& colors,
                                  const model::ColorMapping& mapping, bool major) {
  model::LevelLook out;
  for (const model::LevelLooks* looks : stated) {
    if (looks == nullptr || level >= looks->size()) continue;
    const model::LevelLook& look = (*looks)[level];
    if (!out.size && look.size) out.size = look.size;
    if (!out.font && look.font) {
      // A look with a theme slot takes the typeface from the fonts passed in, not the name
      // resolved when it was read, so the same stated looks can be drawn under another theme.
      out.font = look.fontTheme ? theme_font(fonts, *look.fontTheme) : *look.font;
      out.fontTheme = look.fontTheme;
    }
    if (!out.color && look.color) {
      std::string color = *look.color;
      std::optional<model::ThemeColorRef> link = look.colorTheme;
      // Works on local copies of the colour and its link, which are read back below; the stated
      // look stays as it was.
      follow_theme_link(color, link, colors, mapping);
      out.color = std::move(color);
      out.colorTheme = std::move(link);
      out.colorAlpha = look.colorAlpha;
    }
  }
  if (!out.size) out.size = kDefaultFontSize;
  if (!out.font) out.font = major ? fonts.major : fonts.minor;
  // The fallback sets the colour alone: colorTheme and colorAlpha stay unset, as fontTheme does
  // for the fallback typeface.
  if (!out.color) out.color = unstated_text_color(colors, model::ThemeColorRef{mapping.tx1, {}, std::string("tx1")});
  return out;
}

model::LevelLooks drawn_level_looks(std::span<const model::LevelLooks* const> stated,
                                    const model::ThemeFonts& fonts, const model::ThemeColors& colors,
                                    const model::ColorMapping& mapping, bool major) {
  model::LevelLooks out;
  out.reserve(LIST_LEVELS);
  for (size_t level = 0; level < LIST_LEVELS; ++level) {
    // A level whose stated looks are all the level's above draws what that one draws.
    const bool as_above = level > 0 && std::all_of(stated.begin(), stated.end(), [level](const model::LevelLooks* looks) {
      // True when these looks reach neither this level nor the one above. With one record, level 2
      // counts as the same as level 1, but level 1 does not count as the same as level 0, which
      // has a record, and is worked out.
      if (looks == nullptr || level > looks->size()) return true;
      return level < looks->size() && (*looks)[level] == (*looks)[level - 1];
    });
    if (as_above) {
      out.push_back(out.back());
    } else {
      out.push_back(drawn_level_look(stated, level, fonts, colors, mapping, major));
    }
  }
  return out;
}

model::LevelLooks default_level_looks(const ReadContext& context) {
  if (context.default_text_style == nullptr) return {};
  const LevelList lists[] = {&context.default_text_style->levels};
  return stated_level_looks(context, lists);
}

model::LevelLooks context_level_looks(std::initializer_list<const model::LevelLooks*> stated,
                                      const ReadContext& context, bool major) {
  static const model::ThemeFonts no_fonts;
  static const model::ThemeColors no_colors;
  // Colours set on the context go before the theme's own; with neither, an empty set is used.
  const model::ThemeColors* colors =
      context.theme_colors ? context.theme_colors : context.theme ? &context.theme->colors : &no_colors;
  const model::ColorMapping mapping = resolve_color_mapping(context.color_map ? *context.color_map
                                                                              : drawingml::default_color_map());
  const std::vector<const model::LevelLooks*> list(stated);
  return drawn_level_looks(list, context.theme ? context.theme->fonts : no_fonts, *colors, mapping, major);
}

// Themes and styles are compared by address and the colour map by content, so equal maps held in
// different places share a number. Numbers stay valid because entries are only ever appended.
size_t LevelLooksMemo::context_of(const ReadContext& context) {
  for (size_t i = 0; i < contexts_.size(); ++i) {
    const Conditions& c = contexts_[i];
    if (c.theme != context.theme || c.theme_colors != context.theme_colors ||
        c.main_theme_colors != context.main_theme_colors || c.default_text_style != context.default_text_style ||
        c.keep_slots != context.keep_slots || c.uses_main_theme != context.uses_main_theme ||
        c.color_map.has_value() != (context.color_map != nullptr)) {
      continue;
    }
    // Both sides have a map or both lack one by now, so the dereference is sound.
    if (!c.color_map || *c.color_map == *context.color_map) return i;
  }
  // Filled by position: the order must match the members of Conditions.
  Conditions conditions{context.theme,
                        context.theme_colors,
                        context.main_theme_colors,
                        context.default_text_style,
                        context.keep_slots,
                        context.uses_main_theme,
                        std::nullopt};
  // The map is copied, so the entry does not depend on the caller's map living on.
  if (context.color_map != nullptr) conditions.color_map = *context.color_map;
  contexts_.push_back(std::move(conditions));
  return contexts_.size() - 1;
}

// Unused places stay null. A chain with trailing null lists therefore shares the key of the
// shorter chain, which is harmless since null lists state nothing.
std::optional<LevelLooksMemo::Key> LevelLooksMemo::key_of(size_t context, Kind kind, bool major,
                                                          std::span<const LevelList> lists) {
  if (lists.size() > kMostLists) return std::nullopt;
  Key key{context, kind, major, {}};
  std::copy(lists.begin(), lists.end(), key.lists.begin());
  return key;
}

// The returned reference survives later calls: map nodes do not move, and unkept looks sit behind
// their own pointers. `major` is fixed to false in the key because it has no bearing on what lists
// state.
const model::LevelLooks& LevelLooksMemo::stated(size_t index, const ReadContext& context,
                                                std::span<const LevelList> lists) {
  const std::optional<Key> key = key_of(index, Kind::Stated, false, lists);
  if (!key) return *unkept_.emplace_back(std::make_unique<model::LevelLooks>(stated_level_looks(context, lists)));
  auto found = looks_.find(*key);
  if (found == looks_.end()) found = looks_.emplace(*key, stated_level_looks(context, lists)).first;
  return found->second;
}

// Needs no lists in its key, as the default text style is one of the conditions behind the context
// number.
const model::LevelLooks& LevelLooksMemo::beneath(size_t index, const ReadContext& context) {
  const Key key{index, Kind::Beneath, false, {}};
  auto found = looks_.find(key);
  if (found == looks_.end()) found = looks_.emplace(key, default_level_looks(context)).first;
  return found->second;
}

const model::LevelLooks& LevelLooksMemo::drawn(size_t index, const ReadContext& context,
                                               std::span<const LevelList> lists, bool major) {
  const auto work_out = [&] {
    static const model::LevelLooks kNone;
    const model::LevelLooks& binding = lists.empty() ? kNone : stated(index, context, lists);
    // The empty first entry stands for the text's own looks. The binding's looks come before the
    // default text style's, so they win.
    return context_level_looks({&kNone, &binding, &beneath(index, context)}, context, major);
  };
  const std::optional<Key> key = key_of(index, Kind::Drawn, major, lists);
  if (!key) return *unkept_.emplace_back(std::make_unique<model::LevelLooks>(work_out()));
  auto found = looks_.find(*key);
  if (found == looks_.end()) found = looks_.emplace(*key, work_out()).first;
  return found->second;
}

bool same_size(const model::LevelLook& a, const model::LevelLook& b) { return a.size == b.size; }

bool same_typeface(const model::LevelLook& a, const model::LevelLook& b) {
  return a.font == b.font && a.fontTheme == b.fontTheme;
}

// Opacity is not compared, so a caller that cares about it has to check colorAlpha itself.
bool same_color(const model::LevelLook& a, const model::LevelLook& b) {
  return a.color == b.color && style_color_link(a.colorTheme) == style_color_link(b.colorTheme);
}

// Starts from the style and replaces only what the level states or draws differently. With style
// size 24 and first level 18, a level drawing 18 shows 24 unless its own list style states a size,
// while a level drawing 16 shows 16.
model::LevelLook shown_level_look(const model::LevelLooks& drawn, const model::LevelLooks& own, size_t level,
                                  const model::TextStyle& style) {
  model::LevelLook out;
  out.size = style.fontSize;
  out.font = style.fontFamily;
  out.color = style.color;
  out.colorTheme = style.colorTheme;
  if (drawn.size() < LIST_LEVELS) return out;
  const model::LevelLook& first = drawn[0];
  // Drawn looks are clamped to the last level but own ones are not: with nine of each, level 9
  // draws as drawn[8] and counts as stating nothing itself.
  const model::LevelLook& at = drawn[std::min(level, LIST_LEVELS - 1)];
  const model::LevelLook* stated = level < own.size() ? &own[level] : nullptr;
  if ((stated && stated->size) || !same_size(at, first)) out.size = at.size;
  if ((stated && stated->font) || !same_typeface(at, first)) {
    out.font = at.font;
    out.fontTheme = at.fontTheme;
  }
  if ((stated && stated->color) || !same_color(at, first)) {
    out.color = at.color;
    out.colorTheme = at.colorTheme;
  }
  // No style holds an opacity: the level's shows whatever the first level's is.
  out.colorAlpha = at.colorAlpha;
  return out;
}

void take_level_looks(opc::XmlNode body, const model::LevelLooks& drawn, const model::LevelLooks& own,
                      const model::TextStyle& style, InheritedRuns& inherited) {
  if (!body || drawn.size() < LIST_LEVELS) return;
  // A set opacity counts as a difference whatever its value.
  const auto shows_other_than_style = [&style](const model::LevelLook& look) {
    return look.size != style.fontSize || look.font != style.fontFamily || look.color != style.color ||
           style_color_link(look.colorTheme) != style.colorTheme || look.colorAlpha;
  };
  // Where no level of its own states a look and every level draws what the
  // first does, every paragraph shows what the first level does: where that
  // is the style, no paragraph takes anything.
  const model::LevelLook& first = drawn[0];
  if (own.empty() &&
      std::all_of(drawn.begin() + 1, drawn.end(),
                  [&first](const model::LevelLook& at) {
                    return same_size(at, first) && same_typeface(at, first) && same_color(at, first) &&
                           at.colorAlpha == first.colorAlpha;
                  }) &&
      !shows_other_than_style(shown_level_look(drawn, own, 0, style))) {
    return;
  }
  // What each level shows, worked out for the first paragraph at it (a level
  // past the last one the lists have shows as the last, of no list of its own).
  std::array<std::optional<model::LevelLook>, LIST_LEVELS + 1> shown;
  size_t paragraph = 0;
  for (opc::XmlNode child : body.element_children()) {
    if (!child.has_name(opc::ns::kDrawingML, "p")) continue;
    const size_t level = paragraph_level(child);
    // Levels from 9 up share the extra last slot. Level 8 keeps its own, because its own list
    // style may state something there.
    std::optional<model::LevelLook>& slot = shown[std::min<size_t>(level, LIST_LEVELS)];
    if (!slot) slot = shown_level_look(drawn, own, level, style);
    const model::LevelLook& look = *slot;
    if (shows_other_than_style(look)) {
      // Grown only when a paragraph has something to take, so the records may end up fewer than
      // the paragraphs.
      if (inherited.size() <= paragraph) inherited.resize(paragraph + 1);
      model::TextRun& into = inherited[paragraph];
      // Once anything differs the whole look is written, fields equal to the style included; an
      // unset one clears what the record held.
      into.size = look.size;
      into.font = look.font;
      into.fontTheme = look.fontTheme;
      into.color = look.color;
      into.colorTheme = look.colorTheme;
      into.colorAlpha = look.colorAlpha;
    }
    // Counts paragraphs that take nothing too, which keeps the index in step with the body's
    // paragraphs; other child elements are not counted.
    ++paragraph;
  }
}

}  // namespace slides::pptx
