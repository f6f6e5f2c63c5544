// The deck's sections (the sections extension of the presentation part) and its
// custom shows (p:custShowLst), each rebuilt from the deck when it changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/deck.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/write/save_context.h"

namespace slides::pptx {

inline constexpr std::string_view kSectionsExtensionUri = "{521415D9-36F7-43E2-AB2F-B90AF26B5E84}";

// (slide id, sldId) of every slide of the deck, in deck order.
using SlideIdMap = std::vector<std::pair<std::string, uint64_t>>;
// (slide id, the presentation part's relationship id to its part), in deck order.
using SlideRelationshipMap = std::vector<std::pair<std::string, std::string>>;

SaveResult<void> write_sections_ext(SaveContext& context, std::string_view presentation_part,
                                    const std::vector<model::Section>& base, const std::vector<model::Section>& deck,
                                    const SlideIdMap& slide_ids);

SaveResult<void> write_custom_show_list(SaveContext& context, std::string_view presentation_part,
                                        const std::vector<model::CustomShow>& base,
                                        const std::vector<model::CustomShow>& deck,
                                        const SlideRelationshipMap& slide_relationships);

// One p14:section per section; slides the map does not know are left out.
std::string section_list_markup(const std::vector<model::Section>& sections, const SlideIdMap& slide_ids);
std::string section_slide_ids_markup(const std::vector<std::string>& slide_ids, const SlideIdMap& map);
// One custShow per show.
std::string custom_show_list_markup(const std::vector<model::CustomShow>& shows,
                                    const SlideRelationshipMap& slide_relationships, const markup::MarkupPrefixes& prefixes);
}  // namespace slides::pptx
