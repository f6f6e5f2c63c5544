/*
 * Writes the markup around a drawn object: its transform, its non-visual properties with hyperlink
 * and decorative mark, its locks, and the tokens for anchor, alignment and spacing. For locks, the
 * element kind selects a set of names, lock_attributes filters the candidates against the request,
 * and write_locks wraps the result. Hyperlinks to addresses and slides are looked up in the link
 * bindings of the prefixes, which must therefore be filled before write_cnvpr or write_hyperlink
 * runs. An unknown kind or an unbound link gives an empty string, not an error.
 */
#include "pptx/markup/markup_frame.h"

#include <variant>

#include "opc/xml_patch.h"
#include "pptx/markup/markup_lists.h"

namespace slides::pptx::markup {

namespace {

// These tables hold what a locked element of each kind refuses. noChangeAspect is in none of them
// because the request's aspect flag controls it separately.
constexpr std::string_view kShapeLocks[] = {"noGrp",          "noRot",           "noMove",
                                            "noResize",       "noEditPoints",    "noAdjustHandles",
                                            "noChangeArrowheads", "noChangeShapeType"};
constexpr std::string_view kPictureLocks[] = {"noGrp",          "noRot",           "noMove",
                                              "noResize",       "noEditPoints",    "noAdjustHandles",
                                              "noChangeArrowheads", "noChangeShapeType", "noCrop"};
constexpr std::string_view kGroupLocks[] = {"noGrp", "noUngrp", "noRot", "noMove", "noResize"};
constexpr std::string_view kFrameLocks[] = {"noGrp", "noDrilldown", "noMove", "noResize"};

struct LockElements {
  std::string_view kind;
  std::string_view non_visual;
  std::string_view locks;
};
// Maps an element kind to its non-visual properties element and the lock element inside it.
// write_locks searches by kind, so a kind without a row here gets no markup.
constexpr LockElements kLockElements[] = {{"sp", "cNvSpPr", "spLocks"},
                                          {"pic", "cNvPicPr", "picLocks"},
                                          {"cxnSp", "cNvCxnSpPr", "cxnSpLocks"},
                                          {"grpSp", "cNvGrpSpPr", "grpSpLocks"},
                                          {"graphicFrame", "cNvGraphicFramePr", "graphicFrameLocks"}};

// Only the outer element takes element_prefix; the offset and extent stay in the drawing namespace
// for shapes and graphic frames alike.
std::string transform_element(const MarkupPrefixes& prefixes, std::string_view element_prefix,
                              const model::Transform& t) {
  const std::string& a = prefixes.a;
  std::string out = "<";
  out += element_prefix;
  out += "xfrm";
  out += prefixes.pending_declarations;
  // Degrees become sixty-thousandths, so 45 gives 2700000. The zero test follows the rounding, so
  // an angle too small to show leaves no rot="0" behind.
  int64_t rot = nearest(t.rotation * 60000.0);
  if (rot != 0) out += " rot=\"" + i64_to_string(rot) + "\"";
  out += "><" + a + "off x=\"" + i64_to_string(t.x) + "\" y=\"" + i64_to_string(t.y) + "\"/>";
  out += "<" + a + "ext cx=\"" + i64_to_string(t.width) + "\" cy=\"" + i64_to_string(t.height) + "\"/>";
  out += "</";
  out += element_prefix;
  out += "xfrm>";
  return out;
}

// Works on finished markup: the flags are inserted directly behind the element name, ahead of
// declarations and rotation. The prefix must be the one the transform was written with, otherwise
// the tag is not found and the text comes back unchanged.
std::string with_flips(std::string xfrm, std::string_view element_prefix, bool flip_h, bool flip_v) {
  const FlagAttribute flags[] = {{"flipH", flip_h}, {"flipV", flip_v}};
  std::string attributes = flag_attributes(flags);
  std::string tag = "<" + std::string(element_prefix) + "xfrm";
  size_t at = xfrm.find(tag);
  if (at != std::string::npos) xfrm.insert(at + tag.size(), attributes);
  return xfrm;
}

// An unknown word gives an empty view, which write_hyperlink takes as a reason to write no link.
std::string_view jump_action(std::string_view jump) {
  if (jump == "next") return "ppaction://hlinkshowjump?jump=nextslide";
  if (jump == "previous") return "ppaction://hlinkshowjump?jump=previousslide";
  if (jump == "first") return "ppaction://hlinkshowjump?jump=firstslide";
  if (jump == "last") return "ppaction://hlinkshowjump?jump=lastslide";
  return {};
}

// Kind and target must both match, so an address and a slide with the same text stay apart. The
// first match wins, and the pointer refers into the bindings of prefixes.
const LinkBinding* find_binding(const MarkupPrefixes& prefixes, const LinkKey& key) {
  for (const LinkBinding& b : prefixes.link_bindings) {
    if (b.kind == key.kind && b.target == key.text) return &b;
  }
  return nullptr;
}

}  // namespace

std::string write_xfrm(const MarkupPrefixes& prefixes, const model::Transform& transform) {
  return transform_element(prefixes, prefixes.a, transform);
}

std::string write_xfrm_with_flips(const MarkupPrefixes& prefixes, const model::Transform& transform, bool flip_h,
                                  bool flip_v) {
  return with_flips(write_xfrm(prefixes, transform), prefixes.a, flip_h, flip_v);
}

std::string write_frame_xfrm(const MarkupPrefixes& prefixes, const model::Transform& transform) {
  return transform_element(prefixes, prefixes.p, transform);
}

std::string write_frame_xfrm_with_flips(const MarkupPrefixes& prefixes, const model::Transform& transform,
                                        bool flip_h, bool flip_v) {
  return with_flips(write_frame_xfrm(prefixes, transform), prefixes.p, flip_h, flip_v);
}

std::string write_decorative_ext(const MarkupPrefixes& prefixes, bool decorative) {
  if (!decorative) return {};
  const std::string& a = prefixes.a;
  // The extension declares its own namespace on the spot, so it does not depend on declarations
  // further out.
  return "<" + a + "extLst><" + a + "ext uri=\"{C183D7F6-B498-43B3-948B-1728B52AA6E4}\"><adec:decorative xmlns:adec=\"" +
         std::string(uri::kDecorative) + "\" val=\"1\"/></" + a + "ext></" + a + "extLst>";
}

// Ends a cNvPr start tag that the caller has left open after its attributes; the caller must not
// have written the closing bracket itself.
std::string finish_cnvpr(const MarkupPrefixes& prefixes, bool decorative) {
  if (!decorative) return "/>";
  return ">" + write_decorative_ext(prefixes, true) + "</" + prefixes.p + "cNvPr>";
}

std::string frame_cnvpr_attributes(const model::OpaqueElement& element, std::string_view word, uint32_t shape_id) {
  // An empty title counts as missing. The fallback joins the word and the shape id, so "Chart"
  // with id 7 gives "Chart 7". The title is escaped, but the word goes in as given.
  const std::string name = element.title && !element.title->empty() ? opc::escape_xml(*element.title)
                                                                     : std::string(word) + " " + std::to_string(shape_id);
  std::string out = " name=\"" + name + "\"";
  if (element.altText && !element.altText->empty()) out += " descr=\"" + opc::escape_xml(*element.altText) + "\"";
  if (element.hidden.value_or(false)) out += " hidden=\"1\"";
  return out;
}

std::string write_cnvpr(const MarkupPrefixes& prefixes, uint32_t id, std::string_view name,
                        const std::optional<model::Hyperlink>& link, const std::optional<std::string>& description,
                        bool hidden, bool decorative) {
  std::string out = "<" + prefixes.p + "cNvPr id=\"" + std::to_string(id) + "\" name=\"" + opc::escape_xml(name) + "\"";
  if (description && !description->empty()) out += " descr=\"" + opc::escape_xml(*description) + "\"";
  if (hidden) out += " hidden=\"1\"";
  std::string children;
  // The hyperlink has to come before the extension list, as the schema orders the children. A link
  // that cannot be written adds nothing, so the element may still end up self-closing.
  if (link) children += write_hyperlink(nested_prefixes(prefixes), *link);
  children += write_decorative_ext(prefixes, decorative);
  if (children.empty()) return out + "/>";
  return out + ">" + children + "</" + prefixes.p + "cNvPr>";
}

std::string write_hyperlink(const MarkupPrefixes& prefixes, const model::Hyperlink& link) {
  const std::string& a = prefixes.a;
  const std::string& r = prefixes.r;
  const LinkKey key = link_key(link);
  switch (key.kind) {
    case LinkKind::Url:
    case LinkKind::Slide: {
      const LinkBinding* binding = find_binding(prefixes, key);
      // These two kinds point to their target through a relationship, so without a binding there
      // is no id to write and the link is left out.
      if (!binding) return {};
      std::string out = "<" + a + "hlinkClick " + r + "id=\"" + opc::escape_xml(binding->relationship_id) + "\"";
      if (key.kind == LinkKind::Slide) out += " action=\"ppaction://hlinksldjump\"";
      return out + "/>";
    }
    case LinkKind::Jump: {
      std::string_view action = jump_action(key.text);
      if (action.empty()) return {};
      // Jumps and macros carry their target in the action itself; the relationship id is therefore
      // present but empty.
      return "<" + a + "hlinkClick " + r + "id=\"\" action=\"" + std::string(action) + "\"/>";
    }
    case LinkKind::Macro:
      return "<" + a + "hlinkClick " + r + "id=\"\" action=\"ppaction://macro?name=" + opc::escape_xml(key.text) +
             "\"/>";
  }
  return {};
}

// Tells whether a lock is to be written. Any one of three sources suffices: the names in always,
// the aspect flag for noChangeAspect, or the lock set, which counts only while lock is on.
bool compare_lock_name(const LockRequest& request, std::string_view name) {
  if (name_in(name, request.always)) return true;
  if (name == "noChangeAspect" && request.aspect) return true;
  return request.lock && !request.lock_set.empty() && name_in(name, request.lock_set);
}

std::string lock_attributes(const LockRequest& request) {
  std::string out;
  // Going through the candidates, not through the sources, writes a name once even if both always
  // and the lock set contain it; a repeated attribute would make the XML ill-formed.
  for (std::string_view name : request.candidates) {
    if (!compare_lock_name(request, name)) continue;
    out += ' ';
    out += name;
    out += "=\"1\"";
  }
  return out;
}

std::span<const std::string_view> lock_set_of_kind(std::string_view kind) {
  if (kind == "sp") return kShapeLocks;
  if (kind == "pic") return kPictureLocks;
  if (kind == "grpSp") return kGroupLocks;
  if (kind == "graphicFrame") return kFrameLocks;
  // Connectors end up here too: cxnSp has a row in kLockElements but no lock set, so no_select
  // adds no attributes for it.
  return {};
}

// The candidates keep the value LockRequest starts with, so a name outside them is not written
// even if always contains it. The lock set is filled in regardless of no_select, which takes
// effect through request.lock.
std::string element_lock_attributes(std::string_view kind, std::span<const std::string_view> always, bool aspect,
                                    bool no_select) {
  LockRequest request;
  request.always = always;
  request.aspect = aspect;
  request.lock = no_select;
  request.lock_set = lock_set_of_kind(kind);
  return lock_attributes(request);
}

// Both extra and the lock attributes are inserted verbatim and have to bring their own leading
// blank. Without lock attributes the lock child is dropped and the outer element closes itself.
std::string write_locks(const MarkupPrefixes& prefixes, std::string_view kind, std::string_view extra,
                        std::string_view lock_attributes_text) {
  for (const LockElements& e : kLockElements) {
    if (e.kind != kind) continue;
    std::string open = "<" + prefixes.p + std::string(e.non_visual) + std::string(extra);
    if (lock_attributes_text.empty()) return open + "/>";
    return open + "><" + prefixes.a + std::string(e.locks) + std::string(lock_attributes_text) + "/></" + prefixes.p +
           std::string(e.non_visual) + ">";
  }
  return {};
}

// Without the lock the caller's own text is returned untouched, so it has to be complete markup
// for that place.
std::string graphic_frame_locks(const MarkupPrefixes& prefixes, bool no_select, std::string_view unlocked) {
  if (!no_select) return std::string(unlocked);
  return write_locks(prefixes, "graphicFrame", "", element_lock_attributes("graphicFrame", {}, false, true));
}

std::string_view anchor_token(model::TextAnchor anchor) {
  switch (anchor) {
    case model::TextAnchor::Top: return "t";
    case model::TextAnchor::Middle: return "ctr";
    case model::TextAnchor::Bottom: return "b";
  }
  return "t";
}

std::string_view align_token(model::ParagraphAlign align) {
  switch (align) {
    case model::ParagraphAlign::Left: return "l";
    case model::ParagraphAlign::Center: return "ctr";
    case model::ParagraphAlign::Right: return "r";
    case model::ParagraphAlign::Justify: return "just";
  }
  return "l";
}

// A plain double is a share of the line height, so 1.5 becomes 150000. Otherwise the value is in
// points and written in hundredths, so 12 becomes 1200. std::get would throw for any further
// alternative, so a new kind of spacing needs its own branch.
std::string spacing_markup(std::string_view a, std::string_view name, const model::TextSpacing& spacing) {
  std::string inner;
  if (const double* share = std::get_if<double>(&spacing)) {
    inner = "<" + std::string(a) + "spcPct val=\"" + i64_to_string(nearest(*share * 100000.0)) + "\"/>";
  } else {
    double points = std::get<model::SpacingPoints>(spacing).points;
    inner = "<" + std::string(a) + "spcPts val=\"" + i64_to_string(nearest(points * 100.0)) + "\"/>";
  }
  return "<" + std::string(a) + std::string(name) + ">" + inner + "</" + std::string(a) + std::string(name) + ">";
}

}  // namespace slides::pptx::markup
