// The writers of a slide's p:timing and p:transition and the media nodes of
// its timing, as the slide writers call them. A writer that cannot write
// answers none: the slide then keeps what its part holds, and the caller notes
// what was not saved.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/slide.h"
#include "pptx/write/save_context.h"
#include "pptx/write/shape_ids.h"
#include "pptx/write/slide_timing.h"

namespace slides::pptx {

// An animation the timing writer left out, and whether its element resolved
// to no shape.
struct UnwrittenAnimation {
  model::Animation animation;
  bool unresolved_target = false;
};

struct TimingMarkup {
  std::optional<std::string> markup;  // none: nothing to time
  std::vector<UnwrittenAnimation> unwritten;
  // Written animations whose effect's markup takes no time (an appear, a
  // disappear): the markup reads back with the effect's default duration, so
  // another duration is not saved.
  std::vector<model::Animation> durations_unwritten;
};

// Notes as unsaved the durations the timing markup does not carry.
void note_unwritten_durations(SaveContext& context, std::string_view slide_id, const TimingMarkup& timing);

// The p:timing of a patched slide, or none when it cannot be written.
std::optional<TimingMarkup> write_timing_for_patch(const std::vector<model::Animation>& animations,
                                                   const model::Slide& slide, const ShapeIdResolver& resolver,
                                                   const std::vector<MediaTimingEntry>& media);

// The p:timing of a new slide whose elements got the ids of the map.
std::optional<TimingMarkup> write_timing_for_new_slide(const std::vector<model::Animation>& animations,
                                                       const model::Slide& slide, const ShapeIdMap& ids,
                                                       const std::vector<MediaTimingEntry>& media);

// A media node per picture that plays media and resolves to a shape id.
std::vector<MediaTimingEntry> collect_media_pictures(const std::vector<model::Element>& elements,
                                                     const ShapeIdResolver& resolver);
std::vector<MediaTimingEntry> collect_new_slide_media(const std::vector<model::Element>& elements,
                                                      const ShapeIdMap& ids);

// The kept nodes rewritten with the playback settings of their pictures.
void update_kept_media_nodes(std::vector<MediaTimingEntry>& entries, const model::Slide& slide,
                             const ShapeIdResolver& resolver);

// The slide text with its transition rewritten, or none when it cannot be.
SaveResult<std::optional<std::string>> write_transition(SaveContext& context, std::string_view slide_id,
                                                        std::string_view part, std::string_view text,
                                                        const model::Transition& transition);

// The transition markup of a new slide (empty for none), or none when it
// cannot be written.
std::optional<std::string> write_new_slide_transition(SaveContext& context, std::string_view slide_id,
                                                      const model::Transition& transition);

}  // namespace slides::pptx
