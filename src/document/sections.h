// Sections of the slide list: adding one at a slide or at the end, and moving
// one together with its slides.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/json/value.h"
#include "document/core_document.h"
#include "document/operations.h"
#include "model/deck.h"

namespace slides::document {

// The slide ids of the sections, section after section.
std::vector<std::string> section_slide_order(const std::vector<model::Section>& sections);

// Records new sections (and, when given, a new slide order) as one history
// entry. Gives the new revision.
uint64_t commit_sections_edit(CoreDocument& document, std::vector<model::Section> sections,
                              std::optional<std::vector<std::string>> order);

struct SectionAddParams {
  Param slideId, name, firstName;
};
inline auto describe(model::Tag<SectionAddParams>) {
  return model::record<SectionAddParams>("SectionAddParams", model::field("slideId", &SectionAddParams::slideId),
                         model::field("name", &SectionAddParams::name),
                         model::field("firstName", &SectionAddParams::firstName));
}
struct SectionMoveParams {
  Param sectionId, index;
};
inline auto describe(model::Tag<SectionMoveParams>) {
  return model::record<SectionMoveParams>("SectionMoveParams", model::field("sectionId", &SectionMoveParams::sectionId),
                         model::field("index", &SectionMoveParams::index));
}

DocResult<json::Object> handle_section_add(CoreDocument& document, const SectionAddParams& params);
DocResult<json::Object> handle_section_move(CoreDocument& document, const SectionMoveParams& params);

}  // namespace slides::document
