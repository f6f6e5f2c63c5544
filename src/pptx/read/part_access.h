// Fetching and parsing the parts of a package for the readers.
#pragma once

#include <string>
#include <string_view>

#include "opc/package.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// The part's text parsed whole. The document borrows the package's storage, so
// the package must outlive it and stay unchanged. A missing or non-UTF-8 part
// is a PackageFailure, a text that does not parse an Xml error naming the part.
ReadResult<opc::XmlDocument> read_part_xml(const opc::Package& package, std::string_view part_name);

// The model id of a master, layout or theme: the part name's last segment with
// every trailing ".xml" removed (/ppt/theme/theme1.xml gives theme1).
std::string part_base_name(std::string_view part_name);

// Why `package_part` gave no media: the message, and whether the part exists
// but is not a picture, audio or video part.
struct PartLookupError {
  std::string message;
  bool not_media = false;
  bool operator==(const PartLookupError&) const = default;
};

struct MediaPart {
  std::string content_type;
  std::string bytes;
  bool operator==(const MediaPart&) const = default;
};

// A picture, audio or video part with its content type, for the session to hand
// out: "the package has no part {}" when it is missing, "{} is not an image: {}"
// (with the content type, or "no content type") when it is no media part.
Result<MediaPart, PartLookupError> package_part(const opc::Package& package, std::string_view part_name);

}  // namespace slides::pptx
