/*
 * Reads DrawingML colour elements into a base and an ordered list of modifiers, and works
 * modifiers out on an RGB base in floating point. Reading does not fail: an element without a
 * usable colour becomes an unsupported base under its own name, and bad hexadecimal digits pass
 * unchecked until apply_color_transforms turns them into an error code. That function parses the
 * base, looks in a small per-thread cache, then moves one working colour between gamma-encoded
 * RGB, linear RGB and HSL as the modifiers ask. Rounding to bytes comes once, at the end.
 */
#include "drawingml/color.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "drawingml/preset_colors.h"
#include "opc/xml_lookup.h"

namespace slides::drawingml {

using opc::XmlNode;

std::optional<std::string_view> attribute_value(XmlNode node, std::string_view name) {
  if (!node.is_element()) return std::nullopt;
  return node.attribute(name);
}

std::optional<std::string_view> attribute_value_ns(XmlNode node, std::string_view ns_uri, std::string_view name) {
  if (!node.is_element() || ns_uri.empty()) return std::nullopt;
  return node.attribute(ns_uri, name);
}

namespace {

// None both for a missing attribute and for text parse_whole_i64 refuses. read_base gives up the
// colour on either; read_color_modifiers falls back to 0.
std::optional<int64_t> whole_attribute(XmlNode node, std::string_view name) {
  auto value = attribute_value(node, name);
  if (!value) return std::nullopt;
  return opc::parse_whole_i64(*value);
}

// NaN is handed back unchanged; linear_to_srgb passes it on and channel_byte turns it into 0.
double clamp01(double v) {
  if (std::isnan(v)) return v;
  return std::clamp(v, 0.0, 1.0);
}

// The floating remainder by 360 moved into [0, 360).
double norm_degrees(double h) {
  // fmod keeps the sign of its first argument: -30 stays -30, which the next line lifts to 330.
  double r = std::fmod(h, 360.0);
  if (r < 0) r += 360.0;
  return r;
}

// Matches on the local name alone, without looking at the namespace. An element with missing or
// unreadable attributes falls back to an unsupported base, which resolve_color reports as an error
// such as "color-sysClr".
ColorBase read_base(XmlNode node) {
  if (!node.is_element()) return UnsupportedBase{""};
  std::string_view name = node.local_name();
  auto unsupported = [&] { return ColorBase(UnsupportedBase{std::string(name)}); };
  if (name == "srgbClr") {
    auto val = attribute_value(node, "val");
    if (!val) return unsupported();
    // The digits are not checked here: "xyz" becomes "#XYZ" and is refused with "color-rgb" when
    // the modifiers are applied.
    return RgbBase{rgb_color_from_hex(*val)};
  }
  if (name == "sysClr") {
    // lastClr wins over the name in val. The fixed white and black below serve elements without
    // it, and any other name is then unsupported.
    if (auto last = attribute_value(node, "lastClr")) return RgbBase{rgb_color_from_hex(*last)};
    auto val = attribute_value(node, "val");
    if (!val) return unsupported();
    if (*val == "menu" || *val == "window" || *val == "btnHighlight") return RgbBase{"#FFFFFF"};
    if (*val == "btnText" || *val == "menuText" || *val == "windowText" || *val == "captionText") {
      return RgbBase{"#000000"};
    }
    return unsupported();
  }
  if (name == "prstClr") {
    auto val = attribute_value(node, "val");
    if (!val) return unsupported();
    auto rgb = preset_color_rgb(*val);
    if (!rgb) return unsupported();
    return RgbBase{std::move(*rgb)};
  }
  if (name == "scrgbClr") {
    auto r = whole_attribute(node, "r");
    auto g = whole_attribute(node, "g");
    auto b = whole_attribute(node, "b");
    // A missing channel is not taken as 0; the whole element counts as unreadable.
    if (!r || !g || !b) return unsupported();
    return RgbBase{scrgb_color_to_hex(*r, *g, *b)};
  }
  if (name == "hslClr") {
    auto hue = whole_attribute(node, "hue");
    auto sat = whole_attribute(node, "sat");
    auto lum = whole_attribute(node, "lum");
    if (!hue || !sat || !lum) return unsupported();
    return RgbBase{hsl_color_to_hex(*hue, *sat, *lum)};
  }
  if (name == "schemeClr") {
    auto val = attribute_value(node, "val");
    if (!val) return unsupported();
    return SchemeBase{std::string(*val)};
  }
  return unsupported();
}

}  // namespace

Color read_color(XmlNode node) { return Color{read_base(node), read_color_modifiers(node)}; }

std::vector<ColorModifier> read_color_modifiers(XmlNode node) {
  std::vector<ColorModifier> out;
  // Sized to the modifiers at once: a theme colour often carries half a dozen.
  size_t count = 0;
  for (XmlNode child : node.element_children()) {
    (void)child;
    ++count;
  }
  out.reserve(count);
  for (XmlNode child : node.element_children()) {
    // A modifier such as inv or gray works by its name alone, so a val of 0 does not matter to it,
    // while a lumMod without val multiplies by 0.
    out.push_back(ColorModifier{std::string(child.local_name()), whole_attribute(child, "val").value_or(0)});
  }
  return out;
}

std::optional<Color> read_child_color(XmlNode node) {
  for (XmlNode child : node.element_children()) {
    std::string_view name = child.local_name();
    // The test is on the suffix, so an unknown element ending in "Clr" is still taken, as an
    // unsupported base, and later siblings are not tried.
    if (name.size() >= 3 && name.ends_with("Clr")) return read_color(child);
  }
  return std::nullopt;
}

Color scheme_color(std::string_view slot) { return Color{SchemeBase{std::string(slot)}, {}}; }

// Copies the other modifiers in their order and takes the opacity from the first alpha; later
// alphas are dropped without effect. The arithmetic has no alpha modifier, so a colour that still
// carries one gets "color-alpha" from apply_color_transforms.
AlphaSplit split_alpha(const std::optional<Color>& color) {
  if (!color) return {};
  AlphaSplit out;
  out.color = Color{color->base, {}};
  out.color->modifiers.reserve(color->modifiers.size());
  std::optional<int64_t> percent;
  for (const ColorModifier& m : color->modifiers) {
    if (m.name != "alpha") {
      out.color->modifiers.push_back(m);
      continue;
    }
    if (percent) continue;
    // The division cuts towards zero: 45900 gives 45 and 99999 gives 99.
    int64_t p = m.val / 1000;
    percent = std::clamp<int64_t>(p, 0, 100);
  }
  // An explicit alpha of 100000 reads the same as no alpha at all.
  if (percent && *percent < 100) out.alpha = percent;
  return out;
}

// ---- colour spaces ----------------------------------------------------------

Rgb hsl_to_rgb(double h, double s, double l) {
  // Without saturation, or at either end of lightness, hue has no effect and the result is a grey,
  // black or white.
  if (l >= 1 || s <= 0 || l <= 0) {
    double v = std::clamp(l, 0.0, 1.0);
    return {v, v, v};
  }
  double c = std::fmod(h, 360.0);
  if (c < 0) c += 360.0;
  // The position on the colour circle in sixths. Neighbouring branches agree where they meet (p =
  // 1 gives {1, 1, 0} by either), so there is no jump between them.
  double p = c / 60.0;
  std::array<double, 3> pure;
  if (p <= 1) {
    pure = {1, p, 0};
  } else if (p <= 2) {
    pure = {2 - p, 1, 0};
  } else if (p <= 3) {
    pure = {0, 1, p - 2};
  } else if (p <= 4) {
    pure = {0, 4 - p, 1};
  } else if (p <= 5) {
    pure = {p - 4, 0, 1};
  } else {
    pure = {1, 0, 6 - p};
  }
  std::array<double, 3> out;
  for (size_t i = 0; i < 3; ++i) {
    // Saturation pulls the pure hue towards 0.5; lightness then scales it towards black below one
    // half and towards white above. Hue 120, s 0.5, l 0.25: {0, 1, 0} becomes {0.25, 0.75, 0.25},
    // and times 2 * l gives {0.125, 0.375, 0.125}.
    double x = (pure[i] - 0.5) * s + 0.5;
    out[i] = (2 * l - 1 < 0) ? 2 * l * x : 1 - (2 - 2 * l) * (1 - x);
  }
  return {out[0], out[1], out[2]};
}

// The inverse of linear_to_srgb between 0 and 1. The input is not clamped here, while
// linear_to_srgb does clamp.
double srgb_to_linear(double v) {
  if (v <= 0.04045) return v / 12.92;
  return std::pow((v + 0.055) / 1.055, 2.4);
}

double linear_to_srgb(double v) {
  v = clamp01(v);
  if (v <= 0.0031308) return 12.92 * v;
  return 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

uint8_t channel_byte(double v) {
  // NaN has to leave here: the clamps would let it through, and casting it to an integer is
  // undefined.
  if (std::isnan(v)) return 0;
  v = std::clamp(v, 0.0, 1.0);
  // Taking off a half and rounding up sends exact halves down: 0.5 is 127.5, and the ceiling of
  // 126.999999999 is 127. The tiny extra term also sends down a half that floating-point error
  // left slightly too high.
  double n = std::ceil(255.0 * v - 0.5 - 0.000000001);
  return static_cast<uint8_t>(std::clamp(n, 0.0, 255.0));
}

std::string hex_color(uint8_t r, uint8_t g, uint8_t b) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "#";
  for (uint8_t c : {r, g, b}) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

std::string rgb_color_from_hex(std::string_view value) {
  // "##ff8800" gives "#FF8800"; an empty value or one of "#" alone gives just "#".
  size_t i = value.find_first_not_of('#');
  value = i == std::string_view::npos ? std::string_view() : value.substr(i);
  std::string out = "#";
  for (char c : value) out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  return out;
}

// Linear light has to be gamma-encoded before it becomes a byte: 50000 is 0.5, which encodes to
// about 0.735 and gives 188, not 127.
std::string scrgb_color_to_hex(int64_t r, int64_t g, int64_t b) {
  auto byte = [](int64_t v) { return channel_byte(linear_to_srgb(clamp01(static_cast<double>(v) / 100000.0))); };
  return hex_color(byte(r), byte(g), byte(b));
}

// Saturation and luminance are clamped; hue is not, since hsl_to_rgb wraps it. Hue 7200000 is 120
// degrees, and with sat 100000 and lum 50000 gives "#00FF00".
std::string hsl_color_to_hex(int64_t hue, int64_t sat, int64_t lum) {
  Rgb c = hsl_to_rgb(static_cast<double>(hue) / 60000.0, clamp01(static_cast<double>(sat) / 100000.0),
                     clamp01(static_cast<double>(lum) / 100000.0));
  return hex_color(channel_byte(c.r), channel_byte(c.g), channel_byte(c.b));
}

// ---- modifier arithmetic ----------------------------------------------------

namespace {

enum class Op : uint8_t {
  Lum, LumMod, LumOff, Sat, SatMod, SatOff, Hue, HueMod, HueOff, Comp,
  Red, Green, Blue, RedMod, GreenMod, BlueMod, RedOff, GreenOff, BlueOff, Tint, Shade, Inv,
  Gray, Gamma, InvGamma,
};

// Ties a modifier's name, matched byte for byte, to its operation and to the space the working
// colour must be in before that operation runs.
struct ModifierRow {
  std::string_view name;
  ColorSpace space;
  Op op;
};

// A new modifier needs an Op, a row here and a case in the apply function of the row's space. The
// array size has to grow with the rows.
constexpr std::array<ModifierRow, 25> kModifiers = {{
    {"lum", ColorSpace::Hsl, Op::Lum},
    {"lumMod", ColorSpace::Hsl, Op::LumMod},
    {"lumOff", ColorSpace::Hsl, Op::LumOff},
    {"sat", ColorSpace::Hsl, Op::Sat},
    {"satMod", ColorSpace::Hsl, Op::SatMod},
    {"satOff", ColorSpace::Hsl, Op::SatOff},
    {"hue", ColorSpace::Hsl, Op::Hue},
    {"hueMod", ColorSpace::Hsl, Op::HueMod},
    {"hueOff", ColorSpace::Hsl, Op::HueOff},
    {"comp", ColorSpace::Hsl, Op::Comp},
    {"red", ColorSpace::LinearRgb, Op::Red},
    {"green", ColorSpace::LinearRgb, Op::Green},
    {"blue", ColorSpace::LinearRgb, Op::Blue},
    {"redMod", ColorSpace::LinearRgb, Op::RedMod},
    {"greenMod", ColorSpace::LinearRgb, Op::GreenMod},
    {"blueMod", ColorSpace::LinearRgb, Op::BlueMod},
    {"redOff", ColorSpace::LinearRgb, Op::RedOff},
    {"greenOff", ColorSpace::LinearRgb, Op::GreenOff},
    {"blueOff", ColorSpace::LinearRgb, Op::BlueOff},
    {"tint", ColorSpace::LinearRgb, Op::Tint},
    {"shade", ColorSpace::LinearRgb, Op::Shade},
    {"inv", ColorSpace::LinearRgb, Op::Inv},
    {"gray", ColorSpace::Srgb, Op::Gray},
    {"gamma", ColorSpace::Srgb, Op::Gamma},
    {"invGamma", ColorSpace::Srgb, Op::InvGamma},
}};

// The working colour: (r, g, b) in Srgb or LinearRgb, (h, s, l) in Hsl.
struct Working {
  // What the three numbers mean depends on space, so a conversion must change both together.
  std::array<double, 3> c{};
  ColorSpace space = ColorSpace::Srgb;

  // Gamma-encoded RGB is the hub: the way between linear RGB and HSL goes through it.
  void to_srgb() {
    if (space == ColorSpace::Hsl) {
      Rgb rgb = hsl_to_rgb(c[0], c[1], c[2]);
      c = {rgb.r, rgb.g, rgb.b};
    } else if (space == ColorSpace::LinearRgb) {
      for (double& v : c) v = linear_to_srgb(v);
    }
    space = ColorSpace::Srgb;
  }

  void to_linear() {
    if (space == ColorSpace::LinearRgb) return;
    to_srgb();
    for (double& v : c) v = srgb_to_linear(v);
    space = ColorSpace::LinearRgb;
  }

  void to_hsl() {
    // Staying in HSL between modifiers keeps the hue: after a satMod of 0, a satOff still finds
    // the old hue, which a trip through RGB would lose.
    if (space == ColorSpace::Hsl) return;
    to_srgb();
    double r = c[0], g = c[1], b = c[2];
    double mx = std::max({r, g, b});
    double mn = std::min({r, g, b});
    double d = mx - mn;
    double l = (mx + mn) * 0.5;
    double h = 0.0;
    double s = 0.0;
    if (d != 0) {
      if (mx == r) {
        // Adding 360 keeps the hue positive when blue exceeds green; norm_degrees below brings it
        // back. {1, 0.5, 0} gives 0.5 * 60 + 360 = 390, so 30.
        h = (g - b) / d * 60 + 360;
      } else if (mx == g) {
        h = (b - r) / d * 60 + 120;
      } else {
        h = (r - g) / d * 60 + 240;
      }
      // At these ends the divisors below could be 0, so saturation is settled first.
      if (l <= 0 || l >= 1) {
        s = 0;
      } else if (l <= 0.5) {
        s = d / (mx + mn);
      } else {
        s = d / (2 - mx - mn);
      }
    }
    c = {norm_degrees(h), s, l};
    space = ColorSpace::Hsl;
  }
};

// Gives -1 for a byte that is not a hexadecimal digit; test for it before joining two digits into
// a byte.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// f is val as a fraction of 100000 and v is the raw val, needed because hue counts 60000 to the
// degree. From l = 0.4, lumMod 75000 gives 0.3 and lumOff 25000 then gives 0.55. Lightness and
// saturation are clamped after each step; hue wraps.
void apply_hsl(Working& w, Op op, int64_t v, double f) {
  double& h = w.c[0];
  double& s = w.c[1];
  double& l = w.c[2];
  switch (op) {
    case Op::Lum: l = clamp01(f); break;
    case Op::LumMod: l = clamp01(l * f); break;
    case Op::LumOff: l = clamp01(l + f); break;
    case Op::Sat: s = clamp01(f); break;
    case Op::SatMod: s = clamp01(s * f); break;
    case Op::SatOff: s = clamp01(s + f); break;
    case Op::Hue: h = norm_degrees(static_cast<double>(v) / 60000.0); break;
    case Op::HueMod: h = norm_degrees(h * f); break;
    case Op::HueOff: h = norm_degrees(h + static_cast<double>(v) / 60000.0); break;
    case Op::Comp: h = norm_degrees(h + 180); break;
    // Reached only if a row of kModifiers pairs an operation with the wrong space.
    default: fatal("цветовой модификатор не из группы HSL");
  }
}

void apply_linear(Working& w, Op op, double f) {
  auto& c = w.c;
  switch (op) {
    case Op::Red: c[0] = f; break;
    case Op::Green: c[1] = f; break;
    case Op::Blue: c[2] = f; break;
    case Op::RedMod: c[0] *= f; break;
    case Op::GreenMod: c[1] *= f; break;
    case Op::BlueMod: c[2] *= f; break;
    case Op::RedOff: c[0] += f; break;
    case Op::GreenOff: c[1] += f; break;
    case Op::BlueOff: c[2] += f; break;
    case Op::Tint:
      // Tint scales the distance to white, shade the distance to black: with f = 0.4, 0.2 becomes
      // 1 - 0.8 * 0.4 = 0.68 by tint and 0.08 by shade.
      for (double& x : c) x = 1 - (1 - x) * f;
      break;
    case Op::Shade:
      for (double& x : c) x *= f;
      break;
    case Op::Inv:
      for (double& x : c) x = 1 - x;
      break;
    default: fatal("цветовой модификатор не из линейной группы");
  }
  // Clamping after each modifier loses the excess, so order matters: 0.8 with redOff 50000 stops
  // at 1, and redOff -50000 then gives 0.5, not 0.8.
  for (double& x : c) x = clamp01(x);
}

void apply_srgb(Working& w, Op op) {
  auto& c = w.c;
  switch (op) {
    case Op::Gray: {
      // The weights add up to 1, so a grey keeps its value.
      double y = 0.06 * c[2] + (0.72 * c[1] + 0.22 * c[0]);
      c = {y, y, y};
      break;
    }
    case Op::Gamma:
      for (double& x : c) x = linear_to_srgb(x);
      break;
    case Op::InvGamma:
      for (double& x : c) x = srgb_to_linear(x);
      break;
    default: fatal("цветовой модификатор не из группы sRGB");
  }
}

// The colours the last transformations gave, by their base and modifiers: a
// deck's shapes, gradient stops and text levels name the same few theme
// colours with the same modifiers over and over, and each is worked out in
// floating point through the colour spaces its modifiers name. Held in place
// (no heap), for bases and modifiers short enough to.
class RecentTransforms {
 public:
  // Longer modifier lists or names are worked out without the cache.
  static constexpr size_t kHeld = 8;
  static constexpr size_t kNameBytes = 12;

  // The key of a base and its modifiers; false where they are not held.
  struct Key {
    uint64_t hash = 0;  // of the rest, compared first
    std::array<uint8_t, 3> base{};
    uint8_t count = 0;
    // Unused bytes must stay zero, as the comparison covers the whole arrays. key_of writes just
    // the used part, so it needs a fresh Key.
    std::array<std::array<char, kNameBytes>, kHeld> names{};
    std::array<uint8_t, kHeld> name_lengths{};
    std::array<int64_t, kHeld> values{};
    bool operator==(const Key&) const = default;
  };
  static bool key_of(const std::array<uint8_t, 3>& base, const std::vector<ColorModifier>& modifiers, Key& key) {
    if (modifiers.size() > kHeld) return false;
    key.base = base;
    key.count = static_cast<uint8_t>(modifiers.size());
    // The hash speeds up mismatches; the whole key decides equality, so a collision cannot give a
    // wrong colour.
    uint64_t hash = 14695981039346656037u;
    auto mix = [&hash](uint64_t v) { hash = (hash ^ v) * 1099511628211u; };
    mix(static_cast<uint64_t>(base[0]) << 16 | static_cast<uint64_t>(base[1]) << 8 | base[2]);
    for (size_t i = 0; i < modifiers.size(); ++i) {
      const std::string& name = modifiers[i].name;
      if (name.size() > kNameBytes) return false;
      std::copy(name.begin(), name.end(), key.names[i].begin());
      key.name_lengths[i] = static_cast<uint8_t>(name.size());
      key.values[i] = modifiers[i].val;
      for (char c : name) mix(static_cast<unsigned char>(c));
      mix(static_cast<uint64_t>(modifiers[i].val));
    }
    key.hash = hash;
    return true;
  }
  // The pointer leads into the ring, where a later add may overwrite the colour.
  const std::array<uint8_t, 3>* find(const Key& key) const {
    for (size_t i = 0; i < held_; ++i) {
      if (entries_[i].key == key) return &entries_[i].color;
    }
    return nullptr;
  }
  // Entries form a ring, so the seventeenth add replaces the first. Duplicates are not looked for;
  // the caller adds after find has missed.
  void add(const Key& key, const std::array<uint8_t, 3>& color) {
    entries_[next_] = Entry{key, color};
    next_ = (next_ + 1) % entries_.size();
    held_ = std::min(held_ + 1, entries_.size());
  }

 private:
  struct Entry {
    Key key;
    std::array<uint8_t, 3> color{};
  };
  std::array<Entry, 16> entries_{};
  size_t held_ = 0;
  size_t next_ = 0;
};

// One cache per thread, so no lock is needed.
thread_local RecentTransforms recent_transforms;

}  // namespace

Result<std::string, std::string> apply_color_transforms(std::string_view base,
                                                         const std::vector<ColorModifier>& modifiers) {
  size_t first = base.find_first_not_of('#');
  std::string_view digits = first == std::string_view::npos ? std::string_view() : base.substr(first);
  if (digits.size() < 6) return err(std::string("color-rgb"));
  Working w;
  std::array<uint8_t, 3> bytes{};
  for (size_t i = 0; i < 3; ++i) {
    int hi = hex_digit(digits[2 * i]);
    int lo = hex_digit(digits[2 * i + 1]);
    if (hi < 0 || lo < 0) return err(std::string("color-rgb"));
    bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    w.c[i] = static_cast<double>(hi * 16 + lo) / 255.0;
  }
  // The key uses the parsed bytes, so "#ff8800" and "FF8800" share an entry.
  RecentTransforms::Key key;
  const bool keyed = RecentTransforms::key_of(bytes, modifiers, key);
  if (keyed) {
    if (const std::array<uint8_t, 3>* known = recent_transforms.find(key)) {
      return hex_color((*known)[0], (*known)[1], (*known)[2]);
    }
  }
  for (const ColorModifier& m : modifiers) {
    // An offset of 0 is skipped before any conversion. This comes ahead of the table lookup, so an
    // unknown name ending in "Off" with value 0 gives no error either.
    if (m.val == 0 && m.name.ends_with("Off")) continue;
    const ModifierRow* row = nullptr;
    for (const ModifierRow& r : kModifiers) {
      if (r.name == m.name) {
        row = &r;
        break;
      }
    }
    // Errors return before the add below, so the cache holds finished colours only.
    if (!row) return err("color-" + m.name);
    double f = static_cast<double>(m.val) / 100000.0;
    switch (row->space) {
      case ColorSpace::Hsl:
        // The colour stays in this space afterwards, so lumMod followed by lumOff converts once.
        w.to_hsl();
        apply_hsl(w, row->op, m.val, f);
        break;
      case ColorSpace::LinearRgb:
        w.to_linear();
        apply_linear(w, row->op, f);
        break;
      case ColorSpace::Srgb:
        w.to_srgb();
        apply_srgb(w, row->op);
        break;
    }
  }
  // channel_byte needs gamma-encoded values, whatever space the last modifier left.
  w.to_srgb();
  const std::array<uint8_t, 3> color{channel_byte(w.c[0]), channel_byte(w.c[1]), channel_byte(w.c[2])};
  if (keyed) recent_transforms.add(key, color);
  return hex_color(color[0], color[1], color[2]);
}

}  // namespace slides::drawingml
