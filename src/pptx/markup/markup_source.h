// Markup carried over from a source part: the attributes and child elements of
// an element as they stand, and the attribute texts that writers build from
// such lists.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "opc/xml.h"

namespace slides::pptx::markup {

// An attribute of a source element: its qualified name as written and its
// value escaped, ready to go between double quotes.
struct KeptAttribute {
  std::string name;
  std::string value;
  bool operator==(const KeptAttribute&) const = default;
};

// A child element of a source element, or a named fragment a writer merges
// among such children: its local name and its whole markup, verbatim.
struct KeptChild {
  std::string name;
  std::string markup;
  bool operator==(const KeptChild&) const = default;
};

// The element's attributes and the namespace declarations written on it, in
// document order.
std::vector<KeptAttribute> collect_original_attributes(opc::XmlNode element);

// The element's child elements in document order, each with its local name and
// its text from `source`; text, comments and processing instructions between
// them are not collected.
std::vector<KeptChild> collect_source_children(std::string_view source, opc::XmlNode element);

// Appends ` {name}="{value}"` per attribute, in order, values as they are.
void push_extra_attributes(std::span<const KeptAttribute> attributes, std::string& out);

// An attribute that a writer may or may not write.
struct OptionalAttribute {
  std::string name;
  std::optional<std::string> value;
  bool operator==(const OptionalAttribute&) const = default;
};

// ` {name}="{value}"` for every attribute with a value, in order, values as
// they are (callers pass numbers and fixed words).
std::string optional_attributes(std::span<const OptionalAttribute> attributes);

// ` {name}="{escaped value}"` for each name, in order, that the element
// carries without a namespace; the empty text when it carries none.
std::string copy_attributes(opc::XmlNode element, std::span<const std::string_view> names);

// Whether the element is one of the DrawingML elements of that local name.
bool is_drawingml(opc::XmlNode node, std::string_view local);

}  // namespace slides::pptx::markup
