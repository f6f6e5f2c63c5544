/*
 * Turns a model animation into PresentationML timing markup. classify_animation_effect matches the
 * effect name to a media command, a motion path or a preset, and a preset comes with its
 * behaviours in a compact notation and the duration that notation was written for.
 * expand_behaviours splits the notation into elements, and an Expander writes each as XML with its
 * times rescaled to the animation's duration. write_motion_path builds the animMotion element from
 * the path commands instead. Both writers number their cTn nodes from the caller's counter and
 * advance it, so calls that share one counter must run in document order for the ids to ascend.
 */
#include "pptx/write/timing_behaviours.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/fatal.h"
#include "base/text.h"
#include "model/effect_vocabulary.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/write/text_pieces.h"

namespace slides::pptx {

namespace {

using EffectKind = EffectClassification::Kind;

std::string_view trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The whole text must be decimal digits that fit 32 bits. An empty text, a sign, a stray space or
// a larger number ends in fatal rather than a partial value.
uint32_t parse_number(std::string_view text) {
  uint32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) fatal("число метки");
  return value;
}

// The behaviours notation split at "; " outside parentheses and quotes.
std::vector<std::string_view> split_elements(std::string_view text) {
  // Quotes are tracked because a filter or value may hold a semicolon or parenthesis, and depth
  // because keyframes inside tav(...) are themselves separated by " ; ".
  std::vector<std::string_view> out;
  int depth = 0;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (depth == 0 && c == ';' && i + 1 < text.size() && text[i + 1] == ' ') {
      out.push_back(text.substr(start, i - start));
      start = i + 2;
    }
  }
  // The last element has no separator after it, so it is pushed here. An empty text therefore
  // gives one empty element, which Expander::element rejects.
  out.push_back(text.substr(start));
  return out;
}

// The position after the parenthesis that closes the one at `open`.
size_t closing_paren(std::string_view text, size_t open) {
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return i + 1;
  }
  fatal("метка закрыта");
}

// Writes the elements of one behaviours text into a single buffer. Call element() for each in
// order, then take() once at the end, since it moves the buffer out.
class Expander {
 public:
  Expander(int32_t& counter, uint32_t spid, uint32_t duration, uint32_t markup_duration)
      : counter_(counter), spid_(std::to_string(spid)), duration_(duration), markup_duration_(markup_duration) {}

  // Apart from show and hide, an element reads: name, optional own attributes, [timing], optional
  // repl or sum, optional attribute name, then content pieces. For example, lin [dur 0+500] ppt_x
  // tav(...) becomes a p:anim on ppt_x with a tavLst.
  void element(std::string_view text) {
    if (text == "show") return visibility(0, "visible");
    if (text::starts_with(text, "hide at ")) return visibility(parse_number(text.substr(8)), "hidden");
    const size_t open = text.find(" [");
    const size_t close = open == std::string_view::npos ? open : text.find(']', open);
    if (close == std::string_view::npos) fatal("метка закрыта");
    const std::string_view head = text.substr(0, open);
    const std::string_view brackets = text.substr(open + 2, close - open - 2);
    std::string_view tail = trim(text.substr(close + 1));

    const size_t space = head.find(' ');
    const std::string_view name = head.substr(0, space);
    const std::string_view own = space == std::string_view::npos ? std::string_view() : head.substr(space + 1);
    std::string element(name);
    std::string attributes;
    // lin, in and out are shorthands, and any other name is used as the element name itself. The
    // own text is copied verbatim, so for in and out it must bring its own quotes: in "fade" gives
    // transition="in" filter="fade".
    if (name == "lin") {
      element = "anim";
      attributes = " calcmode=\"lin\" valueType=\"num\"";
      if (!own.empty()) pieces::append(attributes, " ", own);
    } else if (name == "in" || name == "out") {
      element = "animEffect";
      pieces::append(attributes, " transition=\"", name, "\" filter=", own);
    } else if (!own.empty()) {
      pieces::append(attributes, " ", own);
    }

    std::string additive;
    for (std::string_view mode : {"repl", "sum"}) {
      // The mode must be the whole tail or be followed by a space, so an attribute name that
      // merely begins with the same letters is not taken for it.
      if (tail == mode || text::starts_with(tail, std::string(mode) + " ")) {
        pieces::append(additive, " additive=\"", mode, "\"");
        tail = trim(tail.substr(mode.size()));
      }
    }
    std::string attribute_list;
    // A leading word that does not open a content piece is the animated attribute's name. It is
    // held back in attribute_list because the schema wants attrNameLst after cTn and tgtEl.
    if (!tail.empty() && !starts_content(tail)) {
      const size_t end = tail.find(' ');
      pieces::append(attribute_list, "<p:attrNameLst><p:attrName>", tail.substr(0, end),
                   "</p:attrName></p:attrNameLst>");
      tail = end == std::string_view::npos ? std::string_view() : trim(tail.substr(end));
    }

    // Inside cBhvr come the time node, the target and the attribute names, in that order. The
    // content pieces follow as siblings of cBhvr, and each call to content() consumes text or ends
    // in fatal, so the loop over the tail finishes.
    pieces::append(out_, "<p:", element, attributes, "><p:cBhvr", additive, ">");
    time_node(brackets);
    pieces::append(out_, "<p:tgtEl><p:spTgt spid=\"", spid_, "\"></p:spTgt></p:tgtEl>", attribute_list, "</p:cBhvr>");
    while (!tail.empty()) tail = trim(content(tail));
    pieces::append(out_, "</p:", element, ">");
  }

