// Markup snippets for the shape-tree reader tests: a fragment wrapped with the
// namespace declarations it needs, parsed and kept alive with its text.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "opc/xml.h"

namespace slides::pptx::testing {

inline constexpr std::string_view kShapeNs =
    R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
    R"( xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main")"
    R"( xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006")"
    R"( xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main")"
    R"( xmlns:adec="http://schemas.microsoft.com/office/drawing/2017/decorative")";

// The document borrows its text, so the text is kept beside it.
struct Markup {
  std::unique_ptr<std::string> text;
  std::unique_ptr<opc::XmlDocument> doc;
  // The fragment's own element (the first element inside the wrapper).
  opc::XmlNode node() const { return doc->root_element().first_element_child(); }
  opc::XmlNode root() const { return doc->root_element(); }
};

// Parses `fragment` inside a wrapper element that declares the namespaces.
inline Markup markup(std::string_view fragment) {
  Markup m;
  m.text = std::make_unique<std::string>("<w" + std::string(kShapeNs) + ">" + std::string(fragment) + "</w>");
  auto doc = opc::parse_xml(*m.text);
  if (!doc.ok()) {
    ADD_FAILURE() << "not XML: " << *m.text;
    m.text = std::make_unique<std::string>("<w/>");
    doc = opc::parse_xml(*m.text);
  }
  m.doc = std::make_unique<opc::XmlDocument>(std::move(doc).value());
  return m;
}

// A whole document (its own root element, the namespaces added to it).
inline Markup document(std::string_view root_name, std::string_view inner, std::string_view attrs = "") {
  Markup m;
  m.text = std::make_unique<std::string>("<" + std::string(root_name) + std::string(kShapeNs) + std::string(attrs) +
                                         ">" + std::string(inner) + "</" + std::string(root_name) + ">");
  auto doc = opc::parse_xml(*m.text);
  if (!doc.ok()) {
    ADD_FAILURE() << "not XML: " << *m.text;
    m.text = std::make_unique<std::string>("<w/>");
    doc = opc::parse_xml(*m.text);
  }
  m.doc = std::make_unique<opc::XmlDocument>(std::move(doc).value());
  return m;
}

}  // namespace slides::pptx::testing
