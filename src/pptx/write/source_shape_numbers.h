// The shape ids a source package already uses on each slide. The deck does not
// show every shape of a slide (placeholders of kinds it has no element for, for
// one), yet their ids stay taken when the slide is saved; an element made by
// editing must not be numbered onto them, or it reads back under another id.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "opc/xml.h"

namespace slides::pptx {

// The highest cNvPr id of a parsed slide part; none when it has none.
std::optional<uint32_t> highest_shape_id(const opc::XmlDocument& part);

// Slide id to the highest cNvPr id of that slide's part, taken from the slide
// parts as a read parses them, in deck order. Where slides share an id, the
// first whose part has a cNvPr id gives it; a slide whose part has none gives
// none.
class SlideShapeNumbers {
 public:
  void add(std::string_view slide_id, const opc::XmlDocument& part);
  const std::map<std::string, uint32_t, std::less<>>& highest() const { return highest_; }

 private:
  std::map<std::string, uint32_t, std::less<>> highest_;
};

}  // namespace slides::pptx
