// What each list level of a text draws of its letters' size, typeface and
// colour for a run that states none of its own: what the lists of its chain
// state at that level (its own list style, what its binding passes on, the
// presentation's default text style), else the default size, the theme's
// heading or body font and the text colour tx1 through the colour map. The
// reader works the runs of a text out by it, and the session the runs of a
// text whose level or binding changed.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "drawingml/color.h"
#include "drawingml/color_map.h"
#include "drawingml/theme.h"
#include "model/text.h"
#include "model/theme.h"
#include "pptx/read/reader_types.h"
#include "pptx/read/shape_text_defaults.h"

namespace slides::pptx {

// A read's context under a theme and colour map of the model (and a default
// text style, or none).
struct ReadContextUnder {
  drawingml::ParsedTheme parsed;
  drawingml::ColorMap map;
  ReadContext context;

  ReadContextUnder(const model::Theme& theme, const model::ColorMapping& mapping,
                   const TextStyleLevels* default_text_style = nullptr);
  ReadContextUnder(const ReadContextUnder&) = delete;
  ReadContextUnder& operator=(const ReadContextUnder&) = delete;
};

// What one run's properties state of size, typeface and colour under the
// theme and mapping (a theme font or colour resolved there, its slot or
// theme colour kept); `filled` where they state a fill other than a colour
// (none, a gradient, a picture or a pattern), which no colour stands for.
struct RunPropertiesLook {
  model::LevelLook look;
  bool filled = false;
};
RunPropertiesLook run_properties_look(const ReadContextUnder& under, opc::XmlNode properties);

// A colour a level states, as a look takes it in one context: none where it
// resolves to no colour.
struct StatedColor {
  drawingml::Color stated;
  std::optional<std::string> color;
  std::optional<model::ThemeColorRef> colorTheme;
  std::optional<int64_t> colorAlpha;
};
// The colours stated_level_looks has taken in one context, for its calls in
// that context to take each once.
using StatedColors = std::vector<StatedColor>;

// What each level states, of the first of the lists (nearest first) that
// states each of size, typeface and colour there, resolved in the context
// (a theme font named by its slot, a scheme colour with its theme colour);
// empty where no level states any. `known` holds the colours taken in the
// same context before, and learns those this call takes.
model::LevelLooks stated_level_looks(const ReadContext& context, std::span<const LevelList> lists,
                                     StatedColors* known = nullptr);

// What a text's own markup states at each level: its list style's levels
// (nine records), then the typeface and colour its style reference's font
// gives (`font_ref`), which stand for every level.
model::LevelLooks own_level_looks(const ReadContext& context,
                                  const std::vector<drawingml::CharacterProperties>& own_levels,
                                  const drawingml::CharacterProperties& font_ref);

// What a run stating nothing draws at `level`: of the stated looks (nearest
// first), the first that states each, a theme font or colour taken in the
// theme and mapping given; else the default size, the theme's heading font
// where `major` (a title's), else its body font, and the text colour tx1
// through the mapping. Every field set but fontTheme and colorTheme, which
// are the drawn typeface's slot and colour's theme colour where they have one.
model::LevelLook drawn_level_look(std::span<const model::LevelLooks* const> stated, size_t level,
                                  const model::ThemeFonts& fonts, const model::ThemeColors& colors,
                                  const model::ColorMapping& mapping, bool major);

// Those looks at each of the nine levels.
model::LevelLooks drawn_level_looks(std::span<const model::LevelLooks* const> stated,
                                    const model::ThemeFonts& fonts, const model::ThemeColors& colors,
                                    const model::ColorMapping& mapping, bool major);

// In the reader's context: the presentation's default text style's stated
// looks (none without one), and the drawn looks of stated ones under the
// context's theme and colour map.
model::LevelLooks default_level_looks(const ReadContext& context);
model::LevelLooks context_level_looks(std::initializer_list<const model::LevelLooks*> stated,
                                      const ReadContext& context, bool major);

// What a text style takes of the colour its chain states first: the colour
// it shows (the text colour the colour map gives where the stated one does
// not resolve, which `unresolved` then tells why) and the theme colour it
// follows.
struct StyleColor {
  std::optional<std::string> unresolved;
  std::string color;
  std::optional<model::ThemeColorRef> colorTheme;
};

// The looks of level chains that a read works out alike for many texts, each
// worked out once per read and handed to every text that asks again: what a
// chain's lists state (stated_level_looks), what the presentation's default
// text style states (default_level_looks), and what a text whose own markup
// states nothing draws through them (context_level_looks). Each is kept for
// the context it was asked in (its theme, colour map, default text style and
// how it takes scheme colours), which the memo knows by the number context_of
// gives: a part's read works that out once and hands it to each of its texts
// (LevelLooksIn). The lists are the read's own, which live as long as it does.
class LevelLooksMemo {
 public:
  // The memo's number for the conditions of `context`: the same for every
  // context of the same theme, colour map, default text style and way of
  // taking scheme colours.
  size_t context_of(const ReadContext& context);

