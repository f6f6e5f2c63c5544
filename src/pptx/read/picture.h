// The picture reader: one p:pic of a shape tree turned into a picture element
// with its picture part, crop, opacity, recolouring, outline, effects and click
// action, and, when the picture is the poster frame of a video or a sound, the
// media link with its trimming, fades, bookmarks and caption tracks. A picture
// whose box or picture part cannot be established is dropped with a note; the
// element is never made half-empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/element.h"
#include "model/table.h"
#include "opc/xml.h"
#include "opc/xml_lookup.h"
#include "pptx/read/placeholder_element.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// The namespace of the caption tracks of a media element (PowerPoint 2017/3).
inline constexpr std::string_view kCaptionTrackNamespace = "http://schemas.microsoft.com/office/powerpoint/2017/3/main";

// Appends one picture element or nothing; placeholder pictures bind to the
// sources given (read_picture binds to placeholder_sources(context)).
void read_picture_with(const ReadContext& context, const PlaceholderSources& sources, opc::XmlNode pic,
                       const std::optional<opc::Xfrm>& parent, const std::optional<std::string>& group_id,
                       std::vector<model::Element>& out, LoadNotes& notes);

// A DrawingML percentage attribute (thousandths of a percent) as a share: 25000
// gives 0.25. Absent, empty, a lone sign, any other character or a value beyond
// the signed 64-bit range gives 0.0.
double fraction_attribute(opc::XmlNode node, std::string_view name);

// The opacity of an a:alphaModFix amt (thousandths of a percent, none when
// absent or unreadable, which means opaque) in whole percent, halves rounded
// away from zero and held to 0..100.
int64_t alpha_percent_of(std::optional<int64_t> amt);

// The st or end attribute of the first p14:trim child of a p14:media element
// (read_trim_value), the in or out attribute of its first p14:fade child
// (read_fade_value): whole milliseconds; none for a missing element or
// attribute, a value that is not an unsigned 32-bit decimal, and for 0.
std::optional<uint32_t> read_trim_value(opc::XmlNode media, std::string_view attribute);
std::optional<uint32_t> read_fade_value(opc::XmlNode media, std::string_view attribute);

// The bookmarks of the p14:bmkLst children of a p14:media element, in document
// order; a bookmark without a name or a readable, finite time is left out.
std::vector<model::MediaBookmark> read_media_bookmarks(opc::XmlNode media);

// The caption tracks below a p14:media element whose r:embed names an internal
// relationship of the part, in document order; the others are left out.
std::vector<model::CaptionTrack> read_caption_tracks(const ReadContext& context, opc::XmlNode media);

}  // namespace slides::pptx
