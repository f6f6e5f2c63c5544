/*
 * Turns the path text of a motion effect into absolute drawing commands and gathers the settings
 * around it. The text is first cut whole into numbers and letters; the tokens are then walked
 * while a current point and a subpath start are tracked, so that relative commands can be
 * resolved. A failure in either stage rejects the whole path, and the effect then has no reading
 * at all.
 */
#include "pptx/read/motion.h"

#include <charconv>
#include <cstdlib>

#include "model/effect_vocabulary.h"
#include "opc/xml_lookup.h"

namespace slides::pptx {

namespace {

struct Token {
  bool number = false;
  double value = 0.0;
  char letter = 0;
};

// Decodes one UTF-8 character at `at` (the text is valid UTF-8, as the XML
// reader gave it); advances `at`.
char32_t next_char(std::string_view text, size_t& at) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char b = byte(at);
  if (b < 0x80) {
    ++at;
    return b;
  }
  // The lead byte gives the length, and the mask keeps its payload bits: 0x1F, 0x0F or 0x07 for
  // two, three or four bytes. The bytes C2 A0 give 2, then 2 << 6 | 0x20 = 0xA0, a no-break space.
  size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
  char32_t c = b & (0x3F >> (len - 1));
  for (size_t i = 1; i < len && at + i < text.size(); ++i) c = (c << 6) | (byte(at + i) & 0x3F);
  at += len;
  return c;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::optional<double> to_double(std::string_view text) {
  std::string_view body = text;
  if (!body.empty() && body.front() == '+') body.remove_prefix(1);
  double value = 0.0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  // The tokenizer gathers digits and dots freely, so "1.2.3" arrives here as one number; parsing
  // stops at the second dot and the text is refused.
  if (end != body.data() + body.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Beyond the range of a double: the nearest double is an infinity or zero.
    std::string copy(body);
    return std::strtod(copy.c_str(), nullptr);
  }
  if (ec != std::errc()) return std::nullopt;
  return value;
}

std::optional<std::vector<Token>> tokenize(std::string_view text) {
  std::vector<Token> tokens;
  size_t at = 0;
  while (at < text.size()) {
    char c = text[at];
    bool sign = (c == '+' || c == '-') && at + 1 < text.size() && (is_digit(text[at + 1]) || text[at + 1] == '.');
    if (is_digit(c) || c == '.' || sign) {
      size_t start = at;
      if (sign) ++at;
      while (at < text.size() && (is_digit(text[at]) || text[at] == '.')) ++at;
      if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t exp = at + 1;
        if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) ++exp;
        // An exponent is taken only when a digit follows, since E is also the end command: "0.25E"
        // gives 0.25 and the letter E, while "2e3" gives 2000.
        if (exp < text.size() && is_digit(text[exp])) {
          while (exp < text.size() && is_digit(text[exp])) ++exp;
          at = exp;
        }
      }
      std::optional<double> value = to_double(text.substr(start, at - start));
      if (!value) return std::nullopt;
      tokens.push_back(Token{true, *value, 0});
      continue;
    }
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      tokens.push_back(Token{false, 0.0, c});
      ++at;
      continue;
    }
    if (c == ',') {
      ++at;
      continue;
    }
    if (!is_white_space(next_char(text, at))) return std::nullopt;
  }
  return tokens;
}

std::optional<double> scaled_attribute(opc::XmlNode node, std::string_view name, double scale) {
  std::optional<int64_t> v = opc::i64_attribute(node, name);
  if (!v) return std::nullopt;
  return static_cast<double>(*v) / scale;
}

}  // namespace


