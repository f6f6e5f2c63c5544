// Element snapshots: the JSON object form of one element, tagged by "kind", as
// hosts send it to insert and paste elements. The checks refuse the first
// fault with a fixed reason; the reader turns a checked snapshot into an
// element and never refuses.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/json/value.h"
#include "document/core_document.h"
#include "document/param_checks.h"
#include "model/element.h"

namespace slides::document {

// What a snapshot stands for: a new element a host makes, or an element a
// session showed, pasted. A pasted one takes whatever a read of a deck gives:
// a box of no width or height (a flat shape or text box, a connector whose
// ends meet), a picture placeholder, and runs in the language, size, spacing
// and baseline a file states.
enum class SnapshotUse { New, Pasted };

// The structure of a snapshot: kind, transform, flags and the fields of its kind.
Check check_element_snapshot(const json::Value& value, SnapshotUse use = SnapshotUse::New);
// The optional fields of a snapshot that passed check_element_snapshot: link,
// runs, line, alignment, picture crop and media, placeholder look, flips, effects.
Check parse_element_fields(const json::Value& value, SnapshotUse use = SnapshotUse::New);

// The runs of an element against its text: every run a fragment with known
// text properties, together covering the text exactly.
Check check_runs_param(const json::Value* runs, std::string_view text, SnapshotUse use = SnapshotUse::New);
// The anchor, insets, vertical text and paragraphs of a text box or table cell.
Check parse_anchor_insets(const json::Object& object);
// "textRect": missing, null, or four numbers.
Check read_text_rect_param(const json::Object& object);
// "shapes": missing, null, or a list that reads as shape elements.
Check read_snapshot_shapes_param(const json::Object& object);

// The runs at "runs" as the model reads them; empty when absent or unreadable.
std::vector<model::TextRun> runs_param(const json::Object& object);
// A placeholder kind named by a value; none for anything else.
std::optional<model::PlaceholderKind> placeholder_kind_from_value(const json::Value* value);
// The named anchor or alignment of a string; none for any other value.
std::optional<model::TextAnchor> text_anchor_from_value(const json::Value* value);
std::optional<model::ParagraphAlign> paragraph_align_from_value(const json::Value* value);

// A media id a snapshot refers to, with the kind of its media link when it is one.
struct MediaRef {
  std::string mediaId;
  std::optional<std::string> kind;  // "video" or "audio"
  bool operator==(const MediaRef&) const = default;
};
std::vector<MediaRef> element_media_refs(const json::Value& snapshot);
std::vector<MediaRef> slide_snapshot_media_refs(const json::Value& snapshot);

// The path space, points, colour and width of an ink snapshot, numbers as whole EMU.
void read_ink_drawing(model::InkElement& ink, const json::Object& snapshot);

// The element a checked snapshot stands for on the slide, with the given id
// and group id. Unreadable keys leave their fields unset, empty or false.
model::Element parse_slide_snapshot(const CoreDocument& document, const model::Slide& slide,
                                    const json::Value& snapshot, std::string id, std::optional<std::string> group_id);

}  // namespace slides::document
