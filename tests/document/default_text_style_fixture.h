// Gives a test deck the presentation's default text style a package would
// state, read as the reader reads it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "model/deck.h"
#include "opc/xml.h"
#include "opc/xml_lookup.h"
#include "pptx/read/text_box_looks.h"
#include "pptx/read/text_levels.h"

namespace slides::document::testing {

// `first_level` is the markup of the style's a:lvl1pPr children (its
// a:defRPr, say), with the DrawingML prefix a.
inline void set_default_text_style(model::Deck& deck, std::string_view first_level) {
  const std::string text = "<p:defaultTextStyle xmlns:a=\"" + std::string(opc::ns::kDrawingML) + "\" xmlns:p=\"" +
                           std::string(opc::ns::kPresentationML) + "\"><a:lvl1pPr>" + std::string(first_level) +
                           "</a:lvl1pPr></p:defaultTextStyle>";
  auto doc = opc::parse_xml(text);
  ASSERT_TRUE(doc.ok());
  deck.provenance->textBoxLooks = pptx::text_box_looks_source(pptx::read_text_style_levels(doc->root_element()));
}

}  // namespace slides::document::testing