  std::string take() { return std::move(out_); }

 private:
  // Maps a time of the notation to the animation's duration, rounding halves up: 1 in a markup of
  // 1000 played over 500 gives (500 + 500) / 1000 = 1, not 0. A markup duration of 0 means there
  // is nothing to scale against, so the time stays as it is and no division by zero occurs.
  uint64_t scale(uint64_t at) const {
    if (markup_duration_ == 0) return at;
    return (at * duration_ + markup_duration_ / 2) / markup_duration_;
  }

  std::string next_id() { return std::to_string(counter_++); }

  // A visibility switch is instant: 1 ms, whatever the animation's duration.
  void visibility(uint32_t at, std::string_view value) {
    pieces::append(out_, "<p:set><p:cBhvr><p:cTn id=\"", next_id(), "\" dur=\"1\" fill=\"hold\"><p:stCondLst><p:cond delay=\"",
                   std::to_string(scale(at)), "\"/></p:stCondLst></p:cTn><p:tgtEl><p:spTgt spid=\"", spid_,
                   "\"></p:spTgt></p:tgtEl><p:attrNameLst><p:attrName>style.visibility</p:attrName></p:attrNameLst>"
                   "</p:cBhvr><p:to><p:strVal val=\"",
                   value, "\"/></p:to></p:set>");
  }

  void time_node(std::string_view brackets) {
    // The bracket parts may come in any order. They are gathered separately and written at the
    // end, as attributes first and the start condition as a child.
    std::string dur, fill, auto_reverse, conditions;
    for (std::string_view part : pieces::split(brackets, ", ")) {
      if (part == "hold") {
        fill = " fill=\"hold\"";
      } else if (part == "autoRev") {
        auto_reverse = " autoRev=\"1\"";
      } else if (text::starts_with(part, "at ")) {
        pieces::append(conditions, "<p:stCondLst><p:cond delay=\"", std::to_string(scale(parse_number(part.substr(3)))),
                     "\"/></p:stCondLst>");
      } else if (part == "dur 1" || part == "dur indefinite") {
        pieces::append(dur, " dur=\"", part.substr(4), "\"");
      } else if (text::starts_with(part, "dur ")) {
        // "dur a+b" is a length b starting at a. Both ends are scaled and then subtracted, so
        // neighbouring pieces still meet. With a markup of 1000 played over 333, 0+500 and 500+500
        // give 167 and 166, which add up to 333, while scaling each length alone would give 167
        // twice. A length that rounds to nothing becomes 1.
        const size_t plus = part.find('+');
        if (plus == std::string_view::npos) fatal("число метки");
        const uint64_t a = parse_number(part.substr(4, plus - 4));
        const uint64_t b = parse_number(part.substr(plus + 1));
        const uint64_t from = scale(a);
        const uint64_t to = scale(a + b);
        pieces::append(dur, " dur=\"", std::to_string(to > from && to - from >= 1 ? to - from : 1), "\"");
      } else {
        fatal("неизвестная метка");
      }
    }
    pieces::append(out_, "<p:cTn id=\"", next_id(), "\"", dur, fill, auto_reverse, ">", conditions, "</p:cTn>");
  }

