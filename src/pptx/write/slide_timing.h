// The timing of a patched slide: which cNvPr id each model element has in the
// part, the media nodes of the old timing that can be kept as they are,
// whether a picture changed how it plays, the call of the timing writer with
// notes for what it leaves out, and the splice of the new p:timing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/slide.h"
#include "pptx/write/save_context.h"
#include "pptx/write/shape_ids.h"

namespace slides::pptx {

// What resolves a model element id to the shape id of a patched slide: the ids
// given to new shapes, and the numbers that the ids of the base slide's
// elements and groups carry.
struct ShapeIdResolver {
  const ShapeIdMap& ids;
  std::string element_prefix;  // the slide id and "-"
  const model::Slide& base;
  std::string group_prefix;    // the slide id and "-g"
};

std::optional<uint32_t> resolve_shape_id(const ShapeIdResolver& resolver, std::string_view id);

// One p:video or p:audio node of a timing: its markup, the ranges of the
// values of its p:cTn ids (relative to the markup), whether it comes from the
// old timing, and the shape id it plays.
struct MediaTimingEntry {
  std::string markup;
  std::vector<std::pair<size_t, size_t>> id_positions;
  bool kept = false;
  uint32_t shape_id = 0;
  bool operator==(const MediaTimingEntry&) const = default;
};

// The media nodes of the slide's timing whose shape still stands under the
// same id, their tags under "p:" whatever prefix the part gives them. A node
// written without a prefix (in a default namespace) is noted ("timing-media").
SaveResult<std::vector<MediaTimingEntry>> collect_media_timing_nodes(SaveContext& context, const model::Slide& slide,
                                                                     std::string_view part, std::string_view text,
                                                                     const ShapeIdResolver& resolver);

// Whether a picture that plays media on both sides changed its playback
// settings (full screen, show when stopped, loop, rewind, volume, mute).
bool media_playback_changed(const std::vector<model::Element>& base, const std::vector<model::Element>& next);

// The new p:timing of the slide, none when nothing is timed; notes
// "animation-target" and "animation" for the animations left out. When the
// timing cannot be written the slide keeps its p:timing as it stands, noted
// ("timing") when the model changed what it times (`changed`).
struct SlideTiming {
  bool rewrite = false;  // false: keep the slide's p:timing as it stands
  std::optional<std::string> markup;
};
SlideTiming render_slide_timing(SaveContext& context, const model::Slide& slide, const ShapeIdResolver& resolver,
                                const std::vector<MediaTimingEntry>& entries, bool changed);

// The slide text with its p:timing replaced by the markup (removed without
// one); new timing goes before the root's p:extLst, else before its end tag.
// The markup, written with "p:" and "a:", takes the part's own prefixes.
SaveResult<std::string> splice_timing(std::string_view part, std::string_view text,
                                      const std::optional<std::string>& markup);

}  // namespace slides::pptx
