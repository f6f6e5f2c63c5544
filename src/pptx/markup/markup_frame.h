// The small fragments around every shape-tree item: transforms with rotation
// and flips, the non-visual drawing properties (p:cNvPr with description,
// hidden flag, click link and decorative extension), click links, the
// locking element of each element kind, and the anchor, alignment and spacing
// words of text bodies and paragraphs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/element.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx::markup {

// <a:xfrm{pending}{rot}><a:off …/><a:ext …/></a:xfrm>; rot only when
// nearest(rotation x 60000) is not 0.
std::string write_xfrm(const MarkupPrefixes& prefixes, const model::Transform& transform);
// The same with flipH="1" and flipV="1" right after the element name.
std::string write_xfrm_with_flips(const MarkupPrefixes& prefixes, const model::Transform& transform, bool flip_h,
                                  bool flip_v);
// The p:xfrm of a graphic frame (its children keep the DrawingML prefix).
std::string write_frame_xfrm(const MarkupPrefixes& prefixes, const model::Transform& transform);
std::string write_frame_xfrm_with_flips(const MarkupPrefixes& prefixes, const model::Transform& transform,
                                        bool flip_h, bool flip_v);

// <p:cNvPr id name descr hidden> with the click link and the decorative
// extension as children; an empty element without them. Name and description
// are escaped.
std::string write_cnvpr(const MarkupPrefixes& prefixes, uint32_t id, std::string_view name,
                        const std::optional<model::Hyperlink>& link, const std::optional<std::string>& description,
                        bool hidden, bool decorative);
// The end of a p:cNvPr start tag written by the caller: "/>", or, decorative,
// ">" + the extension + "</p:cNvPr>".
std::string finish_cnvpr(const MarkupPrefixes& prefixes, bool decorative);
// The name, description and hidden attributes of the p:cNvPr of a new frame
// for a kept object, each with its leading space: the name is its title, or
// without one the word and the shape id ("Chart 7"), so that a presentation
// program lists the frame by a name and a titled frame keeps its title; the
// description its alt text.
std::string frame_cnvpr_attributes(const model::OpaqueElement& element, std::string_view word, uint32_t shape_id);
// The a:extLst that marks an element as decorative; empty when it is not.
std::string write_decorative_ext(const MarkupPrefixes& prefixes, bool decorative);

// <a:hlinkClick> of the link: url and slide links through their binding (none
// without one), jumps and macros without a relationship.
std::string write_hyperlink(const MarkupPrefixes& prefixes, const model::Hyperlink& link);

// The fourteen lock names in the order in which they are written.
inline constexpr std::string_view kLockNames[] = {
    "noGrp",    "noUngrp",         "noDrilldown",     "noSelect",           "noRot",
    "noChangeAspect", "noMove",   "noResize",        "noEditPoints",       "noAdjustHandles",
    "noChangeArrowheads", "noChangeShapeType", "noTextEdit", "noCrop"};

// What a lock element must say.
struct LockRequest {
  std::span<const std::string_view> candidates = kLockNames;  // in output order
  std::span<const std::string_view> always;                   // set whatever the flags
  bool aspect = false;                                        // sets noChangeAspect
  bool lock = false;                                          // sets the lock set
  std::span<const std::string_view> lock_set;                 // what a locked element carries
};

// Whether the request selects the name.
bool compare_lock_name(const LockRequest& request, std::string_view name);
// ` {name}="1"` for every selected candidate, in candidate order.
std::string lock_attributes(const LockRequest& request);

// The lock set of a locked element of the kind ("sp", "pic", "grpSp",
// "graphicFrame"; empty for any other kind).
std::span<const std::string_view> lock_set_of_kind(std::string_view kind);

// The non-visual element of the kind (p:cNvSpPr, p:cNvPicPr, p:cNvCxnSpPr,
// p:cNvGrpSpPr, p:cNvGraphicFramePr) with the extra attributes (as given) and,
// when there are lock attributes, its locks element; empty for other kinds.
std::string write_locks(const MarkupPrefixes& prefixes, std::string_view kind, std::string_view extra,
                        std::string_view lock_attributes_text);

// The locks of an element of the kind: the always-on names, the aspect lock
// and, when noSelect is set, the kind's lock set.
std::string element_lock_attributes(std::string_view kind, std::span<const std::string_view> always, bool aspect,
                                    bool no_select);

// The non-visual properties of a new graphic frame: the unlocked text as
// given, or for a frame that cannot be selected p:cNvGraphicFramePr with every
// lock of the kind.
std::string graphic_frame_locks(const MarkupPrefixes& prefixes, bool no_select, std::string_view unlocked);

// The anchor and alignment words of text bodies and paragraphs.
std::string_view anchor_token(model::TextAnchor anchor);
std::string_view align_token(model::ParagraphAlign align);

// One spacing element (lnSpc, spcBef or spcAft, named by `name`): a share of
// the line as spcPct, points as spcPts.
std::string spacing_markup(std::string_view a, std::string_view name, const model::TextSpacing& spacing);

}  // namespace slides::pptx::markup
