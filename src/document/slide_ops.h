// Slide-level operations of the core document (hide, reset to the layout,
// remove) and the commit through which every change of the slide list keeps
// the deck's sections and custom shows in step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/value.h"
#include "document/core_document.h"
#include "document/operations.h"
#include "model/deck.h"

namespace slides::document {

// Where a slide was put into the slide list: after the anchor slide, or at the
// very start (or into an empty deck) without one.
struct Placement {
  std::string slideId;
  std::optional<std::string> anchor;
};

// The index of the slide a parameter names, or slide-not-found "no slide {}".
DocResult<size_t> find_slide_index(const CoreDocument& document, const json::Value* value);

// Commits a change that inserts, removes or reorders slides as one history
// entry, with the sections regrouped and the custom shows filtered to the new
// slide order. Gives the new revision.
uint64_t commit_slide_list_change(CoreDocument& document, DeckChange change, const std::vector<Placement>& placements);

// The sections rebuilt over a new slide order: each slide goes to the section
// that held it (a placed slide to its anchor's), else to the first section.
std::vector<model::Section> regroup_sections(const std::vector<model::Section>& sections,
                                             const std::vector<std::string>& order,
                                             const std::vector<Placement>& placements);

// The custom shows with their slide lists reduced to the slides of the order.
std::vector<model::CustomShow> filter_custom_shows(const std::vector<model::CustomShow>& shows,
                                                   const std::vector<std::string>& order);

struct SlideHideParams {
  Param slideId, hidden;
};
inline auto describe(model::Tag<SlideHideParams>) {
  return model::record<SlideHideParams>("SlideHideParams", model::field("slideId", &SlideHideParams::slideId),
                         model::field("hidden", &SlideHideParams::hidden));
}
struct SlideResetParams {
  Param slideIds;
};
inline auto describe(model::Tag<SlideResetParams>) {
  return model::record<SlideResetParams>("SlideResetParams", model::field("slideIds", &SlideResetParams::slideIds));
}
struct SlideRemoveParams {
  Param slideId;
};
inline auto describe(model::Tag<SlideRemoveParams>) {
  return model::record<SlideRemoveParams>("SlideRemoveParams", model::field("slideId", &SlideRemoveParams::slideId));
}

DocResult<json::Object> handle_slide_hide(CoreDocument& document, const SlideHideParams& params);
DocResult<json::Object> handle_slide_reset(CoreDocument& document, const SlideResetParams& params);
DocResult<json::Object> handle_slide_remove(CoreDocument& document, const SlideRemoveParams& params);

}  // namespace slides::document
