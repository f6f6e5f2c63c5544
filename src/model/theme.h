// The theme: scheme colours, fonts and format scheme.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/describe.h"
#include "model/fill.h"
#include "model/provenance.h"
#include "model/record_members.h"

namespace slides::model {

// The twelve scheme colours, each "#RRGGBB".
struct ThemeColors {
  std::string dk1;
  std::string lt1;
  std::string dk2;
  std::string lt2;
  std::string accent1;
  std::string accent2;
  std::string accent3;
  std::string accent4;
  std::string accent5;
  std::string accent6;
  std::string hlink;
  std::string folHlink;
  bool operator==(const ThemeColors&) const = default;
};
inline auto describe(Tag<ThemeColors>) {
  using C = ThemeColors;
  return record<C>("ThemeColors", field("dk1", &C::dk1), field("lt1", &C::lt1), field("dk2", &C::dk2),
                   field("lt2", &C::lt2), field("accent1", &C::accent1), field("accent2", &C::accent2),
                   field("accent3", &C::accent3), field("accent4", &C::accent4), field("accent5", &C::accent5),
                   field("accent6", &C::accent6), field("hlink", &C::hlink), field("folHlink", &C::folHlink));
}

// The typeface of one script (its OOXML script tag).
struct ScriptFont {
  std::string script;
  std::string typeface;
  bool operator==(const ScriptFont&) const = default;
};
inline auto describe(Tag<ScriptFont>) {
  return record<ScriptFont>("ScriptFont", field("script", &ScriptFont::script),
                            field("typeface", &ScriptFont::typeface));
}

struct ScriptFonts {
  std::optional<std::string> eastAsian;
  std::optional<std::string> complex;
  std::vector<ScriptFont> scripts;
  bool operator==(const ScriptFonts&) const = default;
};
inline auto describe(Tag<ScriptFonts>) {
  return record<ScriptFonts>("ScriptFonts", field("eastAsian", &ScriptFonts::eastAsian).omit_none(),
                             field("complex", &ScriptFonts::complex).omit_none(),
                             field("scripts", &ScriptFonts::scripts).omit_empty());
}

struct ThemeFonts {
  std::string major;
  std::string minor;
  ScriptFonts majorScripts;
  ScriptFonts minorScripts;
  bool operator==(const ThemeFonts&) const = default;
};
inline auto describe(Tag<ThemeFonts>) {
  return record<ThemeFonts>("ThemeFonts", field("major", &ThemeFonts::major), field("minor", &ThemeFonts::minor),
                            field("majorScripts", &ThemeFonts::majorScripts).omit_default(),
                            field("minorScripts", &ThemeFonts::minorScripts).omit_default());
}

// One stop of a gradient fill style: position in percent (0 to 100).
struct ThemeStop {
  double position = 0.0;
  StyleColor color;
  bool operator==(const ThemeStop&) const = default;
};
inline auto describe(Tag<ThemeStop>) {
  return record<ThemeStop>("ThemeStop", field("position", &ThemeStop::position), field("color", &ThemeStop::color));
}

struct ThemeFillSolid {
  StyleColor color;
  bool operator==(const ThemeFillSolid&) const = default;
};
inline auto describe(Tag<ThemeFillSolid>) {
  return record<ThemeFillSolid>("ThemeFillSolid", field("color", &ThemeFillSolid::color));
}
// A present path makes it a path gradient.
struct ThemeFillGradient {
  double angle = 0.0;
  bool scaled = false;
  std::optional<GradientPath> path;
  std::vector<ThemeStop> stops;
  bool operator==(const ThemeFillGradient&) const = default;
};
inline auto describe(Tag<ThemeFillGradient>) {
  using G = ThemeFillGradient;
  return record<G>("ThemeFillGradient", field("angle", &G::angle), field("scaled", &G::scaled),
                   field("path", &G::path).omit_none(), field("stops", &G::stops));
}
struct ThemeFillNone {
  bool operator==(const ThemeFillNone&) const = default;
};
// A fill the model does not describe.
struct ThemeFillOther {
  bool operator==(const ThemeFillOther&) const = default;
};
using ThemeFillStyle = std::variant<ThemeFillSolid, ThemeFillGradient, ThemeFillNone, ThemeFillOther>;
inline auto describe(Tag<ThemeFillStyle>) {
  return internally_tagged<ThemeFillStyle>("ThemeFillStyle", "kind", {"solid", "gradient", "none", "other"},
                                           {"Solid", "Gradient", "None", "Other"});
}

struct ThemeLineStyle {
  int64_t width = 0;
  std::string dash;
  std::optional<StyleColor> color;
  bool operator==(const ThemeLineStyle&) const = default;
};
inline auto describe(Tag<ThemeLineStyle>) {
  using L = ThemeLineStyle;
  return record<L>("ThemeLineStyle", field("width", &L::width), field("dash", &L::dash), field("color", &L::color));
}

struct ThemeShadow {
  std::string kind;
  int64_t blur = 0;
  int64_t distance = 0;
  double direction = 0.0;
  StyleColor color;
  bool operator==(const ThemeShadow&) const = default;
};
inline auto describe(Tag<ThemeShadow>) {
  using S = ThemeShadow;
  return record<S>("ThemeShadow", field("kind", &S::kind), field("blur", &S::blur), field("distance", &S::distance),
                   field("direction", &S::direction), field("color", &S::color));
}

struct ThemeGlow {
  int64_t radius = 0;
  StyleColor color;
  bool operator==(const ThemeGlow&) const = default;
};
inline auto describe(Tag<ThemeGlow>) {
  return record<ThemeGlow>("ThemeGlow", field("radius", &ThemeGlow::radius), field("color", &ThemeGlow::color));
}

// An effect style; with none of the four it is an empty effect list.
struct ThemeEffectStyle {
  std::optional<ThemeShadow> shadow;
  std::optional<ThemeGlow> glow;
  std::optional<ShapeSoftEdges> softEdges;
  std::optional<ShapeReflection> reflection;
  bool operator==(const ThemeEffectStyle&) const = default;
};
inline auto describe(Tag<ThemeEffectStyle>) {
  using E = ThemeEffectStyle;
  return record<E>("ThemeEffectStyle", field("shadow", &E::shadow).omit_none(), field("glow", &E::glow).omit_none(),
                   field("softEdges", &E::softEdges).omit_none(), field("reflection", &E::reflection).omit_none());
}

// The format scheme: fill, line and effect styles in the theme's order.
struct ThemeFormats {
  std::vector<ThemeFillStyle> fills;
  std::vector<ThemeLineStyle> lines;
  std::vector<ThemeEffectStyle> effects;
  bool operator==(const ThemeFormats&) const = default;
};
inline auto describe(Tag<ThemeFormats>) {
  return record<ThemeFormats>("ThemeFormats", field("fills", &ThemeFormats::fills),
                              field("lines", &ThemeFormats::lines), field("effects", &ThemeFormats::effects));
}

// The provenance of a theme, set by the package reader.
struct ThemeProvenance {
  // The background fill style list (a:bgFillStyleLst) of the theme part read,
  // as markup that parses on its own (the namespaces it uses declared on a
  // wrapper around it): what style references from 1001 on draw. A change of
  // design keeps it, as the saved part keeps its list; a theme no part gave
  // holds none and draws what a new theme part lists. Shared by copies.
  std::shared_ptr<const std::string> backgroundStyles;
  bool operator==(const ThemeProvenance&) const = default;
};

struct Theme {
  std::string id;
  std::string name;
  ThemeColors colors;
  ThemeFonts fonts;
  std::string colorsId;
  std::string fontsId;
  uint32_t variant = 1;
  std::optional<ThemeFormats> formats;
  Provenance<ThemeProvenance> provenance;
  SLIDES_RECORD_MEMBERS(Theme)
};
inline auto describe(Tag<Theme>) {
  return record<Theme>("Theme", field("id", &Theme::id), field("name", &Theme::name),
                       field("colors", &Theme::colors), field("fonts", &Theme::fonts),
                       field("colorsId", &Theme::colorsId), field("fontsId", &Theme::fontsId),
                       field("variant", &Theme::variant), field("formats", &Theme::formats).omit_none());
}

}  // namespace slides::model
