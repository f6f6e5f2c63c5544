/*
 * Checks how a typed list of node texts becomes a row of drawn SmartArt boxes, and how the
 * parameters of a new comment are accepted or refused. The diagram checks follow the data: text is
 * cut into node texts, a frame is cut into boxes, and boxes paired with texts become shapes inside
 * a diagram element. The comment checks parse small JSON texts and compare the exact refusal
 * messages, so rewording a message in the model breaks them. The tests share no state beyond the
 * JSON helper and can run in any order.
 */
#include <gtest/gtest.h>

#include "base/json/parse.h"
#include "model/comment_params.h"
#include "model/smartart_default.h"

namespace slides::model {
namespace {

// Unwraps the parse result without a check, so the case texts must be valid JSON; the comment
// tests use it too.
json::Value parse_smartart(std::string_view text) { return json::parse(text).value(); }

TEST(SmartArtDrawing, NodeTexts) {
  EXPECT_EQ(smartart_node_texts("Alpha\n\n  Beta \r\n"), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(smartart_node_texts("First\n\n  Second  \n"), (std::vector<std::string>{"First", "Second"}));
  // The ideographic space U+3000 counts as blank just like a tab, so a line holding nothing else
  // gives no node.
  EXPECT_EQ(smartart_node_texts(" \n\t\n\u3000"), std::vector<std::string>{});
  EXPECT_EQ(smartart_node_texts(""), std::vector<std::string>{});
}

TEST(SmartArtDrawing, RowOfBoxes) {
  struct Case {
    int64_t width, height;
    size_t count;
    std::vector<int64_t> xs;
    int64_t box_width;
  };
  // Box and gap stand 90 to 10, with no gap after the last box. Three boxes make 3 * 90 + 2 * 10 =
  // 290 parts: the step is 9144000 * 100 / 290 = 3153103 and the box 9144000 * 90 / 290 = 2837793,
  // both cut to whole units. Two boxes in 25000 would be about 11842 wide, and the whole row is
  // refused.
  const Case cases[] = {
      {9144000, 1000000, 3, {0, 3153103, 6306206}, 2837793},
      {9144000, 1000000, 1, {0}, 9144000},
      {25000, 1000000, 2, {}, 0},
      {9144000, 12699, 3, {}, 0},
      {9144000, 12700, 0, {}, 0},
  };
  for (const Case& c : cases) {
    // The frame's 5, 6 and 30 must not show up in the boxes, which are placed relative to the
    // frame and start at 0.
    const auto boxes = smartart_row_boxes(Transform{5, 6, c.width, c.height, 30}, c.count);
    ASSERT_EQ(boxes.size(), c.xs.size()) << c.width << " " << c.count;
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_EQ(boxes[i], (Transform{c.xs[i], 0, c.box_width, c.height, 0})) << c.width << " " << i;
    }
  }
}

TEST(SmartArtDrawing, DiagramAndNodeShapes) {
  const Transform frame{100, 200, 8128000, 5418667, 0};
  auto diagram = smartart_from_nodes("slide2-4", frame, "#4472C4", {"A", "B"});
  ASSERT_TRUE(diagram);
  EXPECT_EQ(diagram->id, "slide2-4");
  EXPECT_EQ(diagram->transform, frame);
  EXPECT_EQ(diagram->part, OpaqueKind::Smartart);
  ASSERT_EQ(diagram->shapes.size(), 2u);
  const ShapeElement& second = diagram->shapes[1];
  // Shape ids are the diagram's id plus the position counted from one.
  EXPECT_EQ(second.id, "slide2-4-2");
  EXPECT_EQ(second.text, "B");
  EXPECT_EQ(second.preset, "rect");
  EXPECT_EQ(second.fill, "#4472C4");
  EXPECT_EQ(second.align, ParagraphAlign::Center);
  EXPECT_EQ(second.anchor, TextAnchor::Middle);
  EXPECT_FALSE(second.line || second.lockAspect || second.groupId);
  // A frame too narrow for its row gives no diagram at all, not one without shapes.
  EXPECT_FALSE(smartart_from_nodes("x", Transform{0, 0, 25000, 100000, 0}, "#000000", {"A", "B"}));

  const auto shapes = smartart_default_shapes("d", frame, "#111111");
  ASSERT_EQ(shapes.size(), 5u);
  EXPECT_EQ(shapes[4].id, "d-5");
  EXPECT_EQ(shapes[4].text, "Text");
  // The step is cut to whole units before it is multiplied: 1658775 * 4 = 6635100, where
  // multiplying first would give 6635102.
  EXPECT_EQ(shapes[4].transform.x, 4 * (8128000 * 100 / 490));
  EXPECT_TRUE(smartart_default_shapes("d", Transform{0, 0, 30000, 100000, 0}, "#111111").empty());
  // Seven boxes but five texts: the shapes stop at the shorter list.
  EXPECT_EQ(smartart_node_shapes("d", smartart_row_boxes(frame, 7), {"1", "2", "3", "4", "5"}, "#1").size(), 5u);
}

TEST(CommentParams, TextAuthorAndTime) {
  struct Case {
    std::string params;
    std::optional<std::string> reason;
  };
  // Parameters are checked in the order text, author, created, and the first failure is the one
  // reported: the third case has a bad author too, yet names the text.
  const Case cases[] = {
      {R"({"text":" hi ","author":"Ann","created":"2024-05-01T09:30"})", std::nullopt},
      {R"({"text":"\u3000 \t\n","author":"Ann","created":"2024-05-01T09:30"})", "text must be a non-empty string"},
      {R"({"text":5,"author":null,"created":"2024-05-01T09:30"})", "text must be a non-empty string"},
      {R"({"text":"hi","author":" ","created":"2024-05-01T09:30"})", "author must be a non-empty string"},
      {R"({"text":"hi","author":"Ann"})", "created must be an ISO 8601 date and time"},
      {R"({"text":"hi","author":"Ann","created":20240501})", "created must be an ISO 8601 date and time"},
  };
  for (const Case& c : cases) {
    const json::Value p = parse_smartart(c.params);
    EXPECT_EQ(check_comment_params(p.get("text"), p.get("author"), p.get("created")), c.reason) << c.params;
  }
  struct Time {
    std::string_view text;
    bool ok;
  };
  // Only the shape is checked, not the ranges, so month 13 and hour 99 pass. A fraction needs
  // seconds before it and has one to nine digits, an offset needs its colon and minutes, and
  // nothing may follow.
  const Time times[] = {
      {"2024-05-01T09:30", true},        {"2024-05-01T09:30:15", true},
      {"2024-05-01T09:30:15.123456789Z", true}, {"2024-05-01T09:30+02:00", true},
      {"2024-05-01T09:30:15.5-05:30", true},    {"2024-13-45T99:99", true},
      {"2024-05-01", false},             {"2024-05-01 09:30", false},
      {"2024-05-01T09:30:15.", false},   {"2024-05-01T09:30:15.1234567890", false},
      {"2024-05-01T09:30.5", false},     {"2024-05-01T09:30z", false},
      {"2024-05-01T09:30:15+0530", false}, {"2024-05-01T09:30:1", false},
      {"2024-05-01T09:30Z ", false},     {"2024-05-01T09:30+01", false},
  };
  for (const Time& t : times) EXPECT_EQ(is_iso_date_time(t.text), t.ok) << t.text;
}

TEST(CommentParams, Position) {
  struct Case {
    std::string value;
    std::optional<SlidePoint> point;
    std::string reason;
  };
  // Whole is judged by value, not by spelling: 100.0 passes and 1.5 does not. A number beyond 64
  // bits is held at the largest integer instead of being refused, and unknown keys are passed
  // over.
  const Case cases[] = {
      {R"({"x":-914400,"y":0})", SlidePoint{-914400, 0}, ""},
      {R"({"x":100.0,"y":5,"z":"ignored"})", SlidePoint{100, 5}, ""},
      {R"({"x":1e300,"y":0})", SlidePoint{INT64_MAX, 0}, ""},
      {"null", std::nullopt, "position must be an object"},
      {"[1,2]", std::nullopt, "position must be an object"},
      {R"({"x":1})", std::nullopt, "position x and y must be whole EMU"},
      {R"({"x":"1","y":2})", std::nullopt, "position x and y must be whole EMU"},
      {R"({"x":1.5,"y":2})", std::nullopt, "position x and y must be whole EMU"},
  };
  for (const Case& c : cases) {
    const json::Value v = parse_smartart(c.value);
    auto read = parse_comment_position(&v);
    if (c.point) {
      ASSERT_TRUE(read.ok()) << c.value;
      EXPECT_EQ(read.value(), *c.point) << c.value;
    } else {
      ASSERT_FALSE(read.ok()) << c.value;
      EXPECT_EQ(read.error(), c.reason) << c.value;
    }
  }
  // A null pointer gets the same message as a JSON null.
  EXPECT_EQ(parse_comment_position(nullptr).error(), "position must be an object");
}

}  // namespace
}  // namespace slides::model
