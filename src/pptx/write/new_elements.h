// The markup of an element that the slide part does not have yet, with
// everything that markup points at made first: the relationships to pictures,
// audio, video and caption tracks, a new ink part, the parts of kept frames.
// Also the two steps of existing shapes that make relationships and locks:
// the caption tracks of a picture and the selection lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/slide.h"
#include "opc/xml.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/write/markup_picture.h"
#include "pptx/write/markup_shapes.h"
#include "pptx/write/shape_patch_input.h"

namespace slides::pptx {

// The element's markup with shape id `id`, or none when it is left out (a
// picture without its image part, a kept frame that cannot be written).
SaveResult<std::optional<std::string>> write_media_parts(SaveContext& context, const SlideWriterContext& writers,
                                                         std::string_view part, const markup::MarkupPrefixes& prefixes,
                                                         uint32_t id, const model::Slide& slide,
                                                         const model::Element& element);

// How a placeholder's geometry and fill stand to what its binding on the
// layout passes on.
markup::VisualUse placeholder_visual_use(const model::Deck& deck, std::string_view layout_id,
                                         const model::TextElement& element);

// The p:ph attributes of a new placeholder: copied from the layout's
// placeholder of the kind with the same idx (else its first of the kind);
// ` type="…"` and ` idx="…"` of the model when the layout has none.
SaveResult<std::string> placeholder_attributes(SaveContext& context, const SlideWriterContext& writers,
                                               const model::Slide& slide, const model::TextElement& element);

// The caption-track relationships of an existing picture brought in line with
// the model's tracks: kept where the part already has one, added where not,
// removed where no track needs them. A track whose part is missing is noted
// ("caption-track-missing") and left out.
SaveResult<std::vector<markup::CaptionTrackLink>> sync_caption_track_relationships(
    SaveContext& context, std::string_view part, const std::vector<model::CaptionTrack>& tracks,
    const NoteTarget& target);

// Locks (every lock of the node's kind) or unlocks (those and noSelect) an
// existing shape. Note "select-lock" where the node has no locks element.
void select_lock_patch(SaveContext& context, opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes,
                       opc::XmlNode node, bool no_select, const NoteTarget& target);

// The colour an ink part gets for a colour text, with the theme slot it names.
struct InkColor {
  std::string value;
  std::optional<std::string> slot;
};
// The colour an ink stroke of `color` (a colour, or a theme slot) is written
// with on a slide of the layout, and the slot it names.
InkColor ink_color(const SlideWriterContext& writers, std::string_view layout_id, const std::string& color);

}  // namespace slides::pptx
