// Small patchers of an existing shape's markup, each rewriting one piece: its
// fill, effect list or outline inside p:spPr, or the attributes of its locks
// element; and the steps that several element kinds share (alt text, aspect
// lock, transform). Where the container is missing or no place for a new child
// exists, a note of the patcher's kind is recorded instead.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/element.h"
#include "opc/xml.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/markup/markup_source.h"
#include "pptx/write/element_xfrm.h"
#include "pptx/write/markup_line.h"
#include "pptx/write/shape_patch_input.h"

namespace slides::pptx {

// The element's p:cNvPr, or the null node.
opc::XmlNode cnvpr_of(opc::XmlNode node);

// Replaces (or, with no markup, removes) the shape's fill element; a new fill
// goes after the last xfrm, prstGeom or custGeom. Note "fill".
void patch_fill_element(SaveContext& context, opc::XmlPatch& patch, opc::XmlNode node,
                        const std::optional<std::string>& fill, const NoteTarget& target);

// Whether the fill written for the element is the solid one that carries its
// transparency: an element without a solid fill, or with a pattern, picture
// (whose relationship was written) or gradient in its place, has no markup to
// hold one.
bool carries_fill_alpha(const model::ShapeElement& element, bool picture_written);
bool carries_fill_alpha(const model::TextElement& element, bool picture_written);

// The notes ("outline", "fill") of what a new shape's markup cannot carry: a
// gradient outline without a line, a line transparency its outline cannot
// hold, a fill transparency without the solid fill that holds it.
std::vector<std::string_view> unkept_shape_looks(const model::ShapeElement& shape, bool picture_written);

// Replaces, removes or adds the a:effectLst. Note "effects".
void patch_effect_list(SaveContext& context, opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes,
                       opc::XmlNode node, const std::optional<model::ShapeEffects>& effects, const NoteTarget& target);

// Replaces, removes or adds the a:ln. Note "outline".
void patch_outline(SaveContext& context, opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes, opc::XmlNode node,
                   const std::optional<model::ShapeLine>& line, const markup::LineLook& look, const NoteTarget& target);

// A look the element no longer has must not come back from its p:style: the
// style reference named (fillRef, lnRef or effectRef) that would give one is
// pointed at no style (idx 0).
void clear_style_reference(opc::XmlPatch& patch, opc::XmlNode node, std::string_view reference);

// Sets or removes attributes of the element kind's locks element (creating it
// for attributes that get a value). Without a locks target: note `kind`.
void patch_lock_attributes(SaveContext& context, opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes,
                           opc::XmlNode node, std::span<const markup::OptionalAttribute> attributes,
                           std::string_view kind, const NoteTarget& target);

// One side of an outline comparison.
struct OutlineSide {
  const std::optional<int64_t>& alpha;
  const std::optional<model::ShapeLine>& line;
  const std::optional<model::ShapeGradient>& gradient;
};
// Whether the outline differs (line, alpha, gradient; ends and theme colour
// are not looked at).
bool line_changed(const OutlineSide& base, const OutlineSide& next);

// The transparency the outline written for the side carries: only a solid
// line (a line with a colour, its own or its style's, that no gradient paints)
// has markup to hold one; none for any other.
std::optional<int64_t> carried_line_alpha(const OutlineSide& side);

// Whether the outline must be written: the sides differ once each keeps only
// the transparency its outline carries (one that cannot be carried leaves the
// markup as it is).
bool outline_step_needed(const OutlineSide& base, const OutlineSide& next);

// Whether the next side's transparency changed (with the rest of its outline)
// and the written outline cannot carry it: no line, a line without a colour
// or a gradient line.
bool line_alpha_unwritten(const OutlineSide& base, const OutlineSide& next);

// Whether two gradients differ (a NaN angle always does).
bool gradient_changed(const std::optional<model::ShapeGradient>& base, const std::optional<model::ShapeGradient>& next);
bool gradient_changed(const std::optional<model::BackgroundGradient>& base,
                      const std::optional<model::BackgroundGradient>& next);
bool gradient_changed(const model::Box<model::BackgroundGradient>& base,
                      const model::Box<model::BackgroundGradient>& next);

// ---- steps shared by the element kinds -------------------------------------------

// The cNvPr descr follows the alt text (removed for none or an empty text).
void alt_text_step(opc::XmlPatch& patch, opc::XmlNode node, const std::optional<std::string>& base,
                   const std::optional<std::string>& next);

// noChangeAspect follows lockAspect. Note "aspect-lock".
void aspect_lock_step(SaveContext& context, opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes,
                      opc::XmlNode node, bool base, bool next, const NoteTarget& target);

// Whether a transform must be written: the box or rotation changed (a NaN
// always counts), or the element leaves its group.
bool transform_changed(const model::Transform& base, const model::Transform& next, const NoteTarget& target);

// Writes the transform (with the flips of the kinds that have them) when it or
// a flip changed.
void transform_step(SaveContext& context, opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes,
                    opc::XmlNode node, const model::Transform& base, const model::Transform& next,
                    std::optional<Flips> base_flips, std::optional<Flips> next_flips, const NoteTarget& target);

}  // namespace slides::pptx
