// XML texts encoded in UTF-16, read as UTF-8: the XML reader and every reader
// above it take UTF-8 alone.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace slides::opc {

// What utf16_xml_as_utf8 makes of some bytes.
struct NotUtf16 {};        // the bytes do not begin as an XML text in UTF-16 does
struct Utf16Flaw {         // they do, but are no UTF-16 further on
  std::string message;     // "UTF-16 text with an unpaired surrogate at byte {}", ...
};
using Utf16Reading = std::variant<NotUtf16, std::string, Utf16Flaw>;

// The text of XML bytes encoded in UTF-16 as UTF-8, its byte order mark left
// out and the encoding its declaration names given as UTF-8, so that the
// text says what it is. The bytes are taken for UTF-16 when they begin with
// a byte order mark (FF FE little endian, FE FF big endian), or with "<?" in
// either order and their declaration names UTF-16 (or UTF-16LE, UTF-16BE of
// that order). A UTF-8 text never begins so: neither mark is UTF-8, and XML
// holds no U+0000 (a text that holds one is no UTF-16 XML either).
Utf16Reading utf16_xml_as_utf8(std::string_view bytes);

}  // namespace slides::opc
