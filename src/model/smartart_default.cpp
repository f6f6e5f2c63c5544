/*
 * Makes a row of equal rectangles out of node texts. The frame is divided into boxes first, and
 * boxes and texts are then paired by index into shapes. An empty box list means that the row does
 * not fit: smartart_from_nodes then gives no diagram, and smartart_default_shapes gives no shapes.
 * The shapes sit relative to the frame's corner, while the diagram carries the frame itself.
 */
#include "model/smartart_default.h"

#include <algorithm>

#include "base/text.h"
#include "model/wide_math.h"

namespace slides::model {

namespace {

constexpr int64_t kOnePoint = 12700;
constexpr size_t kDefaultNodes = 5;

}  // namespace

std::vector<std::string> smartart_node_texts(std::string_view text) {
  std::vector<std::string> nodes;
  size_t start = 0;
  // The start may equal the size after a final line break; substr accepts that position and gives
  // an empty line, which is dropped.
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    const std::string_view trimmed = text::trim(line);
    if (!trimmed.empty()) nodes.emplace_back(trimmed);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return nodes;
}

std::vector<Transform> smartart_row_boxes(const Transform& frame, size_t count) {
  // No nodes would make the divisor below negative; the upper limit bounds the product count *
  // 100.
  if (count == 0 || count > static_cast<size_t>(INT64_MAX / 100)) return {};
  // A gap is a tenth of a step and none follows the last box, so the frame holds count - 0.1
  // steps. With 5 nodes in a width of 4900000 the step is 1000000 and each box 900000 wide, the
  // last one ending at 4900000.
  const Wide step = static_cast<Wide>(frame.width) * 100 / (static_cast<Wide>(count) * 100 - 10);
  const Wide width = step - step / 10;
  if (width < kOnePoint || frame.height < kOnePoint) return {};
  std::vector<Transform> boxes;
  boxes.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    boxes.push_back(Transform{static_cast<int64_t>(step * static_cast<Wide>(i)), 0, static_cast<int64_t>(width),
                              frame.height, 0.0});
  }
  return boxes;
}

std::string smartart_fill_color(const ThemeColors& colors) { return colors.accent1; }

std::vector<ShapeElement> smartart_node_shapes(std::string_view diagram_id, const std::vector<Transform>& boxes,
                                               const std::vector<std::string>& texts, const std::string& fill) {
  std::vector<ShapeElement> shapes;
  const size_t count = std::min(boxes.size(), texts.size());
  shapes.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    ShapeElement shape;
    shape.id = std::string(diagram_id) + "-" + std::to_string(i + 1);
    shape.preset = "rect";
    shape.transform = boxes[i];
    shape.text = texts[i];
    shape.fill = fill;
    shape.align = ParagraphAlign::Center;
    shape.anchor = TextAnchor::Middle;
    shapes.push_back(std::move(shape));
  }
  return shapes;
}

std::optional<OpaqueElement> smartart_from_nodes(std::string diagram_id, const Transform& frame, const std::string& fill,
                                                 const std::vector<std::string>& texts) {
  const std::vector<Transform> boxes = smartart_row_boxes(frame, texts.size());
  if (boxes.empty()) return std::nullopt;
  OpaqueElement diagram;
  diagram.shapes = smartart_node_shapes(diagram_id, boxes, texts, fill);
  // Moved only after the shapes are built, since their ids are made from this string.
  diagram.id = std::move(diagram_id);
  diagram.transform = frame;
  diagram.part = OpaqueKind::Smartart;
  return diagram;
}

std::vector<ShapeElement> smartart_default_shapes(std::string_view diagram_id, const Transform& frame,
                                                  const std::string& fill) {
  return smartart_node_shapes(diagram_id, smartart_row_boxes(frame, kDefaultNodes),
                              std::vector<std::string>(kDefaultNodes, "Text"), fill);
}

}  // namespace slides::model
