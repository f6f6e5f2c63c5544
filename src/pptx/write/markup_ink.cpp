/*
 * Turns one stroke into the text of an InkML part. The point strings become a single trace, which
 * refers to the context and the brush by the ids ctx0 and br0, so those ids must match their
 * definitions. Coordinates stay in EMU, and the channel resolution tells a reader how to turn them
 * into centimetres.
 */
#include "pptx/write/markup_ink.h"

#include <cstdio>

#include "opc/xml_patch.h"
#include "pptx/markup/markup_parts.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/read/inkml.h"

namespace slides::pptx::markup {

std::vector<std::string> ink_trace_points(std::span<const model::SlidePoint> points) {
  std::vector<std::string> out;
  out.reserve(points.size());
  for (const model::SlidePoint& point : points) out.push_back(i64_to_string(point.x) + " " + i64_to_string(point.y));
  return out;
}

std::string ink_brush_width(int64_t width) {
  char buffer[64];
  // The decimals are printed even for whole values, so stripping zeros stops at the point: 3600000
  // gives "10.0000000", then "10.", then "10".
  std::snprintf(buffer, sizeof buffer, "%.7f", static_cast<double>(width) / 360000.0);
  std::string out(buffer);
  while (!out.empty() && out.back() == '0') out.pop_back();
  if (!out.empty() && out.back() == '.') out.pop_back();
  if (out == "-0") out = "0";
  return out;
}

std::string write_ink_part(const model::InkElement& ink, std::string_view color,
                           const std::optional<std::string>& theme_slot) {
  std::string annotation;
  if (theme_slot) annotation = "<inkml:annotation type=\"themeColor\">" + opc::escape_xml(*theme_slot) + "</inkml:annotation>";
  const std::string width = ink_brush_width(ink.width);
  std::string trace;
  for (const std::string& point : ink_trace_points(ink.points)) {
    // An empty trace means that no point has been written yet, as a point's text is never empty.
    // Points (10, 20) and (30, 40) give "10 20, 30 40".
    if (!trace.empty()) trace += ", ";
    trace += point;
  }
  auto channel = [](std::string_view name, int64_t max) {
    return "<inkml:channel name=\"" + std::string(name) + "\" type=\"integer\" min=\"0\" max=\"" + i64_to_string(max) +
           "\" units=\"cm\"/>";
  };
  // A centimetre is 360000 EMU, so a coordinate of 720000 reads as 2 cm.
  auto resolution = [](std::string_view name) {
    return "<inkml:channelProperty channel=\"" + std::string(name) + "\" name=\"resolution\" value=\"360000\" units=\"1/cm\"/>";
  };
  // A colour that does not normalize is written as given, escaped either way.
  const std::optional<std::string> hex = pptx::normalize_hex_color(color);
  const std::string brush_color = opc::escape_xml(hex ? std::string_view(*hex) : color);
  // The brush is as high as it is wide, both from the stroke's one width.
  return std::string(kXmlDeclaration) + "<inkml:ink xmlns:inkml=\"" + std::string(uri::kInkML) +
         "\"><inkml:definitions><inkml:context xml:id=\"ctx0\"><inkml:inkSource xml:id=\"inkSrc0\"><inkml:traceFormat>" +
         channel("X", ink.path.width) + channel("Y", ink.path.height) + "</inkml:traceFormat><inkml:channelProperties>" +
         resolution("X") + resolution("Y") +
         "</inkml:channelProperties></inkml:inkSource></inkml:context><inkml:brush xml:id=\"br0\">" + annotation +
         "<inkml:brushProperty name=\"width\" value=\"" + width + "\" units=\"cm\"/><inkml:brushProperty name=\"height\" value=\"" +
         width + "\" units=\"cm\"/><inkml:brushProperty name=\"color\" value=\"" + brush_color +
         "\"/></inkml:brush></inkml:definitions><inkml:trace contextRef=\"#ctx0\" brushRef=\"#br0\">" + trace +
         "</inkml:trace></inkml:ink>";
}

}  // namespace slides::pptx::markup
