#include "document/resolved_binding.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bare_deck_fixture.h"
#include "catalogue/color_maps.h"
#include "document/resolved_style.h"
#include "model/deck_lookups.h"

namespace slides::document {
namespace {

using testing::bare_deck;

// A deck a resolved binding is checked over: the bare deck changed so.
struct ResolvedBindingDeckCase {
  const char* name;
  std::function<void(model::Deck&)> change;
};

model::Deck resolved_binding_case_deck(const ResolvedBindingDeckCase& each) {
  model::Deck deck = bare_deck();
  each.change(deck);
  return deck;
}

const std::vector<ResolvedBindingDeckCase>& resolved_binding_deck_cases() {
  static const std::vector<ResolvedBindingDeckCase> cases = {
      {"as made", [](model::Deck&) {}},
      {"layout with its own map",
       [](model::Deck& deck) { deck.layouts[1].colorMap = model::ColorMapping{"dk1", "lt1", "dk2", "lt2"}; }},
      {"master by its background style",
       [](model::Deck& deck) {
         deck.masters[0].colorMap.reset();
         deck.masters[0].backgroundStyle = 4;
       }},
      {"layouts of no master", [](model::Deck& deck) {
         for (model::Layout& layout : deck.layouts) layout.masterId = "gone";
       }},
      {"no masters", [](model::Deck& deck) {
         deck.masters.clear();
       }},
  };
  return cases;
}

// The layout ids a reference is resolved for: each of the deck's and one
// the deck does not hold.
std::vector<std::string> resolved_binding_layout_ids(const model::Deck& deck) {
  std::vector<std::string> ids{"nowhere"};
  for (const model::Layout& layout : deck.layouts) ids.push_back(layout.id);
  return ids;
}

// The value holds what the catalogue's and the deck's own look-ups answer
// for the reference, whatever the deck lacks.
TEST(ResolvedBinding, HoldsWhatEachLookUpAnswers) {
  for (const ResolvedBindingDeckCase& each : resolved_binding_deck_cases()) {
    const model::Deck deck = resolved_binding_case_deck(each);
    for (const std::string& id : resolved_binding_layout_ids(deck)) {
      SCOPED_TRACE(std::string(each.name) + " / " + id);
      const ResolvedBinding at = resolve_binding(deck, PlaceholderRef{id, 0, model::PlaceholderKind::Body});
      EXPECT_EQ(at.layout, model::layout_by_id(deck, id));
      EXPECT_EQ(at.master, model::master_of_layout_id(deck, id));
      EXPECT_EQ(&at.theme, &model::theme_of_layout(deck, id));
      EXPECT_EQ(at.layout_map(), catalogue::effective_color_map(deck, id, std::nullopt));
      EXPECT_EQ(at.master_map(), catalogue::master_color_map(deck, at.master));
      const model::ColorMapping own{"lt1", "dk1", "lt2", "dk2"};
      EXPECT_EQ(at.on_slide(own), catalogue::effective_color_map(deck, id, own));
      const model::Master* first = at.master != nullptr ? at.master : deck.masters.empty() ? nullptr : &deck.masters[0];
      EXPECT_EQ(at.master_or_first(), first);
      EXPECT_EQ(&at.theme_or_first(), &model::theme_of(deck, first));
    }
  }
}

// A text box on a slide of a layout no master holds (or of no layout) takes
// the look of the deck's first master's theme and map, a placeholder's
// designed look likewise.
TEST(ResolvedBinding, TextBoxOfNoMasterTakesTheFirstMastersLook) {
  model::Deck deck = bare_deck();
  model::Theme other = deck.theme;
  other.id = "other-theme";
  other.fonts.minor = "Other Minor";
  deck.masterThemes.push_back(other);
  deck.masters[0].themeId = other.id;
  for (const char* id : {"nowhere", "gone-master"}) {
    SCOPED_TRACE(id);
    if (std::string(id) == "gone-master") deck.layouts[1].masterId = "gone";
    const std::string layout_id = std::string(id) == "gone-master" ? deck.layouts[1].id : std::string(id);
    EXPECT_EQ(text_box_style(deck, layout_id, std::nullopt).fontFamily, "Other Minor");
    EXPECT_EQ(resolve_text_style(deck, PlaceholderRef{layout_id, 0, std::nullopt}).fontFamily, "Other Minor");
  }
}

}  // namespace
}  // namespace slides::document
