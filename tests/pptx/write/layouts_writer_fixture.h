// Part names of the small deck the layout writer's tests save, and a lookup
// they share.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "model/deck.h"

namespace slides::pptx::layouts_fixture {

// Gives tests fixed part paths to key a fixture's parts by, and finds a deck's layout by name so
// that a test can edit it in place.
inline const std::string kMaster = "/ppt/slideMasters/slideMaster1.xml";
inline const std::string kMasterRels = "/ppt/slideMasters/_rels/slideMaster1.xml.rels";
inline const std::string kLayout1 = "/ppt/slideLayouts/slideLayout1.xml";
inline const std::string kLayout2 = "/ppt/slideLayouts/slideLayout2.xml";
inline const std::string kLayout3 = "/ppt/slideLayouts/slideLayout3.xml";

// Offsets and extents are in EMU, so this box is tiny; it serves where a shape merely has to state
// a geometry.
inline const std::string kTitleBox =
    R"(<p:spPr><a:xfrm><a:off x="100" y="200"/><a:ext cx="300" cy="400"/></a:xfrm><a:prstGeom prst="rect"/></p:spPr>)";

// The first match wins where names repeat; the pointer aims into the deck's own list, so adding
// layouts may invalidate it.
inline model::Layout* layout_named(model::Deck& deck, std::string_view name) {
  for (model::Layout& layout : deck.layouts) {
    if (layout.name == name) return &layout;
  }
  // Marks the test failed without ending it, so the null below does reach the caller.
  ADD_FAILURE() << "no layout " << name;
  return nullptr;
}

}  // namespace slides::pptx::layouts_fixture
