// The non-visual block of a shape-tree element (nvSpPr, nvPicPr, nvCxnSpPr,
// nvGrpSpPr, nvGraphicFramePr): the parts that become element fields — the
// element id, the alternative text, the decorative mark, the hidden flag and
// the locks behind noSelect and lockAspect.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "opc/xml.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// The namespace of the decorative mark of drawing elements.
inline constexpr std::string_view kDecorativeNamespace = "http://schemas.microsoft.com/office/drawing/2017/decorative";

// The cNvPr descr when present and not empty.
std::optional<std::string> read_alt_text(opc::XmlNode element);

// True when the first decorative element (of the decorative namespace) below
// cNvPr has val "true" or "1"; absent otherwise, never false.
std::optional<bool> read_decorative_flag(opc::XmlNode element);

// True when cNvPr's hidden is "true" or "1"; absent otherwise, never false.
std::optional<bool> read_hidden_flag(opc::XmlNode element);

// Where the locks of an element kind live: the properties element of its nv
// block (in PresentationML), the locks element in it (in DrawingML) and the lock
// attributes that together make the element unselectable, in order.
struct LockKind {
  std::string_view properties_name;
  std::string_view locks_name;
  std::vector<std::string_view> locks;
};
// By the element's local name: sp, cxnSp, grpSp, pic, graphicFrame; none for any other.
std::optional<LockKind> lock_kind_of(std::string_view local_name);

struct LockTarget {
  opc::XmlNode properties;
  std::string_view properties_name;
  std::string_view locks_name;
  std::vector<std::string_view> locks;
};
// The element's non-visual properties element (p:cNvSpPr, p:cNvPicPr …) with its
// lock table row; none for an element kind without locks or when the nv
// block or the properties element is missing.
std::optional<LockTarget> find_locks_element(opc::XmlNode element);

// The locks element itself (a:spLocks …); the null node when missing.
opc::XmlNode find_locks(opc::XmlNode element);

// noChangeAspect of the element's locks.
bool read_lock_aspect(opc::XmlNode element);

// Every lock of the element kind set, or else noSelect.
bool read_no_select(opc::XmlNode element);

// The element id of a shape-tree element: the owner id, "-" and the cNvPr id as
// written (an empty id leaves the hyphen alone).
std::string element_id_for(const ReadContext& context, std::string_view cnvpr_id);

// What every element reader reads of an element's non-visual block.
struct CommonNonVisual {
  std::string id;    // the element id
  std::string name;  // the cNvPr name, the detail of the element's notes
  std::optional<std::string> altText;
  std::optional<bool> decorative;
  std::optional<bool> hidden;
  std::optional<bool> noSelect;  // true or absent
};
CommonNonVisual read_common_non_visual(const ReadContext& context, opc::XmlNode element);

}  // namespace slides::pptx