  // Tells a content piece from an attribute name. The space or parenthesis after each word
  // matters: without it a name that starts with "to" or "by" would be read as content.
  static bool starts_content(std::string_view text) {
    for (std::string_view start : {"tav(", "to(", "from(", "by(", "to ", "by ", "from "}) {
      if (text::starts_with(text, start)) return true;
    }
    return false;
  }

  // Writes the content piece at the start of the text; the rest of the text.
  std::string_view content(std::string_view text) {
    // closing_paren returns the position past the bracket, so the inner text starts at 4 and is
    // end - 5 long: for tav(ab), end is 7 and the length 2.
    if (text::starts_with(text, "tav(")) {
      const size_t end = closing_paren(text, 3);
      tav_list(text.substr(4, end - 5));
      return text.substr(end);
    }
    for (std::string_view name : {"to", "from", "by"}) {
      // After the name comes a point in parentheses, a quoted string, srgb or hsl. A value in none
      // of these forms leaves the loop and ends in fatal.
      if (!text::starts_with(text, name)) continue;
      std::string_view rest = text.substr(name.size());
      if (text::starts_with(rest, "(")) {
        const size_t end = closing_paren(rest, 0);
        point(name, rest.substr(1, end - 2));
        return rest.substr(end);
      }
      rest = trim(rest);
      if (text::starts_with(rest, "\"")) {
        // The string runs to the next quote, so it cannot contain one. It is escaped here because
        // the notation holds it as plain text.
        const size_t end = rest.find('"', 1);
        if (end == std::string_view::npos) fatal("метка закрыта");
        pieces::append(out_, "<p:", name, "><p:strVal val=\"", opc::escape_xml(rest.substr(1, end - 1)), "\"/></p:", name,
                     ">");
        return rest.substr(end + 1);
      }
      if (text::starts_with(rest, "srgb ")) {
        // The colour is exactly six characters after the five of "srgb ", hence the 11 skipped
        // below. It must be written without a "#".
        const std::string_view value = rest.substr(5, 6);
        pieces::append(out_, "<p:", name, "><a:srgbClr val=\"", value, "\"/></p:", name, ">");
        return rest.substr(11);
      }
      if (text::starts_with(rest, "hsl(")) {
        const size_t end = closing_paren(rest, 3);
        const std::vector<std::string_view> parts = pieces::split(rest.substr(4, end - 5), ",");
        if (parts.size() != 3) fatal("неизвестная метка");
        pieces::append(out_, "<p:", name, "><p:hsl h=\"", parts[0], "\" s=\"", parts[1], "\" l=\"", parts[2], "\"/></p:",
                     name, ">");
        return rest.substr(end);
      }
    }
    fatal("неизвестная метка");
  }

  // "x=X y=Y" as the attributes of an empty element.
  void point(std::string_view name, std::string_view inner) {
    // For example, by(x=150000 y=50) is written as <p:by x="150000" y="50"/>. Names and values are
    // copied without escaping or scaling.
    pieces::append(out_, "<p:", name);
    for (std::string_view pair : pieces::split(inner, " ")) {
      const size_t equals = pair.find('=');
      if (equals == std::string_view::npos) fatal("неизвестная метка");
      pieces::append(out_, " ", pair.substr(0, equals), "=\"", pair.substr(equals + 1), "\"");
    }
    out_ += "/>";
  }

