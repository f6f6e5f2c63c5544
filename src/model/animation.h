// How a slide enters the show, what moves on it and what reviewers wrote on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/describe.h"
#include "model/element.h"

namespace slides::model {

// Nothing marks a transition as untouched except its values: default_transition returns a
// default-built one, and the memberwise == can tell a changed one from it. Altering an initialiser
// here therefore alters what counts as the default.
struct Transition {
  std::string kind = "none";
  std::optional<std::string> option;
  uint32_t duration = 2000;
  std::optional<std::string> sound;
  bool soundLoop = false;
  bool advanceOnClick = true;
  // Held apart from advanceOnClick, so a slide can have either, both or neither. A present 0 is
  // not the same as none.
  std::optional<uint32_t> advanceAfter;
  std::optional<uint32_t> spokes;
  bool operator==(const Transition&) const = default;
};
// Of the optional fields only spokes is marked omit_none; option, sound and advanceAfter have no
// such mark, so their none is not dropped from the record.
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
  // As end is included, the default 0 and 0 covers the first paragraph and is not an empty range;
  // 2 and 4 cover three paragraphs. Having no range at all is told by the none of
  // Animation::paragraphs.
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
  // The two shares have different bases, so equal numbers are equal lengths only on a square
  // slide: 0.1 and 0.1 on a slide of 1280 by 720 is 128 across and 72 down.
  double x = 0.0;
  double y = 0.0;
  bool operator==(const SlideShare&) const = default;
};
inline auto describe(Tag<SlideShare>) {
  return record<SlideShare>("SlideShare", field("x", &SlideShare::x), field("y", &SlideShare::y));
}

// The path of a motion effect, in shares of the slide size.
struct MotionPath {
  std::vector<PathCommand> commands;
  std::optional<std::string> editMode;
  std::optional<double> angle;
  std::optional<std::string> pointTypes;
  std::optional<SlideShare> center;
  // Plain numbers, not optionals: 0.0 stands for having no value here and in decelerate. The
  // omit_if(0.0) calls in describe repeat that number, so change them together with the
  // initialisers.
  double accelerate = 0.0;
  double decelerate = 0.0;
  bool operator==(const MotionPath&) const = default;
};
inline auto describe(Tag<MotionPath>) {
  using M = MotionPath;
  return record<M>("MotionPath", field("commands", &M::commands), field("editMode", &M::editMode).omit_none(),
                   field("angle", &M::angle).omit_none(), field("pointTypes", &M::pointTypes).omit_none(),
                   field("center", &M::center).omit_none(), field("accelerate", &M::accelerate).omit_if(0.0),
                   field("decelerate", &M::decelerate).omit_if(0.0));
}

// One entry of a slide's animation sequence.
struct Animation {
  std::string id;
  // A link by id only. Nothing in this struct follows the element, so code that removes an element
  // or changes its id has to update the entries that name it.
  std::string elementId;
  std::string effect;
  std::string trigger;
  uint32_t duration = 0;
  std::optional<std::string> direction;
  std::optional<ParagraphRange> paragraphs;
  std::optional<MotionPath> motion;
  std::optional<std::string> triggeredBy;
  bool operator==(const Animation&) const = default;
};
// The first five fields are written for every entry; the optional ones appear only when set. A
// duration of 0 is thus still written.
inline auto describe(Tag<Animation>) {
  using A = Animation;
  return record<A>("Animation", field("id", &A::id), field("elementId", &A::elementId),
                   field("effect", &A::effect), field("trigger", &A::trigger), field("duration", &A::duration),
                   field("direction", &A::direction).omit_none(), field("paragraphs", &A::paragraphs).omit_none(),
                   field("motion", &A::motion).omit_none(), field("triggeredBy", &A::triggeredBy).omit_none());
}

// A reply holds no replies, anchor or resolved flag of its own, so a thread is one level deep and
// its state belongs to the Comment that contains it.
struct CommentReply {
  std::string id;
  std::string author;
  // Kept as text, so == compares spelling: the same moment written in two ways makes two replies
  // unequal.
  std::string created;
  std::string text;
  bool operator==(const CommentReply&) const = default;
};
inline auto describe(Tag<CommentReply>) {
  return record<CommentReply>("CommentReply", field("id", &CommentReply::id),
                              field("author", &CommentReply::author), field("created", &CommentReply::created),
                              field("text", &CommentReply::text));
}

// A reviewer's comment, anchored to an element or to a point (EMU), not both.
struct Comment {
  std::string id;
  std::string author;
  std::string created;
  std::string text;
  // The struct itself accepts both anchors at once, so code that sets this one must reset
  // position, and the other way round.
  std::optional<std::string> elementId;
  std::optional<SlidePoint> position;
  bool resolved = false;
  std::vector<CommentReply> replies;
  bool operator==(const Comment&) const = default;
};
// An open comment is written without resolved, while replies is written even when the list is
// empty.
inline auto describe(Tag<Comment>) {
  using C = Comment;
  return record<C>("Comment", field("id", &C::id), field("author", &C::author), field("created", &C::created),
                   field("text", &C::text), field("elementId", &C::elementId).omit_none(),
                   field("position", &C::position).omit_none(), field("resolved", &C::resolved).omit_false(),
                   field("replies", &C::replies));
}

}  // namespace slides::model
