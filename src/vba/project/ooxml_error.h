// The error of the VBA project reader and its one-line English display text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace slides::vba::project {

// The kinds of error of the OOXML library the reader belongs to, in their fixed
// order. The reader itself raises only Io, VbaProjectParse and TextDecode.
enum class OoxmlErrorKind : uint8_t {
  Io = 0,
  Zip = 1,
  JsonParse = 2,
  YamlParse = 3,
  XmlParse = 4,
  XmlTreeParse = 5,
  XmlEdit = 6,
  Utf8Decode = 7,
  VbaProjectParse = 8,
  TextDecode = 9,
  InvalidPath = 10,
  MissingEntry = 11,
  UnknownFixtureSelector = 12,
  MissingPackagePart = 13,
  InvalidAssertion = 14,
  ExternalTool = 15,
  CliUsage = 16,
};

// An error: its kind and the fields its display text is filled with, in order.
// Io: the path (the caller's label of the part) and the compound-file reader's
// message; VbaProjectParse and TextDecode: the location and the message.
struct OoxmlError {
  OoxmlErrorKind kind = OoxmlErrorKind::Io;
  std::vector<std::string> fields;

  static OoxmlError io(std::string path, std::string cause);
  static OoxmlError vba_project_parse(std::string location, std::string message);
  static OoxmlError text_decode(std::string location, std::string message);

  bool operator==(const OoxmlError&) const = default;
};

template <class T>
using OoxmlResult = Result<T, OoxmlError>;

// The display text, e.g. "vba project parse failure in ppt/vbaProject.bin#/VBA/dir:
// missing PROJECTMODULES record". An Io path is shown quoted and escaped.
std::string display_ooxml_error(const OoxmlError& error);

// A path between double quotes, with quotes, backslashes and control characters
// escaped: the form in which Io errors and the compound-file reader show paths.
std::string quoted_path(std::string_view path);

}  // namespace slides::vba::project
