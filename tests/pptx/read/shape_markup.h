// Markup snippets for the shape-tree reader tests: a fragment wrapped with the
// namespace declarations it needs, parsed and kept alive with its text.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>
#include <map>
#include <string>
#include <string_view>

#include "drawingml/character.h"
#include "drawingml/color_map.h"
#include "drawingml/theme.h"
#include "fixture.h"
#include "opc/relationships.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"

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


// A slide's read context over the fixture's theme: the given relationships,
// then a hyperlink "rIdUrl" and a link "rIdSlide" to the indexed slide.
struct SlideContext {
  drawingml::ParsedTheme theme;
  drawingml::ColorMap map = drawingml::default_color_map();
  TextStyleLevels defaults;
  std::vector<opc::Relationship> rels;
  std::map<std::string, std::string, std::less<>> slides;
  ReadContext context;

  explicit SlideContext(std::string owner = "slide1", const std::string& indexed = "slide3",
                        std::vector<opc::Relationship> more = {})
      : rels(std::move(more)) {
    auto parsed = drawingml::parse_theme(theme_xml());
    EXPECT_TRUE(parsed.ok());
    if (parsed.ok()) theme = std::move(parsed).value();
    defaults.levels.resize(9);
    const std::string slide_part = "/ppt/slides/" + indexed + ".xml";
    slides.emplace(slide_part, indexed);
    rels.push_back({opc::TargetMode::External, "https://example.com/", "rIdUrl", "hyperlink"});
    rels.push_back({opc::TargetMode::Internal, slide_part, "rIdSlide", "slide"});
    context.owner_id = std::move(owner);
    context.theme = &theme;
    context.theme_colors = &theme.colors;
    context.color_map = &map;
    context.default_text_style = &defaults;
    context.relationships = &rels;
    context.slide_index = &slides;
  }
  SlideContext(const SlideContext&) = delete;
  SlideContext& operator=(const SlideContext&) = delete;
};

}  // namespace slides::pptx::testing