std::optional<std::vector<model::PathCommand>> parse_motion_path(std::string_view text) {
  std::optional<std::vector<Token>> tokens = tokenize(text);
  if (!tokens) return std::nullopt;
  std::vector<model::PathCommand> out;
  double cx = 0.0, cy = 0.0, sx = 0.0, sy = 0.0;
  char previous = 0;
  size_t at = 0;
  while (at < tokens->size()) {
    char command = 0;
    // A number where a command could stand repeats the previous command, except that a repeated
    // move becomes a line: "M 0 0 1 1" moves to (0, 0) and draws a line to (1, 1). After a close,
    // or at the very start, nothing can be repeated and the path is refused.
    if ((*tokens)[at].number) {
      switch (previous) {
        case 'M': command = 'L'; break;
        case 'm': command = 'l'; break;
        case 'C': case 'L': case 'c': case 'l': command = previous; break;
        default: return std::nullopt;
      }
    } else {
      command = (*tokens)[at].letter;
      ++at;
    }
    if (out.empty() && command != 'M' && command != 'm') return std::nullopt;
    char upper = command >= 'a' ? static_cast<char>(command - 'a' + 'A') : command;
    size_t count = 0;
    switch (upper) {
      case 'M': case 'L': count = 2; break;
      case 'C': count = 6; break;
      case 'Z': count = 0; break;
      // Commands after the end letter are ignored, but the whole text is tokenized by now, so an
      // unreadable character there still refuses the path.
      case 'E': return out.empty() ? std::nullopt : std::optional(std::move(out));
      default: return std::nullopt;
    }
    previous = command;
    double v[6] = {};
    for (size_t i = 0; i < count; ++i) {
      if (at >= tokens->size() || !(*tokens)[at].number) return std::nullopt;
      v[i] = (*tokens)[at++].value;
    }
    // Each pair is offset from the point where the command began, so the three points of a
    // relative curve share one base. After "M 0.1 0.2", "l 0.3 0" ends at (0.4, 0.2).
    if (command != upper) {
      for (size_t i = 0; i < count; i += 2) {
        v[i] += cx;
        v[i + 1] += cy;
      }
    }
    switch (upper) {
      case 'M':
        out.push_back(model::PathMove{v[0], v[1]});
        cx = sx = v[0];
        cy = sy = v[1];
        break;
      case 'L':
        out.push_back(model::PathLine{v[0], v[1]});
        cx = v[0];
        cy = v[1];
        break;
      case 'C':
        out.push_back(model::PathCurve{v[0], v[1], v[2], v[3], v[4], v[5]});
        cx = v[4];
        cy = v[5];
        break;
      default:
        // Closing returns the current point to the subpath's start, from which a following
        // relative command counts.
        out.push_back(model::PathClose{});
        cx = sx;
        cy = sy;
        break;
    }
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<MotionReading> read_motion_path(opc::XmlNode effect, uint32_t preset_id) {
  opc::XmlNode motion;
  if (effect.has_name(opc::ns::kPresentationML, "animMotion")) motion = effect;
  for (opc::XmlNode node : effect.descendants()) {
    if (motion) break;
    if (node.has_name(opc::ns::kPresentationML, "animMotion")) motion = node;
  }
  if (!motion) return std::nullopt;
  std::optional<std::string_view> path = motion.attribute("path");
  if (!path) return std::nullopt;
  std::optional<std::vector<model::PathCommand>> commands = parse_motion_path(*path);
  if (!commands) return std::nullopt;

  MotionReading out;
  const std::span<const std::string_view> presets = model::path_presets();
  // The preset id is an index into the table; one past its end still gives a reading, under a
  // generic name.
  if (preset_id < presets.size()) {
    out.effect = std::string(presets[preset_id]);
  } else {
    out.effect = "path-custom";
    out.preset_unknown = true;
  }
  std::optional<std::string_view> origin = motion.attribute("origin");
  out.origin_not_layout = origin && *origin != "layout";

  out.motion.commands = std::move(*commands);
  if (auto mode = motion.attribute("pathEditMode")) out.motion.editMode = std::string(*mode);
  // Angles are written in 60000ths of a degree: 5400000 gives 90. Without the attribute the angle
  // stays unset.
  out.motion.angle = scaled_attribute(motion, "rAng", 60000.0);
  if (auto types = motion.attribute("ptsTypes")) out.motion.pointTypes = std::string(*types);
  if (opc::XmlNode center = opc::find_child(motion, opc::ns::kPresentationML, "rCtr")) {
    out.motion.center = model::SlideShare{scaled_attribute(center, "x", 100000.0).value_or(0.0),
                                          scaled_attribute(center, "y", 100000.0).value_or(0.0)};
  }
  // Both are read from the effect node, not from a p:animMotion found below it; 50000 gives 0.5.
  out.motion.accelerate = scaled_attribute(effect, "accel", 100000.0).value_or(0.0);
  out.motion.decelerate = scaled_attribute(effect, "decel", 100000.0).value_or(0.0);
  return out;
}

}  // namespace slides::pptx
