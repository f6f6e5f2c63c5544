#pragma once

#include <expat.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "grown_deck.h"

namespace slides::bench {

// The expat floor of reading a package: every entry inflated, each XML part
// parsed once by expat with namespaces, without handlers.
inline size_t inflate_and_parse_with_expat(std::string_view zip, std::string& buffer) {
  return inflate_entries(zip, buffer, [](std::string_view name, std::string_view bytes) {
    if (!grown::is_xml_name(name)) return;
    XML_Parser parser = XML_ParserCreateNS(nullptr, ' ');
    if (XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) == XML_STATUS_ERROR) std::abort();
    XML_ParserFree(parser);
  });
}

}  // namespace slides::bench
