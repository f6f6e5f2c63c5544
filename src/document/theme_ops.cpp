#include "document/theme_ops.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "base/fatal.h"
#include "base/format.h"
#include "base/text.h"
#include "catalogue/apply_theme.h"
#include "catalogue/builtin_themes.h"
#include "catalogue/color_maps.h"
#include "catalogue/theme_catalogue.h"
#include "catalogue/theme_layouts.h"
#include "document/history.h"
#include "document/binding.h"
#include "document/placeholder_ink.h"
#include "document/resolved_style.h"
#include "document/run_level_flags.h"
#include "document/stated_looks.h"
#include "document/layout_commit.h"
#include "document/number_params.h"
#include "document/opened_slides.h"
#include "document/paragraph_formats.h"
#include "document/param_checks.h"
#include "document/shared.h"
#include "document/shown_table_styles.h"
#include "model/deck_json.h"
#include "model/deck_lookups.h"

namespace slides::document {

namespace {

// The deck as the edit left it; where the request's slide values are kept,
// made from them once the request is done (null here).
json::Value deck_answer(const CoreDocument& document) {
  return document.deckAnswerDeferred ? json::Value() : deck_shown_value(document);
}

json::Object theme_answer(const CoreDocument& document, uint64_t rev) {
  json::Object answer;
  answer.insert_or_assign("theme", model::serialize_theme(open_deck(document).theme));
  answer.insert_or_assign("deck", deck_answer(document));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

json::Object unchanged(const CoreDocument& document) { return theme_answer(document, open_deck(document).rev); }

model::Theme design_theme(const catalogue::ThemeDesign& design, uint32_t variant) {
  auto theme = catalogue::build_theme_variant(design, variant);
  if (!theme) fatal("вариант 1 — сама тема, он есть у каждой темы каталога");
  return std::move(*theme);
}

// The masters that keep their own theme go back in whole, with their layouts,
// and their themes join the master themes.
void restore_kept_masters(const model::Deck& old, model::Deck& working, const std::vector<std::string>& kept) {
  for (const std::string& id : kept) {
    const model::Master* old_master = model::master_by_id(old, id);
    if (old_master == nullptr) continue;
    const model::Theme& theme = model::theme_of(old, old_master);
    for (model::Master& master : working.masters) {
      if (master.id == id) master = *old_master;
    }
    for (model::Layout& layout : working.layouts) {
      if (layout.masterId != id) continue;
      if (const model::Layout* before = model::layout_by_id(old, layout.id)) layout = *before;
    }
    const bool listed = std::any_of(working.masterThemes.begin(), working.masterThemes.end(),
                                    [&](const model::Theme& t) { return t.id == theme.id; });
    if (theme.id != working.theme.id && !listed) working.masterThemes.push_back(theme);
  }
  // The table styles are read under the first master, which may be one kept.
  if (!kept.empty()) follow_table_styles(working, old);
}

// The deck's slides with each text element's style taken from the working slide at the same place.
model::SlideList slides_with_styles_of(const model::SlideList& slides,
                                                const model::SlideList& working) {
  model::SlideList out = slides;
  for (size_t s = 0; s < out.size() && s < working.size(); ++s) {
    auto& elements = out[s].elements;
    const auto& others = working[s].elements;
    for (size_t e = 0; e < elements.size() && e < others.size(); ++e) {
      auto* text = std::get_if<model::TextElement>(&elements[e]);
      const auto* other = std::get_if<model::TextElement>(&others[e]);
      if (text != nullptr && other != nullptr) text->style = other->style;
    }
  }
  return out;
}

// The placeholders of the layouts of the masters that take the new theme show,
// where the design gives them no size or alignment, what a slide placeholder
// bound to them inherits: their master placeholder's, else their master's
// text style's. The saved layouts state those values, so the layouts and
// their slides read back as the session shows them: a read layout's
// placeholder given a size or alignment so passes them on, and the slide
// placeholders that showed what it passed on before, stating no size or
// alignment of their own, show them too.
void fill_layout_looks(model::Deck& working, const std::vector<std::string>& kept) {
  // What the fill gives each placeholder that lacks a size or alignment.
  struct Filled {
    model::Placeholder* placeholder;
    std::optional<double> size;
    std::optional<model::ParagraphAlign> align;
  };
  std::vector<Filled> fills;
  // The layouts whose read placeholders then pass on something else.
  std::set<std::string> refilled;
  // The layouts given a fill, each with its placeholders before it.
  std::vector<std::pair<model::Layout*, std::vector<model::Placeholder>>> unfilled;
  for (model::Layout& layout : working.layouts) {
    if (std::find(kept.begin(), kept.end(), layout.masterId) != kept.end()) continue;
    const model::Master* master = model::master_of_layout(working, layout);
    if (master == nullptr) continue;
    const size_t before = fills.size();
    for (model::Placeholder& placeholder : layout.placeholders) {
      model::Placeholder filled = placeholder;
      fill_layout_placeholder_look(filled, *master);
      if (filled.fontSize == placeholder.fontSize && filled.align == placeholder.align) continue;
      fills.push_back({&placeholder, filled.fontSize, filled.align});
      if (placeholder.provenance->passedOn) refilled.insert(layout.id);
    }
    if (fills.size() != before) unfilled.emplace_back(&layout, layout.placeholders);
  }
  // What their slides' placeholders inherit before.
  struct Shown {
    model::TextElement* element;
    PlaceholderRef ref;
    double size;
    model::ParagraphAlign align;
  };
  std::vector<Shown> shown;
  for (model::Slide& slide : working.slides) {
    if (!refilled.contains(slide.layoutId)) continue;
    for (model::Element& element : slide.elements) {
      auto* text = std::get_if<model::TextElement>(&element);
      if (text == nullptr || !text->placeholder) continue;
      const PlaceholderRef ref{slide.layoutId, text->placeholderIdx.value_or(kNoIdx), text->placeholder};
      const BoundLook bound = bound_look(resolve_binding(working, ref));
      shown.push_back({text, ref, bound.style.fontSize, bound.align});
    }
  }
  // What they pass on the reader works out again.
  for (const Filled& fill : fills) {
    fill.placeholder->fontSize = fill.size;
    fill.placeholder->align = fill.align;
  }
  for (auto& [layout, before] : unfilled) rederive_layout_looks(*layout, before);
  for (Shown& each : shown) {
    // What one states stays.
    const model::StatedLooks stated = stated_looks(*each.element);
    const BoundLook bound = bound_look(resolve_binding(working, each.ref));
    follow_unstated(each.element->style.fontSize, each.size, bound.style.fontSize, stated.has(model::TextLook::Size));
    const model::ParagraphAlign align = bound.align;
    if (!stated.has(model::TextLook::Align) && each.element->align == each.align && align != each.align) {
      each.element->align = align;
      hoist_element_paragraph_align(*each.element);
    }
  }
}

// A layout a design keeps, moved from the master it was read under to
// another, keeps the typeface by name its placeholders passed on there: where
// a read of its part on the new master would give a placeholder another (the
// new master lacks the placeholder that gave it), its first level states the
// typeface, as its saved part then does.
void keep_moved_typefaces(model::Deck& working, const model::Deck& deck) {
  for (model::Layout& layout : working.layouts) {
    const model::Layout* was = model::layout_by_id(deck, layout.id);
    if (was == nullptr || was->masterId == layout.masterId) continue;
    const model::Master* master = model::master_of_layout(working, layout);
    if (master == nullptr || !master->provenance->textStyleLooks.source) continue;
    const model::KindLooksSource& source = *master->provenance->textStyleLooks.source;
    const model::ColorMapping map = effective_color_map(working, layout.id, std::nullopt);
    for (model::Placeholder& placeholder : layout.placeholders) {
      const std::optional<model::PassedOnLook>& look = placeholder.provenance->passedOn;
      if (!placeholder.kind || !placeholder.provenance->markupFromPackage || !look || look->fontTheme) continue;
      auto first = std::find_if(placeholder.levels.begin(), placeholder.levels.end(),
                                [](const model::LevelStyle& level) { return level.level == 0; });
      if (first != placeholder.levels.end() && first->font) continue;
      const std::string& shown = look->style.fontFamily;
      if (source.made_look(placeholder, *placeholder.kind, map, std::nullopt).style.fontFamily == shown) continue;
      if (first == placeholder.levels.end()) {
        first = placeholder.levels.insert(placeholder.levels.begin(), model::LevelStyle{});
      }
      first->font = shown;
    }
  }
}

DeckChange theme_state_change(const model::Deck& before, const model::Deck& after, bool looks, bool styles) {
  return DeckChange{change::SetThemeState{std::make_shared<const ThemeState>(capture_theme_state(before, looks, styles)),
                                          std::make_shared<const ThemeState>(capture_theme_state(after, looks, styles))}};
}

// The whole slide list before and after; slides that stay equal share their record.
DeckChange slide_list_change(const model::SlideList& before, const model::SlideList& after) {
  change::ReplaceSlideList list;
  list.before.reserve(before.size());
  for (const model::Slide& slide : before) list.before.push_back(std::make_shared<const model::Slide>(slide));
  list.after.reserve(after.size());
  for (size_t i = 0; i < after.size(); ++i) {
    const bool same = i < before.size() && after[i] == before[i];
    list.after.push_back(same ? list.before[i] : std::make_shared<const model::Slide>(after[i]));
  }
  return DeckChange{std::move(list)};
}

// The change of the deck's theme-wide state and slides to the working deck's:
// the theme state alone when the slides differ only in their text styles, else
// the theme state (without the styles) and the whole slide list.
DeckChange theme_and_slides_change(const model::Deck& deck, const model::Deck& working) {
  const bool only_styles = working.slides.size() == deck.slides.size() &&
                           slides_with_styles_of(deck.slides, working.slides) == working.slides;
  if (only_styles) return theme_state_change(deck, working, true, true);
  change::Batch batch;
  batch.changes.push_back(theme_state_change(deck, working, true, false));
  batch.changes.push_back(slide_list_change(deck.slides, working.slides));
  return DeckChange{std::move(batch)};
}

// Whether the masters' text styles, what they and the masters' and the
// layouts' placeholders pass on (not part of the records' equality), their
// own shapes, the layouts' colour maps or what the shapes their lists leave
// out draw differ between the two decks: the theme state holds none of them.
bool inherited_looks_differ(const model::Deck& deck, const model::Deck& working) {
  const auto placeholders_differ = [](const std::vector<model::Placeholder>& a, const std::vector<model::Placeholder>& b) {
    if (a.size() != b.size()) return true;
    for (size_t i = 0; i < a.size(); ++i) {
      if (!(a[i].provenance->passedOn == b[i].provenance->passedOn) ||
          !(a[i].provenance->passedOnAs == b[i].provenance->passedOnAs)) {
        return true;
      }
    }
    return false;
  };
  if (deck.masters.size() != working.masters.size() || deck.layouts.size() != working.layouts.size()) return true;
  for (size_t i = 0; i < deck.masters.size(); ++i) {
    if (!(deck.masters[i].textStyles == working.masters[i].textStyles)) return true;
    if (!(deck.masters[i].provenance->textStyleLooks == working.masters[i].provenance->textStyleLooks)) return true;
    if (placeholders_differ(deck.masters[i].placeholders, working.masters[i].placeholders)) return true;
    if (!(deck.masters[i].elements == working.masters[i].elements)) return true;
  }
  for (size_t i = 0; i < deck.layouts.size(); ++i) {
    if (placeholders_differ(deck.layouts[i].placeholders, working.layouts[i].placeholders)) return true;
    if (!(deck.layouts[i].elements == working.layouts[i].elements)) return true;
    if (deck.layouts[i].colorMap != working.layouts[i].colorMap) return true;
    if (!(deck.layouts[i].provenance->held == working.layouts[i].provenance->held)) return true;
  }
  return false;
}

// The theme and master themes as one step, then the masters, layouts and
// slides whole, moved out of the working deck.
DeckChange theme_with_layouts_change(const CoreDocument& document, const model::Deck& deck, model::Deck&& working) {
  change::Batch batch;
  batch.changes.push_back(theme_state_change(deck, working, false, false));
  batch.changes.push_back(layouts_change(deck, std::move(working), newest_layouts_state(document)));
  return DeckChange{std::move(batch)};
}

// An empty placeholder without a run whose colour the theme change changed
// takes the run of the paragraph end that its save states the colour on
// (pin_recoloured_paragraph_end).
void pin_recoloured_paragraph_ends(model::Deck& working, const model::Deck& deck) {
  for (size_t i = 0; i < working.slides.size() && i < deck.slides.size(); ++i) {
    model::Slide& slide = working.slides[i];
    const model::Slide& was = deck.slides[i];
    if (slide.id != was.id) continue;
    for (model::Element& element : slide.elements) {
      auto* text = std::get_if<model::TextElement>(&element);
      if (text == nullptr || !text->placeholder || !text->text.empty() || !text->runs.empty()) continue;
      const auto old = std::find_if(was.elements.begin(), was.elements.end(), [&](const model::Element& e) {
        const auto* t = std::get_if<model::TextElement>(&e);
        return t != nullptr && t->id == text->id;
      });
      if (old == was.elements.end()) continue;
      const PlaceholderRef ref{slide.layoutId, text->placeholderIdx.value_or(kNoIdx), text->placeholder};
      pin_recoloured_paragraph_end(*text, std::get<model::TextElement>(*old).style, working, ref);
    }
  }
}

}  // namespace

uint64_t commit_theme_change(CoreDocument& document, std::optional<ThemeProposal> proposal, model::Theme theme,
                             const std::optional<BackgroundRequest>& request) {
  const model::Deck& deck = open_deck(document);
  const bool structural = proposal.has_value();
  // Both arms of one type: the proposal's deck is moved, not copied.
  model::Deck working = structural ? std::move(proposal->deck) : model::Deck(deck);
  const std::vector<std::string> kept = structural ? std::move(proposal->keptMasters) : std::vector<std::string>{};
  reapply_theme(working, std::move(theme), request);
  if (structural) {
    fill_layout_looks(working, kept);
    keep_moved_typefaces(working, deck);
  }
  restore_kept_masters(deck, working, kept);
  pin_recoloured_paragraph_ends(working, deck);
  // The layouts change carries the masters, layouts and slides whole; the theme
  // state carries what it leaves: the theme and the master themes.
  if (structural || inherited_looks_differ(deck, working)) {
    return commit_change(document, theme_with_layouts_change(document, deck, std::move(working)));
  }
  return commit_change(document, theme_and_slides_change(deck, working));
}

namespace {

// Each record of `records` equal to the one of its id in `before`, and that
// `kept` says the save keeps the part of, becomes that one.
template <class Record, class Kept>
void keep_unchanged_records(std::vector<Record>& records, const std::vector<Record>& before, Kept kept) {
  for (Record& record : records) {
    const auto was = std::find_if(before.begin(), before.end(), [&](const Record& r) { return r.id == record.id; });
    if (was != before.end() && *was == record && kept(record)) record = *was;
  }
}

}  // namespace

std::optional<ThemeProposal> design_proposal(model::Deck& deck, std::string_view design_id,
                                             const model::ThemeColors& colors) {
  std::set<std::string> in_use;
  for (const model::Slide& slide : deck.slides) in_use.insert(slide.layoutId);
  // The rebuild reads and changes no more of the slides than the layouts
  // they follow: the proposal holds the deck's other fields and, for its
  // slides, records of only their ids and layouts, which the slides made
  // below from the deck's own replace.
  ThemeProposal proposal{without_slides(deck, [](const model::Deck& fields) { return fields; }), {}};
  proposal.deck.slides.reserve(deck.slides.size());
  for (const model::Slide& slide : deck.slides) {
    model::Slide& follows = proposal.deck.slides.emplace_back();
    follows.id = slide.id;
    follows.layoutId = slide.layoutId;
  }
  const std::optional<std::string> rebuilt = catalogue::apply_office_theme(proposal.deck, design_id, colors, in_use);
  if (!rebuilt) return std::nullopt;
  const bool same_layouts_followed =
      std::equal(proposal.deck.slides.begin(), proposal.deck.slides.end(), deck.slides.begin(), deck.slides.end(),
                 [](const model::Slide& a, const model::Slide& b) { return a.layoutId == b.layoutId; });
  if (proposal.deck.layouts == deck.layouts && same_layouts_followed &&
      proposal.deck.masters.size() == deck.masters.size()) {
    return std::nullopt;
  }
  // A layout or master the design gives back as it was stays the record
  // read, with the looks its part passes on (which a record made anew lacks),
  // where the save keeps its part, as it keeps every part of a design that
  // changes nothing. A layout the design's own set holds is written anew, in
  // the design's look, which the record made anew shows.
  keep_unchanged_records(proposal.deck.layouts, deck.layouts, [&](const model::Layout& layout) {
    return !catalogue::design_has_layout(design_id, layout);
  });
  keep_unchanged_records(proposal.deck.masters, deck.masters, [](const model::Master&) { return true; });
  follow_master_placeholders(proposal.deck, deck);
  proposal.deck.slides = reinherit_slide_placeholders(deck, proposal.deck.slides, proposal.deck);
  // Slides whose layouts went to the rebuilt master from another one draw
  // with its theme from now on.
  for (size_t i = 0; i < proposal.deck.slides.size() && i < deck.slides.size(); ++i) {
    model::Slide& slide = proposal.deck.slides[i];
    const model::Layout* was = model::layout_by_id(deck, deck.slides[i].layoutId);
    const model::Layout* now = model::layout_by_id(proposal.deck, slide.layoutId);
    if (was == nullptr || now == nullptr || was->masterId == now->masterId) continue;
    follow_slide_master(slide, deck, deck.slides[i], proposal.deck);
  }
  for (const model::Master& master : proposal.deck.masters) {
    if (master.id != *rebuilt) proposal.keptMasters.push_back(master.id);
  }
  return proposal;
}

DocResult<json::Object> handle_theme_apply(CoreDocument& document, const ThemeApplyParams& params) {
  const json::Value* id = given(params.themeId);
  if (id == nullptr || !id->is_string()) return err(document_error("invalid-params", "themeId must be a string"));
  model::Deck& deck = open_deck(document);
  if (id->as_string() == deck.theme.id) return unchanged(document);
  const catalogue::ThemeDesign* design = catalogue::find_theme_design(id->as_string());
  if (design == nullptr) {
    return err(document_error("unknown-theme", fill("no theme {} in the built-in catalog", id->as_string())));
  }
  model::Theme theme = design_theme(*design, 1);
  std::optional<ThemeProposal> proposal = design_proposal(deck, design->id, theme.colors);
  const BackgroundRequest request{std::string(design->look.background_slot), false, 0};
  const uint64_t rev = commit_theme_change(document, std::move(proposal), std::move(theme), request);
  return theme_answer(document, rev);
}

DocResult<json::Object> handle_theme_fonts(CoreDocument& document, const ThemeFontsParams& params) {
  const json::Value* id = given(params.fontsId);
  if (id == nullptr || !id->is_string()) return err(document_error("invalid-params", "fontsId must be a string"));
  const model::Deck& deck = open_deck(document);
  if (id->as_string() == deck.theme.fontsId) return unchanged(document);
  std::optional<model::ThemeFonts> fonts = catalogue::fonts_for_scheme(deck.theme, id->as_string());
  if (!fonts) {
    return err(document_error("unknown-font-scheme", fill("no font scheme {} in the built-in catalog", id->as_string())));
  }
  model::Theme theme = deck.theme;
  theme.fonts = std::move(*fonts);
  theme.fontsId = id->as_string();
  const uint64_t rev = commit_theme_change(document, std::nullopt, std::move(theme), std::nullopt);
  return theme_answer(document, rev);
}

DocResult<json::Object> handle_theme_colors(CoreDocument& document, const ThemeColorsParams& params) {
  const json::Value* id = given(params.colorsId);
  if (id == nullptr || !id->is_string()) return err(document_error("invalid-params", "colorsId must be a string"));
  const model::Deck& deck = open_deck(document);
  const std::string& wanted = id->as_string();
  if (wanted == deck.theme.colorsId) return unchanged(document);
  std::optional<model::ThemeColors> colors;
  if (wanted == deck.theme.id) {
    if (const auto* variant = catalogue::theme_design_variant(wanted, deck.theme.variant)) {
      colors = catalogue::theme_colors_from_scheme(variant->colors);
    }
  } else if (const catalogue::ColorScheme* scheme = catalogue::color_scheme_by_id(wanted)) {
    colors = catalogue::theme_colors_from_scheme(scheme->colors);
  }
  if (!colors) {
    return err(document_error("unknown-color-scheme", fill("no colour scheme {} in the built-in catalog", wanted)));
  }
  model::Theme theme = deck.theme;
  theme.colors = std::move(*colors);
  theme.colorsId = wanted;
  const uint64_t rev = commit_theme_change(document, std::nullopt, std::move(theme), std::nullopt);
  return theme_answer(document, rev);
}

DocResult<json::Object> handle_theme_variant_apply(CoreDocument& document, const ThemeVariantParams& params) {
  const std::optional<double> number = json_number(given(params.variant));
  if (!number || !std::isfinite(*number) || *number != std::trunc(*number)) {
    return err(document_error("invalid-params", "variant must be an integer"));
  }
  const model::Deck& deck = open_deck(document);
  const catalogue::ThemeDesign* design = catalogue::find_theme_design(deck.theme.id);
  const catalogue::DesignVariant* chosen = nullptr;
  if (design != nullptr && *number >= 1 && *number <= 4294967295.0) {
    chosen = catalogue::design_variant(*design, static_cast<uint32_t>(*number));
  }
  if (chosen == nullptr) {
    return err(document_error("unknown-theme-variant", fill("no variant {} of theme {} in the built-in catalog",
                                                            quoted_number(*given(params.variant)), deck.theme.id)));
  }
  const uint32_t variant = static_cast<uint32_t>(*number);
  model::Theme theme = design_theme(*design, variant);
  // A variant of the design in place keeps the format scheme the deck has:
  // the saved theme part keeps its own.
  theme.formats = deck.theme.formats;
  const std::string slot(chosen->background_slot);
  const bool in_place = theme == deck.theme && std::all_of(deck.masters.begin(), deck.masters.end(), [&](const model::Master& m) {
                          return m.background == slot && !m.backgroundStyle;
                        });
  if (in_place) return unchanged(document);
  const uint64_t rev =
      commit_theme_change(document, std::nullopt, std::move(theme), BackgroundRequest{slot, false, 0});
  return theme_answer(document, rev);
}

namespace {

constexpr std::string_view kBackgroundColumns[] = {"lt1", "lt2", "dk2", "dk1"};

// The background style the deck shows now: the first master's own, else the
// design's when the master still has the design's background; none otherwise.
std::optional<int64_t> current_background_style(const model::Deck& deck) {
  if (deck.masters.empty()) return std::nullopt;
  const model::Master& master = deck.masters.front();
  if (master.backgroundStyle) return *master.backgroundStyle;
  const model::Theme& theme = model::theme_of(deck, &master);
  const catalogue::DesignVariant* design = catalogue::theme_design_variant(theme.id, theme.variant);
  if (design != nullptr && master.background == design->background_slot && design->background_style) {
    return *design->background_style;
  }
  return std::nullopt;
}

}  // namespace

DocResult<json::Object> handle_background_apply(CoreDocument& document, const BackgroundApplyParams& params) {
  const std::optional<double> number = json_number(given(params.style));
  if (!number || !std::isfinite(*number) || *number != std::trunc(*number)) {
    return err(document_error("invalid-params", "style must be an integer"));
  }
  const int64_t style = saturated_whole(*number);
  if (style < 1 || style > 12) {
    return err(document_error("unknown-background-style",
                              fill("no background style {}: the menu has {}", quoted_number(*given(params.style)), 12)));
  }
  const model::Deck& deck = open_deck(document);
  const catalogue::DesignVariant* design = catalogue::theme_design_variant(deck.theme.id, deck.theme.variant);
  if (design == nullptr) {
    return err(document_error("no-background-styles",
                              fill("theme {} is not in the built-in catalog: its background fill styles are not read",
                                   deck.theme.id)));
  }
  uint64_t rev = deck.rev;
  if (current_background_style(deck) != style) {
    BackgroundRequest request{std::string(kBackgroundColumns[(style - 1) % 4]), true, static_cast<uint8_t>(style)};
    if (design->background_style == style) request = BackgroundRequest{std::string(design->background_slot), false, 0};
    rev = commit_theme_change(document, std::nullopt, open_deck(document).theme, request);
  }
  json::Object answer;
  answer.insert_or_assign("style", json::Value(style));
  answer.insert_or_assign("deck", deck_answer(document));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

namespace {

bool replace_font(std::optional<std::string>& font, const std::string& from, const std::string& to) {
  if (font != from) return false;
  font = to;
  return true;
}

// A run whose font is replaced names it from then on: it no longer follows
// the theme font it was marked with, which its theme still gives as before.
void replace_fonts_in_runs(std::vector<model::TextRun>& runs, const std::string& from, const std::string& to) {
  for (model::TextRun& run : runs) {
    if (replace_font(run.font, from, to)) run.fontTheme.reset();
  }
}

void replace_fonts_on_slide(model::Slide& slide, const std::string& from, const std::string& to) {
  for (model::Element& element : slide.elements) {
    if (auto* shape = std::get_if<model::ShapeElement>(&element)) {
      replace_fonts_in_runs(shape->runs, from, to);
    } else if (auto* text = std::get_if<model::TextElement>(&element)) {
      if (text->style.fontFamily == from) {
        text->style.fontFamily = to;
        // What the text inherits gives it the old typeface still: the new
        // one is its own from now on.
        if (!std::as_const(text->provenance)->stated.fontByValue) text->provenance->stated.fontGivenByEdit = true;
        // A run that names a theme font because it was the text's typeface
        // shows the new typeface with the text; the theme it named keeps the
        // old one, so it names it no longer.
        for (model::TextRun& run : text->runs) {
          if (!run.font && std::as_const(run.provenance)->sameFontTheme) run.provenance->sameFontTheme.reset();
        }
      }
      replace_fonts_in_runs(text->runs, from, to);
    } else if (auto* table = std::get_if<model::TableElement>(&element)) {
      for (model::TableRow& row : table->rows) {
        for (model::TableCell& cell : row.cells) replace_fonts_in_runs(cell.runs, from, to);
      }
    }
  }
}

bool is_font_name(const json::Value* value) {
  return value != nullptr && value->is_string() && !text::trim(value->as_string()).empty() &&
         !names_theme_font(value->as_string());
}

}  // namespace

DocResult<json::Object> handle_fonts_replace(CoreDocument& document, const FontsReplaceParams& params) {
  const json::Value* from = given(params.from);
  const json::Value* to = given(params.to);
  if (!is_font_name(from) || !is_font_name(to)) {
    return err(document_error("invalid-params", "from and to must be non-empty font names"));
  }
  const model::Deck& deck = open_deck(document);
  if (from->as_string() == to->as_string()) return unchanged(document);
  model::Deck working = deck;
  const model::ThemeFonts& fonts = deck.theme.fonts;
  const bool theme_font = fonts.major == from->as_string() || fonts.minor == from->as_string();
  if (theme_font) {
    model::Theme theme = deck.theme;
    if (theme.fonts.major == from->as_string()) theme.fonts.major = to->as_string();
    if (theme.fonts.minor == from->as_string()) theme.fonts.minor = to->as_string();
    // Fonts replaced by name come from no built-in font scheme.
    theme.fontsId.clear();
    reapply_theme(working, std::move(theme), std::nullopt);
  }
  for (model::Slide& slide : working.slides) replace_fonts_on_slide(slide, from->as_string(), to->as_string());
  const bool theme_changed = !(working.theme == deck.theme);
  const bool slides_changed = !(working.slides == deck.slides);
  if (!theme_changed && !slides_changed) return unchanged(document);
  if (inherited_looks_differ(deck, working)) {
    const uint64_t rev = commit_change(document, theme_with_layouts_change(document, deck, std::move(working)));
    return theme_answer(document, rev);
  }
  change::Batch batch;
  if (theme_changed) batch.changes.push_back(theme_state_change(deck, working, true, false));
  if (slides_changed) batch.changes.push_back(slide_list_change(deck.slides, working.slides));
  const uint64_t rev = commit_change(document, DeckChange{std::move(batch)});
  return theme_answer(document, rev);
}

void apply_design(model::Deck& deck, const catalogue::ThemeDesign& design) {
  model::Theme theme = design_theme(design, 1);
  std::optional<ThemeProposal> proposal = design_proposal(deck, design.id, theme.colors);
  model::Deck working = proposal ? std::move(proposal->deck) : deck;
  reapply_theme(working, std::move(theme), BackgroundRequest{std::string(design.look.background_slot), false, 0});
  if (proposal) restore_kept_masters(deck, working, proposal->keptMasters);
  deck = std::move(working);
}

void register_theme_ops(OperationTable& table) {
  table.add<handle_theme_apply>("theme_apply");
  table.add<handle_theme_fonts>("theme_fonts");
  table.add<handle_theme_colors>("theme_colors");
  table.add<handle_theme_variant_apply>("theme_variant_apply");
  table.add<handle_background_apply>("background_apply");
  table.add<handle_fonts_replace>("fonts_replace");
}

}  // namespace slides::document
