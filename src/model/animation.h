// How a slide enters the show, what moves on it and what reviewers wrote on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/describe.h"

namespace slides::model {

struct Transition {
  std::string kind = "none";
  std::optional<std::string> option;
  uint32_t duration = 2000;
  std::optional<std::string> sound;
  bool soundLoop = false;
  bool advanceOnClick = true;
  std::optional<uint32_t> advanceAfter;
  std::optional<uint32_t> spokes;
  bool operator==(const Transition&) const = default;
};
inline auto describe(Tag<Transition>) {
  return record<Transition>("Transition", field("kind", &Transition::kind), field("option", &Transition::option),
                            field("duration", &Transition::duration), field("sound", &Transition::sound),
                            field("soundLoop", &Transition::soundLoop),
                            field("advanceOnClick", &Transition::advanceOnClick),
                            field("advanceAfter", &Transition::advanceAfter),
                            field("spokes", &Transition::spokes).omit_none());
}

// The transition every slide has until one is set: kind "none", 2000 ms,
// advance on click.
inline Transition default_transition() { return Transition{}; }

// 0-based first and last animated paragraph, both included.
struct ParagraphRange {
  uint32_t start = 0;
  uint32_t end = 0;
  bool operator==(const ParagraphRange&) const = default;
};
inline auto describe(Tag<ParagraphRange>) {
  return record<ParagraphRange>("ParagraphRange", field("start", &ParagraphRange::start),
                                field("end", &ParagraphRange::end));
}

// A point as shares of the slide width and height.
struct SlideShare {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const SlideShare&) const = default;
};
inline auto describe(Tag<SlideShare>) {
  return record<SlideShare>("SlideShare", field("x", &SlideShare::x), field("y", &SlideShare::y));
}

struct CommentReply {
  std::string id;
  std::string author;
  std::string created;
  std::string text;
  bool operator==(const CommentReply&) const = default;
};
inline auto describe(Tag<CommentReply>) {
  return record<CommentReply>("CommentReply", field("id", &CommentReply::id),
                              field("author", &CommentReply::author), field("created", &CommentReply::created),
                              field("text", &CommentReply::text));
}

}  // namespace slides::model
