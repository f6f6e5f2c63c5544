// The conventions every markup writer of the save path shares: the namespace
// prefixes of the part a fragment goes into (with the declarations the
// fragment must carry when the part does not bind a namespace), the
// relationship ids of the part's hyperlinks, and the number encodings of
// DrawingML.
//
// A markup writer is a pure function from model values to a text; it never
// reads the part it writes into. Every model text is escaped, every attribute
// value is enclosed in double quotes, and a prefix always ends with its colon,
// so element names are formed as prefix + local name.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/text.h"
#include "opc/xml.h"
#include "opc/xml_lookup.h"

namespace slides::pptx::markup {

// Namespace URIs that the writers declare or name.
namespace uri {
inline constexpr std::string_view kPresentationML = opc::ns::kPresentationML;
inline constexpr std::string_view kDrawingML = opc::ns::kDrawingML;
inline constexpr std::string_view kRelationships = opc::ns::kRelationships;
inline constexpr std::string_view kTable = "http://schemas.openxmlformats.org/drawingml/2006/table";
inline constexpr std::string_view kMarkupCompatibility = opc::ns::kMarkupCompatibility;
inline constexpr std::string_view kP14 = opc::ns::kP14;
inline constexpr std::string_view kP173 = "http://schemas.microsoft.com/office/powerpoint/2017/3/main";
inline constexpr std::string_view kDecorative = "http://schemas.microsoft.com/office/drawing/2017/decorative";
inline constexpr std::string_view kA14 = "http://schemas.microsoft.com/office/drawing/2010/main";
inline constexpr std::string_view kMath = "http://schemas.openxmlformats.org/officeDocument/2006/math";
inline constexpr std::string_view kInkML = "http://www.w3.org/2003/InkML";
}  // namespace uri

// The kind of a hyperlink, as the variants of model::Hyperlink.
enum class LinkKind { Url, Slide, Jump, Macro };

// A link as the writers key it: its kind and its own text (the URL, the slide
// id, the jump word or the macro name).
struct LinkKey {
  LinkKind kind = LinkKind::Url;
  std::string text;
  bool operator==(const LinkKey&) const = default;
};
LinkKey link_key(const model::Hyperlink& link);

// The relationship that the part holds for one hyperlink target; the id is
// empty for jump and macro links, which need none.
struct LinkBinding {
  LinkKind kind = LinkKind::Url;
  std::string target;
  std::string relationship_id;
  bool operator==(const LinkBinding&) const = default;
};

// The prefixes of the part being written, each with its colon.
struct MarkupPrefixes {
  std::string p = "p:";
  std::string a = "a:";
  std::string r = "r:";
  // Declarations (" xmlns:{prefix}=\"{uri}\"", in the order p, a, r) that the
  // outermost inserted element must carry; empty when the part binds all three.
  std::string pending_declarations;
  std::vector<LinkBinding> link_bindings;
  bool operator==(const MarkupPrefixes&) const = default;
};

// The prefixes of a part the writer creates itself: "p:", "a:", "r:", nothing
// pending, no link bindings (the new root declares the namespaces).
MarkupPrefixes default_prefixes();

// The prefixes of an existing part from its root element: for PresentationML,
// DrawingML and the relationships namespace in turn, the root's own prefix, or
// the default letter with a pending declaration when the root binds the
// namespace to no prefix (or only as its default namespace).
MarkupPrefixes prefixes_of_root(opc::XmlNode root);

// One namespace of prefixes_of_root: "{prefix}:" of the first in-scope
// declaration of `uri`; otherwise `fallback` + ":" with its declaration
// appended to `pending`.
std::string prefix_for_namespace(opc::XmlNode root, std::string& pending, std::string_view uri,
                                 std::string_view fallback);

// A copy for a fragment nested in another writer's element: same prefixes and
// link bindings, nothing pending.
MarkupPrefixes nested_prefixes(const MarkupPrefixes& prefixes);

// The markup with the prefix of its element tags renamed: every "<{from}" and
// "</{from}" becomes "<{to}" and "</{to}" (both prefixes with their colon, `to`
// possibly empty). Text and attribute values of markup are escaped, so a "<"
// only ever opens a tag.
std::string rename_tag_prefix(std::string_view markup, std::string_view from, std::string_view to);

// Markup that a writer built with the prefixes "p:" and "a:" for PresentationML
// and DrawingML, fitted to the part it goes into at `scope` (the element it
// becomes a child of): where the part binds a namespace to another prefix, the
// tags take that prefix; where it binds it to none, the letter stays and the
// markup's first element declares it.
std::string fit_to_part_prefixes(std::string_view markup, opc::XmlNode scope);

// ---- numbers ----------------------------------------------------------------

// The nearest whole number, halves away from zero, saturated to the signed
// 64-bit range; NaN gives 0.
int64_t nearest(double value);

// value x factor, saturated to the signed 64-bit range.
int64_t scaled(int64_t value, int64_t factor);

// a + b and a - b, saturated to the signed 64-bit range.
int64_t saturating_add(int64_t a, int64_t b);
int64_t saturating_sub(int64_t a, int64_t b);

// Plain decimal, a leading "-" for negatives.
std::string i64_to_string(int64_t value);

// An unsigned decimal as markup writes ids: an optional leading "+", then
// digits only, at most `max`; none otherwise.
std::optional<uint64_t> parse_unsigned(std::string_view text, uint64_t max);

// Whether the name is one of the names.
bool name_in(std::string_view name, std::span<const std::string_view> names);
inline bool name_in(std::string_view name, std::initializer_list<std::string_view> names) {
  return name_in(name, std::span<const std::string_view>(names.begin(), names.size()));
}

// ---- colours ------------------------------------------------------------------

// One of the twelve theme slot names (dk1 … folHlink), compared exactly.
bool is_theme_slot(std::string_view text);

}  // namespace slides::pptx::markup
