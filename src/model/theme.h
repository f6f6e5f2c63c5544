// The theme: scheme colours, fonts and format scheme.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/describe.h"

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

}  // namespace slides::model
