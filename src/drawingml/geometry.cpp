/*
 * Evaluates the guide formulas of a shape geometry for a given box and turns its paths into path
 * text whose coordinates are percentages of the path's extent, and its text rectangle into
 * percentages of the box. A guide table is filled first with the built-in names, then the
 * adjustments, then the guides, and path operands are looked up in it afterwards. That order
 * matters because a formula sees only what was set before it. Each path gets its own table, since
 * it may declare its own extent. Unknown words, missing operands and divisions by zero in formulas
 * give 0 and do not stop the evaluation.
 */
#include "drawingml/geometry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "base/text.h"
#include "base/utf8.h"

namespace slides::drawingml {

namespace {

constexpr double kPi = 3.141592653589793;

// Angles of guides are in 60000ths of a degree.
double radians(double v) { return (v / 60000.0) * kPi / 180.0; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The words of a formula: split at runs of Unicode white space. A formula that is
// not valid UTF-8 is split at ASCII white space only.
std::array<std::string_view, 4> split_words(std::string_view text, size_t& count) {
  std::array<std::string_view, 4> words;
  count = 0;
  // Decoding needs valid UTF-8, so the whole text is checked once before the loop.
  const bool unicode = utf8::is_valid(text);
  size_t pos = 0;
  size_t word_start = std::string_view::npos;
  // Stops after an operator and three operands; further words are ignored.
  while (pos < text.size() && count < words.size()) {
    const size_t at = pos;
    bool space;
    if (unicode) {
      space = text::is_white_space(utf8::decode_at(text, pos));
    } else {
      const char c = text[pos++];
      space = c == ' ' || (c >= '\t' && c <= '\r');
    }
    if (space) {
      if (word_start != std::string_view::npos) {
        words[count++] = text.substr(word_start, at - word_start);
        word_start = std::string_view::npos;
      }
    } else if (word_start == std::string_view::npos) {
      word_start = at;
    }
  }
  // A word that runs to the end of the text has no space after it to close it, so it is added
  // here.
  if (word_start != std::string_view::npos && count < words.size()) {
    words[count++] = text.substr(word_start, pos - word_start);
  }
  return words;
}

// Saturating conversion of a whole double; NaN gives 0.
int64_t saturate_to_int64(double v) {
  if (std::isnan(v)) return 0;
  // The limit is 2^63, because the largest int64 has no exact double. The lower limit, -2^63, is
  // exact and may be converted, hence the strict comparison below.
  if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (v < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

// Whether a number whose conversion fell outside the range of a double was too
// large (rather than too small): the decimal position of its first significant
// digit plus its exponent. `mantissa` holds digits and at most one '.', with at
// least one non-zero digit.
bool beyond_largest(std::string_view mantissa, std::string_view exponent) {
  const size_t point = std::min(mantissa.find('.'), mantissa.size());
  const size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return false;
  // For 12.5 the position is 2, so with exponent 400 the sum is 402 and the number is too large.
  // For 0.001 it is -2, so with exponent -400 the sum is -402 and the number is too small.
  int64_t position =
      first < point ? static_cast<int64_t>(point - first) : -static_cast<int64_t>(first - point - 1);
  int64_t exp = 0;
  bool negative = false;
  size_t i = 0;
  if (i < exponent.size() && (exponent[i] == '+' || exponent[i] == '-')) negative = exponent[i++] == '-';
  for (; i < exponent.size(); ++i) {
    // The cap keeps a very long exponent from overflowing while leaving the sign of the sum to the
    // exponent.
    exp = std::min<int64_t>(exp * 10 + (exponent[i] - '0'), int64_t{1} << 40);
  }
  return position + (negative ? -exp : exp) > 0;
}

// The current point of a path and the text it is building.
struct PathWriter {
  std::string d;
  double sx = 0;
  double sy = 0;
  double x = 0;
  double y = 0;

  // Points arrive in path units and are scaled only when written. With a path width of 200, sx is
  // 0.5 and an x of 50 is written as 25.
  void command(char letter, std::span<const std::array<double, 2>> points) {
    if (!d.empty()) d.push_back(' ');
    d.push_back(letter);
    for (size_t i = 0; i < points.size(); ++i) {
      if (i > 0) d.push_back(' ');
      d += coordinate_text(points[i][0] * sx);
      d.push_back(' ');
      d += coordinate_text(points[i][1] * sy);
    }
  }

  // An elliptic arc from the current point as cubic segments of at most a
  // quarter turn each.
  void arc(double wr, double hr, double start, double sweep) {
    const double a1 = radians(start);
    const double a2 = radians(start + sweep);
    // The given angle is the direction seen from the centre, while the curve formulas need the
    // ellipse's parameter. With radii 200 and 100, a direction of 45 degrees becomes about 63.4;
    // for a circle the two are equal.
    const double t1 = std::atan2(std::sin(a1) * wr, std::cos(a1) * hr);
    // atan2 gives an angle within a single turn, so whole turns of the sweep are counted here and
    // added back. The clamp bounds the output for a huge sweep.
    const double turns = std::clamp(std::trunc(radians(sweep) / (2 * kPi)),
                                    -static_cast<double>(kMaxArcTurns), static_cast<double>(kMaxArcTurns));
    double t2 = std::atan2(std::sin(a2) * wr, std::cos(a2) * hr) + 2 * kPi * turns;
    // Makes the end lie on the side the sweep points to. On a circle, a start of 90 degrees with a
    // sweep of 180 gives an end of -90, which becomes 270.
    if (sweep > 0 && t1 > t2) {
      t2 += 2 * kPi;
    } else if (sweep < 0 && t1 < t2) {
      t2 -= 2 * kPi;
    }
    // The current point lies on the ellipse at t1, so the centre follows from it. This is why x
    // and y must be up to date before an arc.
    const double cx = x - std::cos(t1) * wr;
    const double cy = y - std::sin(t1) * hr;
    // NaN angles give one segment; the clamp on whole turns bounds the rest.
    double segments = std::ceil(std::abs(t2 - t1) / (kPi / 2));
    // The negated test also catches NaN, which would fail every comparison and must not reach the
    // conversion to int.
    if (!(segments >= 1)) segments = 1;
    segments = std::min(segments, 4.0 * (kMaxArcTurns + 3));
    const int n = static_cast<int>(segments);
    const double step = (t2 - t1) / n;
    // Handle length of a cubic that approximates an arc, relative to the radius: about 0.5523 for
    // a quarter turn. It takes the sign of the step, so a negative sweep needs no separate case.
    const double k = std::tan(step * 0.25) * 4 / 3;
    double a = t1;
    for (int i = 0; i < n; ++i) {
      const double b = a + step;
      const std::array<double, 2> p0{std::cos(a) * wr + cx, std::sin(a) * hr + cy};
      const std::array<double, 2> p3{std::cos(b) * wr + cx, std::sin(b) * hr + cy};
      const std::array<std::array<double, 2>, 3> points{{
          {p0[0] - std::sin(a) * (k * wr), p0[1] + std::cos(a) * (k * hr)},
          {p3[0] + std::sin(b) * (k * wr), p3[1] - std::cos(b) * (k * hr)},
          p3,
      }};
      command('C', points);
      a = b;
    }
    // The next step continues from the end of the arc. The loop leaves x and y alone because the
    // centre was derived from them.
    x = cx + wr * std::cos(t2);
    y = cy + hr * std::sin(t2);
  }
};

// The path's own extent when it is written as a positive number, else the box's.
double path_extent(std::string_view written, double box) {
  const std::optional<double> v = parse_number(written);
  return v && *v > 0 ? *v : box;
}

// The adjustments come before the guides so that guide formulas can use them. A later entry with
// the same name replaces the earlier value, including a built-in one.
GuideTable guides_for_box(const GeometryDefinition& geometry, double w, double h) {
  GuideTable table = builtin_guides(w, h);
  evaluate_guides(table, geometry.adjust);
  evaluate_guides(table, geometry.guides);
  return table;
}

std::optional<model::ShapePath> evaluate_path(const GeometryDefinition& geometry, const PathDefinition& path,
                                              double w, double h) {
  // The guides are evaluated over the path's own extent, so w and h inside a path mean that extent
  // and not the shape's box. The scale then brings both axes to 0 to 100.
  const double pw = path_extent(path.w, w);
  const double ph = path_extent(path.h, h);
  const GuideTable table = guides_for_box(geometry, pw, ph);
  PathWriter out;
  // A zero extent gives scale 0, which avoids a division by zero and flattens that axis.
  out.sx = pw == 0 ? 0 : 100 / pw;
  out.sy = ph == 0 ? 0 : 100 / ph;
  std::vector<std::array<double, 2>> points;
  for (const PathStep& step : path.steps) {
    if (step.kind == PathStepKind::close) {
      out.command('Z', {});
      continue;
    }
    if (step.kind == PathStepKind::arc_to) {
      if (step.args.size() != 4) continue;
      const double wr = resolve_operand(table, step.args[0]);
      const double hr = resolve_operand(table, step.args[1]);
      const double start = resolve_operand(table, step.args[2]);
      const double sweep = resolve_operand(table, step.args[3]);
      // A NaN counts as different from zero.
      if (wr == 0 || hr == 0 || sweep == 0) continue;
      out.arc(wr, hr, start, sweep);
      continue;
    }
    points.clear();
    // Operands are taken in pairs; an odd one at the end is dropped.
    for (size_t i = 0; i + 1 < step.args.size(); i += 2) {
      points.push_back({resolve_operand(table, step.args[i]), resolve_operand(table, step.args[i + 1])});
    }
    switch (step.kind) {
      case PathStepKind::move_to:
      case PathStepKind::line_to:
        // A step with the wrong number of points writes nothing and leaves the current point where
        // it was.
        if (points.empty()) break;
        // Only the first point is used, even when the step carries more.
        out.command(step.kind == PathStepKind::move_to ? 'M' : 'L', std::span(points).first(1));
        out.x = points[0][0];
        out.y = points[0][1];
        break;
      case PathStepKind::cubic_bezier_to:
        if (points.size() != 3) break;
        out.command('C', points);
        out.x = points[2][0];
        out.y = points[2][1];
        break;
      case PathStepKind::quad_bezier_to:
        if (points.size() != 2) break;
        out.command('Q', points);
        out.x = points[1][0];
        out.y = points[1][1];
        break;
      case PathStepKind::arc_to:
      case PathStepKind::close:
        break;
    }
  }
  if (out.d.empty()) return std::nullopt;
  return model::ShapePath{std::move(out.d), path.fill, path.stroke};
}

}  // namespace

namespace {

uint64_t guide_name_hash(std::string_view name) {
  // FNV-1a over the bytes. The cast to unsigned keeps the hash independent of whether char is
  // signed.
  uint64_t h = 14695981039346656037ull;
  for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

}  // namespace

// The slot that holds `name`, or the empty slot where it would go.
size_t GuideTable::slot_of(std::string_view name) const {
  // Needs a non-empty table whose size is a power of two, so that the mask can replace a
  // remainder. A slot holds the index into values_ plus one, with 0 for empty. Probing moves on
  // one slot at a time and ends because set keeps at least half of the slots free.
  const size_t mask = slots_.size() - 1;
  for (size_t i = guide_name_hash(name) & mask;; i = (i + 1) & mask) {
    const uint32_t at = slots_[i];
    if (at == 0 || values_[at - 1].first == name) return i;
  }
}

void GuideTable::grow_slots() {
  std::vector<uint32_t> old = std::move(slots_);
  // The size starts at 128 and doubles, so it stays a power of two. Only the slots are rebuilt;
  // the values keep their places.
  slots_.assign(old.empty() ? 128 : old.size() * 2, 0);
  for (size_t i = 0; i < values_.size(); ++i) slots_[slot_of(values_[i].first)] = static_cast<uint32_t>(i + 1);
}

void GuideTable::set(std::string_view name, double value) {
  // Growth has to come before the slot is looked up, because it moves every slot. With 128 slots,
  // the call made when 64 names are stored grows the table to 256.
  if (2 * (values_.size() + 1) > slots_.size()) grow_slots();
  const size_t slot = slot_of(name);
  if (slots_[slot] != 0) {
    values_[slots_[slot] - 1].second = value;
    return;
  }
  if (values_.empty()) values_.reserve(64);
  values_.emplace_back(std::string(name), value);
  // The size after the insertion is the new index plus one, as the slots require.
  slots_[slot] = static_cast<uint32_t>(values_.size());
}

std::optional<double> GuideTable::find(std::string_view name) const {
  // Nothing has been set yet, and slot_of cannot work without slots.
  if (slots_.empty()) return std::nullopt;
  const uint32_t at = slots_[slot_of(name)];
  if (at == 0) return std::nullopt;
  return values_[at - 1].second;
}

GuideTable builtin_guides(double w, double h) {
  GuideTable t;
  t.set("w", w);
  t.set("h", h);
  t.set("l", 0);
  t.set("t", 0);
  t.set("r", w);
  t.set("b", h);
  t.set("hc", w * 0.5);
  t.set("vc", 0.5 * h);
  // The shorter and longer side. If one of the two is NaN, the other is used for both.
  const double ss = std::isnan(w) || h < w ? h : w;
  const double ls = std::isnan(w) || h > w ? h : w;
  t.set("ss", ss);
  t.set("ls", ls);
  // Fractions of a full turn in 60000ths of a degree: cd2 is 180 times 60000.
  t.set("cd2", 10800000);
  t.set("cd4", 5400000);
  t.set("cd8", 2700000);
  t.set("3cd4", 16200000);
  t.set("3cd8", 8100000);
  t.set("5cd8", 13500000);
  t.set("7cd8", 18900000);
  // Gives names such as wd2, hd3 and ssd32; with a width of 200, wd4 is 50.
  for (const int n : {2, 3, 4, 5, 6, 8, 10, 12, 16, 32}) {
    const std::string suffix = std::to_string(n);
    t.set("wd" + suffix, w / n);
    t.set("hd" + suffix, h / n);
    t.set("ssd" + suffix, ss / n);
  }
  return t;
}

// Results go into the table one by one, so a formula can use the guides before it. A name defined
// only later is not found and reads as 0, unless it is itself a number.
void evaluate_guides(GuideTable& table, std::span<const GuideFormula> guides) {
  for (const GuideFormula& guide : guides) {
    const double value = evaluate_formula(table, guide.formula);
    table.set(guide.name, value);
  }
}

double evaluate_formula(const GuideTable& table, std::string_view formula) {
  size_t count = 0;
  const std::array<std::string_view, 4> words = split_words(formula, count);
  if (count == 0) return 0;
  const std::string_view op = words[0];
  const double x = count > 1 ? resolve_operand(table, words[1]) : 0;
  const double y = count > 2 ? resolve_operand(table, words[2]) : 0;
  const double z = count > 3 ? resolve_operand(table, words[3]) : 0;
  if (op == "*/") return z == 0 ? 0 : (x * y) / z;
  if (op == "+-") return (x + y) - z;
  if (op == "+/") return z == 0 ? 0 : (x + y) / z;
  // Zero, a negative number and NaN all choose the last operand.
  if (op == "?:") return x > 0 ? y : z;
  if (op == "abs") return std::abs(x);
  // The result is again in 60000ths of a degree, ready for the other angle operators: operands 1
  // and 1 give 45 degrees, or 2700000.
  if (op == "at2") return std::atan2(y, x) * 180 / kPi * 60000;
  if (op == "cos") return x * std::cos(radians(y));
  if (op == "sin") return x * std::sin(radians(y));
  if (op == "tan") return x * std::tan(radians(y));
  // The cosine of the angle whose legs are y and z, times x. Operands 10, 3 and 4 give 6, and sat2
  // gives 8 for the same ones.
  if (op == "cat2") return x * std::cos(std::atan2(z, y));
  if (op == "sat2") return x * std::sin(std::atan2(z, y));
  if (op == "max") return x < y || std::isnan(x) ? y : x;
  if (op == "min") return y < x || std::isnan(x) ? y : x;
  if (op == "mod") return std::sqrt(z * z + (y * y + x * x));
  // Holds the middle operand between the outer two: 0, 60000 and 50000 give 50000. The lower bound
  // is tested first and wins if the bounds cross.
  if (op == "pin") return y < x ? x : (z < y ? z : y);
  if (op == "sqrt") return x > 0 ? std::sqrt(x) : 0;
  if (op == "val") return x;
  return 0;
}

double resolve_operand(const GuideTable& table, std::string_view word) {
  // Guides are tried before numbers, since a guide name may begin with a digit, as 3cd4 does.
  if (const std::optional<double> v = table.find(word)) return *v;
  return parse_number(word).value_or(0);
}

std::optional<double> parse_number(std::string_view word) {
  std::string_view rest = word;
  bool negative = false;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    negative = rest[0] == '-';
    // The sign is taken off here because from_chars does not accept a leading plus; a minus is put
    // back at the end.
    rest.remove_prefix(1);
  }
  if (text::ascii_iequals(rest, "inf") || text::ascii_iequals(rest, "infinity")) {
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  if (text::ascii_iequals(rest, "nan")) return std::numeric_limits<double>::quiet_NaN();

  // Digits, an optional fraction and an optional exponent; at least one digit
  // before the exponent.
  size_t i = 0;
  size_t digits = 0;
  while (i < rest.size() && is_digit(rest[i])) ++i, ++digits;
  if (i < rest.size() && rest[i] == '.') {
    ++i;
    while (i < rest.size() && is_digit(rest[i])) ++i, ++digits;
  }
  // Digits on both sides of the point are counted together, so ".5" and "5." are numbers but "."
  // is not.
  if (digits == 0) return std::nullopt;
  const std::string_view mantissa = rest.substr(0, i);
  std::string_view exponent;
  if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
    size_t j = i + 1;
    if (j < rest.size() && (rest[j] == '+' || rest[j] == '-')) ++j;
    const size_t exponent_digits = j;
    while (j < rest.size() && is_digit(rest[j])) ++j;
    if (j == exponent_digits) return std::nullopt;
    exponent = rest.substr(i + 1, j - i - 1);
    i = j;
  }
  // Text left over, as in "12px", makes the whole word no number.
  if (i != rest.size()) return std::nullopt;

  double value = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // from_chars reports the same error for both ends of the range, so the text decides: 1e400
    // becomes infinity and 1e-400 becomes 0.
    value = beyond_largest(mantissa, exponent) ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc() || end != rest.data() + rest.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::string coordinate_text(double v) {
  if (std::isnan(v)) return "NaN";
  const double r = std::round(v * 1000) / 1000;
  if (std::isnan(r)) return "NaN";
  // Whole values are written without a decimal point, and negative zero comes out as 0. Infinities
  // end up at the int64 limits.
  if (r == std::trunc(r)) return std::to_string(saturate_to_int64(r));
  // Not whole, so finite and well inside the range of a fixed-point text.
  char buffer[64];
  // Writes the shortest fixed-point text that reads back as the same double, so 33.33333 rounded
  // to 33.333 has no trailing digits.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, r, std::chars_format::fixed);
  if (ec != std::errc()) return "NaN";
  return std::string(buffer, end);
}

std::optional<std::vector<model::ShapePath>> evaluate_paths(const GeometryDefinition& geometry, double w,
                                                            double h) {
  std::vector<model::ShapePath> paths;
  for (const PathDefinition& path : geometry.paths) {
    // Paths that wrote nothing are left out, so positions in the result need not match those in
    // the definition.
    if (std::optional<model::ShapePath> p = evaluate_path(geometry, path, w, h))
      paths.push_back(std::move(*p));
  }
  if (paths.empty()) return std::nullopt;
  return paths;
}

std::optional<TextRect> evaluate_text_rect(const GeometryDefinition& geometry, double w, double h) {
  if (!geometry.rect) return std::nullopt;
  // Uses the box itself and not the extent of any path. With a width of 200, a left edge at 50
  // becomes 25.
  const GuideTable table = guides_for_box(geometry, w, h);
  const TextRect rect{
      resolve_operand(table, geometry.rect->l) / w * 100,
      resolve_operand(table, geometry.rect->t) / h * 100,
      resolve_operand(table, geometry.rect->r) / w * 100,
      resolve_operand(table, geometry.rect->b) / h * 100,
  };
  // A rectangle covering the whole box is reported as none, the same as a geometry without one.
  if (rect.left == 0 && rect.top == 0 && rect.right == 100 && rect.bottom == 100) return std::nullopt;
  return rect;
}

}  // namespace slides::drawingml
