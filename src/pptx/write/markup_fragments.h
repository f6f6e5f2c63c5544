// Small steps that the shape search and the text patcher hand off: the
// shape-level transforms of an element, the mapping of a changed text's
// characters onto its source text, and runs stated relative to a base run.
#pragma once

#include <span>
#include <vector>

#include "model/text.h"
#include "opc/xml.h"
#include "pptx/write/markup_source_runs.h"

namespace slides::pptx::markup {

// Whether no PresentationML grpSp lies between the node and the element (the
// element itself not tested).
bool outside_nested_group(opc::XmlNode node, opc::XmlNode element);

// In document order, every xfrm (any namespace) below the element whose
// parent is an spPr or a graphicFrame (any namespace) and that lies in no
// group nested in the element.
std::vector<opc::XmlNode> collect_element_xfrms(opc::XmlNode element);

// Per model position of [from, to): its source position and the sameness of
// its three fonts. Positions before the common prefix map to themselves,
// those after the changed middle to the same distance from the source's end,
// and those in the middle to no source position.
std::vector<RunSourcePosition> map_characters_to_source(std::span<const CharacterFont> model,
                                                        std::span<const CharacterFont> source, size_t prefix,
                                                        size_t suffix, size_t from, size_t to);

// The runs with their font dropped where it equals the base run's, and their
// colour and alpha dropped together where both equal the base run's.
std::vector<model::TextRun> relative_runs(std::span<const model::TextRun> runs, const model::TextRun& base);

}  // namespace slides::pptx::markup