  void tav_list(std::string_view items) {
    // The items may be a key that model::keyframe_list knows, in which case the list it returns is
    // expanded instead. An empty result means the items are the keyframes themselves.
    if (std::string_view named = model::keyframe_list(items); !named.empty()) items = named;
    out_ += "<p:tavLst>";
    for (std::string_view item : pieces::split(items, " ; ")) {
      std::string attributes;
      size_t digits = 0;
      while (digits < item.size() && item[digits] >= '0' && item[digits] <= '9') ++digits;
      // Leading digits are a time only when a colon follows: 0:#ppt_x gives tm="0" and the value
      // #ppt_x, while a bare 100 stays a value. tm is relative to the behaviour's duration, so it
      // is not passed through scale().
      if (digits > 0 && digits < item.size() && item[digits] == ':') {
        pieces::append(attributes, " tm=\"", item.substr(0, digits), "\"");
        item.remove_prefix(digits + 1);
      }
      // An optional formula sits between the time and the value, so this test must come after the
      // time is removed: 50000:{fmla $*2}1 gives tm="50000", fmla="$*2" and the value 1.
      if (text::starts_with(item, "{fmla ")) {
        const size_t end = item.find('}');
        if (end == std::string_view::npos) fatal("метка закрыта");
        pieces::append(attributes, " fmla=\"", opc::escape_xml(item.substr(6, end - 6)), "\"");
        item.remove_prefix(end + 1);
      }
      pieces::append(out_, "<p:tav", attributes, "><p:val><p:strVal val=\"", opc::escape_xml(item),
                   "\"/></p:val></p:tav>");
    }
    out_ += "</p:tavLst>";
  }

  // The caller's counter, held by reference so that ids go on from one expansion to the next. It
  // must outlive the expander.
  int32_t& counter_;
  std::string spid_;
  // The animation's duration, and below it the duration the notation's times refer to. Both are 64
  // bits wide so that the product in scale() does not wrap at 32 bits.
  uint64_t duration_;
  uint64_t markup_duration_;
  std::string out_;
};

// Multiplies into the integer units of the markup and rounds to the nearest: an angle of 90 with
// factor 60000 gives 5400000, a fraction of 0.5 with factor 100000 gives 50000.
std::string scaled_text(double value, double factor) {
  return markup::i64_to_string(markup::nearest(value * factor));
}

// The preset id is the name's index in model::path_presets(), so reordering that list changes the
// ids written. The id is left untouched when the name is not found.
bool is_path_preset(std::string_view name, uint32_t& id) {
  const auto presets = model::path_presets();
  for (size_t i = 0; i < presets.size(); ++i) {
    if (presets[i] == name) {
      id = static_cast<uint32_t>(i);
      return true;
    }
  }
  return false;
}

}  // namespace

// The first match wins: media command, then path preset, then the general presets. Each early
// return without a match leaves kind at its default, so callers must test kind before they use the
// other fields.
EffectClassification classify_animation_effect(const model::Animation& animation) {
  EffectClassification out;
  if (const model::MediaCommand* command = model::media_command_by_name(animation.effect)) {
    out.kind = EffectKind::MediaCommand;
    out.preset_class = "mediacall";
    out.preset_id = command->preset_id;
    out.command = command->command;
    return out;
  }
  uint32_t path_id = 0;
  if (is_path_preset(animation.effect, path_id)) {
    // A path name needs a motion and, as tested below, any other non-media name must not have one.
    // Either mismatch counts as unclassified.
    if (!animation.motion) return out;
    out.kind = EffectKind::Path;
    out.preset_class = "path";
    out.preset_id = path_id;
    return out;
  }
  if (animation.motion) return out;
  const model::EffectPreset* preset = model::find_effect_preset(animation.effect);
  if (preset == nullptr) return out;
  out.preset_class = preset->preset_class;
  out.preset_id = preset->preset_id;
  // Without a direction the preset's own subtype, duration and behaviours apply. With one, all
  // three come from the variant together, because the behaviours' times only make sense with their
  // own markup duration.
  if (!animation.direction) {
    out.kind = EffectKind::Preset;
    out.preset_subtype = preset->preset_subtype;
    out.markup_duration = preset->markup_duration;
    out.behaviours = preset->behaviours;
    return out;
  }
  const model::EffectDirection* variant = model::find_effect_direction(animation.effect, *animation.direction);
  // An unknown direction returns with the class and id already filled in but kind still at its
  // default.
  if (variant == nullptr) return out;
  out.kind = EffectKind::Preset;
  out.preset_subtype = variant->preset_subtype;
  out.markup_duration = variant->markup_duration;
  out.behaviours = variant->behaviours;
  return out;
}

