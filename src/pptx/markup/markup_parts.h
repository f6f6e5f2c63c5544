// Whole new parts and their fixed skeletons: new slides, notes slides and
// notes or handout masters; the p:bg of slides, layouts and masters; and the
// placeholder shapes of a notes or handout master. Every new part declares
// the namespaces on its root, so the fragments inside it carry none.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/deck.h"
#include "model/fill.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx::markup {

// The first line of every new part, line feed included.
inline constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The namespace declarations of every new root: a, r and p, blank-separated.
std::string root_namespace_declarations();

// The group properties that open every new shape tree.
std::string empty_group_properties(const MarkupPrefixes& prefixes);

// A background: a picture fill (with the relationship id of its picture), a
// gradient or a colour, in that order of precedence.
struct Background {
  std::optional<std::string> color;
  const model::BackgroundGradient* gradient = nullptr;
  const model::PictureFill* picture = nullptr;
  std::string picture_relationship_id;
  std::optional<int64_t> alpha;
  // The theme colour a solid colour is written through, when there is one.
  const model::ThemeColorRef* theme = nullptr;
};

// <p:bg><p:bgPr>{fill}<a:effectLst/></p:bgPr></p:bg>, without declarations.
std::string write_background(const MarkupPrefixes& prefixes, const Background& background);

// The whole text of a new slide part. The background is written only when it
// has a colour; the shapes, transition and timing markup go in unchanged.
// The switches of a slide's root element.
struct SlideSwitches {
  bool hidden = false;
  bool hides_master_shapes = false;
};

// What a new slide takes over from the slide it copies: the attributes of its
// p:cSld (` name="…"`) and the markup after its shape tree (p:custDataLst).
struct CopiedCommonData {
  std::string attributes;
  std::string after_tree;
};

// Its colour map: the p:clrMapOvr given, else the master's mapping.
std::string write_new_slide_root(const SlideSwitches& switches, const Background& background, std::string_view shapes,
                                 std::string_view transition, std::string_view timing,
                                 std::string_view color_map_override = {}, const CopiedCommonData& copied = {});

// The whole text of a new notes slide with its slide image and notes shapes;
// the notes shape takes its position from its master, or from the box given.
std::string write_new_notes_slide_root(std::string_view notes,
                                       const std::optional<model::Transform>& body_box = std::nullopt);

// The p:sp of one placeholder of a notes (handout false) or handout master:
// its name, ph type, size and idx from the kind; the box (with its rotation
// when it has one); the caller's paragraphs, or for an empty text the kind's
// default paragraph. The pending declarations go on the p:sp.
std::string write_notes_placeholder_shape(const MarkupPrefixes& prefixes, bool handout,
                                          model::NotesPlaceholderKind kind, uint32_t id, const model::Transform& box,
                                          std::string_view paragraphs);

// The shapes of the placeholders, in order, with ids from `first_id` on.
std::string write_notes_placeholders(const MarkupPrefixes& prefixes, bool handout,
                                     std::span<const model::NotesPlaceholder> placeholders, uint32_t first_id);

// The whole text of a new notes or handout master; its shape ids start at 2.
std::string write_new_notes_master_root(bool handout, std::span<const model::NotesPlaceholder> placeholders);

}  // namespace slides::pptx::markup
