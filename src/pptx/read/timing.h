// The timing tree of a slide: its main and interactive sequences read into the
// slide's animations, and the playback settings of its media nodes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/animation.h"
#include "model/element.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// The p:cTn elements among the nodes, in document order, whose nodeType equals
// the text exactly.
std::vector<opc::XmlNode> find_sequence_nodes(opc::XmlNode::DescendantRange nodes, std::string_view node_type);

// The slide's animations: the effects of its first main sequence, then those of
// every interactive sequence whose trigger shape is an element of the slide
// (others are skipped with the note "animation" / "interactiveSeq").
std::vector<model::Animation> read_timing(opc::XmlNode slide_root, std::string_view slide_id,
                                          const std::vector<model::Element>& elements, LoadNotes& notes);

// The playback settings of one p:video or p:audio node.
struct MediaTiming {
  uint32_t spid = 0;
  std::optional<uint32_t> volume;
  std::optional<bool> fullScreen;
  std::optional<bool> showWhenStopped;
  std::optional<bool> loopPlay;
  std::optional<bool> rewind;
  std::optional<bool> mute;
  bool operator==(const MediaTiming&) const = default;
};

// The media nodes of the slide's timing with a readable target, in document order.
std::vector<MediaTiming> read_media_timing(opc::XmlNode slide_root);

// Copies each record's settings into the media link of the picture element
// "{slide id}-{spid}", in order; records for other elements change nothing.
void apply_media_timing(const std::vector<MediaTiming>& timings, std::string_view slide_id,
                        std::vector<model::Element>& elements);

}  // namespace slides::pptx