std::string expand_behaviours(std::string_view behaviours, int32_t& counter, uint32_t spid, uint32_t duration,
                              uint32_t markup_duration) {
  Expander expander(counter, spid, duration, markup_duration);
  for (std::string_view element : split_elements(behaviours)) expander.element(element);
  return expander.take();
}

std::string format_path_number(double value) {
  // Negative zero also equals 0.0, so it is written as "0" and not "-0".
  if (value == 0.0 || std::isnan(value)) return "0";
  char buffer[400];
  // Fixed notation keeps exponents out of the path: 1e-7 becomes 0.0000001. The digits are the
  // shortest that read back as the same double, and 400 characters hold even the largest and
  // smallest finite values.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc()) return "0";
  return std::string(buffer, end);
}

std::string format_path_commands(const std::vector<model::PathCommand>& commands) {
  std::string out;
  // Each number brings its own leading space, and commands after the first get one too, so a move
  // to 0,0 and a line to 0.25,-0.5 give "M 0 0 L 0.25 -0.5".
  auto number = [&](double v) { pieces::append(out, " ", format_path_number(v)); };
  for (const model::PathCommand& command : commands) {
    if (!out.empty()) out += ' ';
    if (const auto* move = std::get_if<model::PathMove>(&command)) {
      out += 'M';
      number(move->x);
      number(move->y);
    } else if (const auto* line = std::get_if<model::PathLine>(&command)) {
      out += 'L';
      number(line->x);
      number(line->y);
    } else if (const auto* curve = std::get_if<model::PathCurve>(&command)) {
      out += 'C';
      for (double v : {curve->x1, curve->y1, curve->x2, curve->y2, curve->x, curve->y}) number(v);
    } else {
      // Whatever is not a move, line or curve is written as a close, so a new kind of PathCommand
      // needs its own branch above.
      out += 'Z';
    }
  }
  return out;
}

MotionMarkup write_motion_path(const model::Animation& animation, int32_t& counter, uint32_t spid) {
  // Stands in when the animation has no motion, which then yields an empty path. It is static so
  // that the reference below stays valid.
  static const model::MotionPath kNone;
  const model::MotionPath& motion = animation.motion ? *animation.motion : kNone;
  MotionMarkup out;
  std::string attributes = "origin=\"layout\" path=\"" + format_path_commands(motion.commands) + "\"";
  if (motion.editMode) pieces::append(attributes, " pathEditMode=\"", opc::escape_xml(*motion.editMode), "\"");
  if (motion.angle) pieces::append(attributes, " rAng=\"", scaled_text(*motion.angle, 60000.0), "\"");
  if (motion.pointTypes) pieces::append(attributes, " ptsTypes=\"", opc::escape_xml(*motion.pointTypes), "\"");
  std::string centre;
  if (motion.center) {
    pieces::append(centre, "<p:rCtr x=\"", scaled_text(motion.center->x, 100000.0), "\" y=\"",
                 scaled_text(motion.center->y, 100000.0), "\"/>");
  }
  // Takes one id from the counter. The duration is the animation's own, unscaled, since a path has
  // no markup duration to convert from.
  pieces::append(out.element, "<p:animMotion ", attributes, "><p:cBhvr><p:cTn id=\"", std::to_string(counter++),
               "\" dur=\"", std::to_string(animation.duration), "\" fill=\"hold\"/><p:tgtEl><p:spTgt spid=\"",
               std::to_string(spid),
               "\"></p:spTgt></p:tgtEl><p:attrNameLst><p:attrName>ppt_x</p:attrName><p:attrName>ppt_y</p:attrName>"
               "</p:attrNameLst></p:cBhvr>",
               centre, "</p:animMotion>");
  // Acceleration and deceleration are returned apart from the element, for the caller to place on
  // a time node. Zero is left out, and 0.3 gives accel="30000".
  if (motion.accelerate != 0.0) pieces::append(out.timing_attributes, " accel=\"", scaled_text(motion.accelerate, 100000.0), "\"");
  if (motion.decelerate != 0.0) pieces::append(out.timing_attributes, " decel=\"", scaled_text(motion.decelerate, 100000.0), "\"");
  return out;
}

}  // namespace slides::pptx