  // In `context`, which the memo knows as `index` (context_of gives it):
  const model::LevelLooks& stated(size_t index, const ReadContext& context, std::span<const LevelList> lists);
  const model::LevelLooks& beneath(size_t index, const ReadContext& context);
  // context_level_looks of a text whose own looks are none, over what
  // `lists` state and the default text style's looks beneath them.
  const model::LevelLooks& drawn(size_t index, const ReadContext& context, std::span<const LevelList> lists,
                                 bool major);
  // What a text style takes of the colour its chain states first (`stated`),
  // as `take` works it out in the context: once per colour and context, for
  // the few colours a read's chains state.
  template <class Take>
  const StyleColor& style_color(size_t index, const drawingml::Color& stated, const Take& take) {
    if (style_colors_.size() <= index) style_colors_.resize(index + 1);
    std::vector<std::pair<drawingml::Color, StyleColor>>& known = style_colors_[index];
    for (const auto& [color, taken] : known) {
      if (color == stated) return taken;
    }
    if (known.size() < kMostStyleColors) return known.emplace_back(stated, take()).second;
    return *unkept_colors_.emplace_back(std::make_unique<StyleColor>(take()));
  }

 private:
  enum class Kind : uint8_t { Stated, Beneath, Drawn };
  // A chain of no more than five lists, as a placeholder's is.
  static constexpr size_t kMostLists = 5;
  struct Key {
    size_t context = 0;
    Kind kind = Kind::Stated;
    bool major = false;
    std::array<LevelList, kMostLists> lists{};
    auto operator<=>(const Key&) const = default;
  };
  // What a context's looks depend on.
  struct Conditions {
    const drawingml::ParsedTheme* theme = nullptr;
    const model::ThemeColors* theme_colors = nullptr;
    const model::ThemeColors* main_theme_colors = nullptr;
    const TextStyleLevels* default_text_style = nullptr;
    bool keep_slots = false;
    bool uses_main_theme = true;
    std::optional<std::map<std::string, std::string, std::less<>>> color_map;
  };
  static std::optional<Key> key_of(size_t context, Kind kind, bool major, std::span<const LevelList> lists);
  std::vector<Conditions> contexts_;
  std::map<Key, model::LevelLooks> looks_;
  // What a chain longer than a key holds is worked out each time.
  std::vector<std::unique_ptr<model::LevelLooks>> unkept_;
  // Per context, the colours style chains stated, as the styles took them;
  // a colour past the most kept is worked out each time.
  static constexpr size_t kMostStyleColors = 32;
  std::vector<std::vector<std::pair<drawingml::Color, StyleColor>>> style_colors_;
  std::vector<std::unique_ptr<StyleColor>> unkept_colors_;
};

// Whether two drawn looks show the same size, typeface and colour.
bool same_size(const model::LevelLook& a, const model::LevelLook& b);
bool same_typeface(const model::LevelLook& a, const model::LevelLook& b);
bool same_color(const model::LevelLook& a, const model::LevelLook& b);

// What a run stating nothing shows at `level` of a text whose style is
// `style`, of the levels' drawn looks (nine) and what its own list style
// states (`own`): each of size, typeface and colour its own list style states
// there, or that the level draws other than the first level does, as drawn;
// the rest the style's. The text's style is its first level's look as the
// read works it out, which leaves its own list style out of a placeholder's.
model::LevelLook shown_level_look(const model::LevelLooks& drawn, const model::LevelLooks& own, size_t level,
                                  const model::TextStyle& style);

// Per paragraph of the body, what a run stating nothing shows there
// (shown_level_look), put into the inherited records (one per paragraph, made
// as long as needed): size, font, fontTheme, color and colorTheme, which a
// run stating none of its own takes where the element's style shows another.
void take_level_looks(opc::XmlNode body, const model::LevelLooks& drawn, const model::LevelLooks& own,
                      const model::TextStyle& style, InheritedRuns& inherited);

}  // namespace slides::pptx
