// What a deck's layouts pass on to slide placeholders, compared with what the
// same layouts of another deck (the saved deck read back) pass on.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/format.h"
#include "document/binding.h"
#include "document/resolved_style.h"
#include "model/deck.h"

namespace slides::pptx::testing {

// For each layout (the two decks' layouts in the same order) and each
// placeholder it holds (bound by its idx), and each kind bound by kind alone
// (or to nothing): the look a slide placeholder shows where `back` shows
// another typeface, size, colour, bold, italic or capitals, one line each,
// led by `where`. Empty when they agree, or a line saying the layout counts
// differ.
inline std::vector<std::string> passed_on_differences(const model::Deck& shown, const model::Deck& back,
                                                      const std::string& where) {
  using K = model::PlaceholderKind;
  constexpr K kKinds[] = {K::Title, K::Subtitle, K::Body, K::Picture, K::Date, K::Footer, K::Number};
  if (back.layouts.size() != shown.layouts.size()) return {where + ": the layouts differ in number"};
  std::vector<std::string> out;
  for (size_t n = 0; n < shown.layouts.size(); ++n) {
    std::vector<std::pair<uint32_t, K>> refs;
    for (const model::Placeholder& placeholder : shown.layouts[n].placeholders) {
      if (placeholder.kind) refs.emplace_back(placeholder.idx, *placeholder.kind);
    }
    for (K kind : kKinds) refs.emplace_back(document::kNoIdx, kind);
    for (const auto& [idx, kind] : refs) {
      const model::TextStyle a = document::resolve_text_style(shown, {shown.layouts[n].id, idx, kind});
      const model::TextStyle b = document::resolve_text_style(back, {back.layouts[n].id, idx, kind});
      const bool same = a.fontFamily == b.fontFamily && a.fontSize == b.fontSize && a.color == b.color &&
                        a.bold.value_or(false) == b.bold.value_or(false) &&
                        a.italic.value_or(false) == b.italic.value_or(false) &&
                        a.caps.value_or(false) == b.caps.value_or(false);
      if (same) continue;
      out.push_back(fill("{} / {} / idx {} kind {}: {} {} {} read back {} {} {}", where, shown.layouts[n].name, idx,
                         static_cast<int>(kind), a.fontFamily, a.fontSize, a.color, b.fontFamily, b.fontSize,
                         b.color));
    }
  }
  return out;
}

}  // namespace slides::pptx::testing
