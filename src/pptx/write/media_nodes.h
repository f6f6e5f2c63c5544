// The p:video and p:audio time nodes of a slide's timing: new nodes for
// pictures that play media, the playback settings written into a node, and the
// numbering of their p:cTn ids in the order of the whole timing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/table.h"
#include "pptx/write/slide_timing.h"

namespace slides::pptx {

// A node for a "video" or "audio" playing the shape; none for another kind.
std::optional<MediaTimingEntry> new_media_node(std::string_view kind, uint32_t shape_id);

// Writes the playback settings of the link into the node: volume, mute, full
// screen, show when stopped, loop and rewind. An attribute the node already
// carries is replaced, never written twice.
void apply_media_options(MediaTimingEntry& node, const model::MediaLink& link);

// The node text with its id places taken by the counter's values in turn.
std::string renumber_node_ids(const MediaTimingEntry& node, int32_t& counter);
// The same for every node, appended to the output in order.
void append_media_nodes(const std::vector<MediaTimingEntry>& nodes, int32_t& counter, std::string& out);

}  // namespace slides::pptx
