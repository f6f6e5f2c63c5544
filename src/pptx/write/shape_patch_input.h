// What the shape tree patcher hands every element patcher beside the element:
// where notes about the element go, the writer context of the save and the
// part being patched.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pptx/markup/markup_prefixes.h"
#include "pptx/write/save_context.h"
#include "pptx/write/slide_writer.h"

namespace slides::pptx {

// The location (the slide id) and name (the element id) of every note about an
// element, and whether the element leaves its source group: its transform is
// then written even when unchanged, in slide coordinates.
struct NoteTarget {
  std::string location;
  std::string name;
  bool regrouped = false;
  // The slide moved to another layout: a box the markup leaves to the layout
  // is written out.
  bool relaid = false;
};

inline void record_note(SaveContext& context, const NoteTarget& target, std::string_view kind) {
  record_fallback_note(context, target.location, kind, target.name);
}

struct ShapePatchInput {
  const SlideWriterContext& writers;
  std::string_view part;
  NoteTarget target;
  // The layouts of the slide as read and as saved.
  std::string_view base_layout_id;
  std::string_view layout_id;
  // The colour map in force on the slide changed: a scheme colour the markup
  // names (bg1, tx1 …) reads as another theme slot than it was read as.
  bool remapped = false;
  // The slide's theme colours and colour map, where they changed: a scheme
  // colour the markup names reads back as another colour.
  std::optional<SlideColors> recolored;
  // The slide's own colour map, where it has one.
  std::optional<model::ColorMapping> slide_map;

  // Whether a colour the model holds as a theme slot is to be written again,
  // as the slot itself, for it to read back as that slot.
  bool restates(const std::optional<std::string>& color) const {
    return remapped && color && markup::is_theme_slot(*color);
  }
};

}  // namespace slides::pptx
