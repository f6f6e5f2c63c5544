/*
 * Checks the JSON values given for a text's body, a shape's effects, a pattern fill, a picture
 * crop and an outline, and turns accepted ones into model records or patches. The functions that
 * return an optional string only check: nullopt means the value is accepted, a string is the
 * reason for refusing it. Those that return a Result hand back the read value or the reason.
 * Checking and applying are separate steps for a text body and for effects: the patch is checked
 * first, then laid over the current state by a function that checks no ranges itself. Nothing is
 * kept between calls.
 */
#include "document/look_params.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "document/number_params.h"
#include "document/param_checks.h"
#include "document/record_reads.h"
#include "document/text_params.h"
#include "pptx/read/body_props.h"

namespace slides::document {

namespace {



// Both bounds are accepted. A null pointer gives false, so callers pass the result of a find
// straight in and a missing key fails the same way as a bad number.
bool integer_in(const json::Value* value, int64_t low, int64_t high) {
  auto n = value != nullptr ? integer_value(*value) : std::nullopt;
  return n && *n >= low && *n <= high;
}

// ---- text body -----------------------------------------------------------------------

constexpr std::string_view kBodyKeys[] = {"insets", "columns", "vertical", "autofit", "wrap"};
// Used only to word the refusal: which names are accepted is decided by
// pptx::text_vertical_from_name, so a name added there has to be added here too for the message to
// stay true.
constexpr std::string_view kVerticals[] = {"horz",   "vert",          "vert270",       "wordArtVert",
                                           "eaVert", "mongolianVert", "wordArtVertRtl"};
// The order matters: parse_text_body_param casts a name's position here to model::TextAutofit, so
// the names must stand in the order of that enum's values.
constexpr std::string_view kAutofits[] = {"none", "shrink", "resize"};
// The largest value accepted for insets, column spacing and the EMU sizes of effects; the limit
// itself passes.
constexpr int64_t kInt32Max = 2147483647;


// ---- effects -------------------------------------------------------------------------

constexpr std::string_view kEffectNames[] = {"shadow", "reflection", "glow", "softEdges", "fillOverlay"};
constexpr std::string_view kBlends[] = {"over", "mult", "screen", "darken", "lighten"};

// A missing key or a value that is no string gives false, so the string is read only once it is
// known to be one.
bool is_effect_color(const json::Value* value) {
  return value != nullptr && value->is_string() && is_color_text(value->as_string());
}

// Fractions pass, as do both ends: 0, 12.5 and 100 are accepted, 100.5 is not.
bool is_percentage(const json::Value* value) {
  auto d = json_number(value);
  return d && *d >= 0 && *d <= 100;
}

bool is_emu_size(const json::Value* value) { return integer_in(value, 0, kInt32Max); }

// Asks for these keys and no others. As the names in `keys` differ from each other, an equal count
// with each one present leaves no room for an extra key. For soft edges, { radius, alpha } has two
// keys against one and is refused. Values are not looked at.
std::optional<std::string> check_key_set(std::string_view name, const json::Object& object,
                                         std::span<const std::string_view> keys) {
  bool exact = object.size() == keys.size() &&
               std::all_of(keys.begin(), keys.end(), [&object](std::string_view key) { return object.contains(key); });
  if (!exact) return fill("{} must name exactly {}", name, join_names(keys));
  return std::nullopt;
}

// The expected keys depend on the object itself, so the list is built before it is compared. The
// key set is checked ahead of the values, so a shadow without a kind is refused for its keys, and
// one with an unknown kind but the right keys for its kind.
std::optional<std::string> check_shadow(const json::Object& object) {
  const json::Value* kind = object.find("kind");
  const bool preset = kind != nullptr && kind->is_string() && kind->as_string() == "preset";
  std::vector<std::string_view> keys{"kind"};
  // Only a preset shadow must name `preset`; on an outer or inner one the key is one too many and
  // the key check refuses it.
  if (preset) keys.push_back("preset");
  for (std::string_view key : {"color", "alpha", "blur", "distance", "direction"}) keys.push_back(key);
  // Each scale is expected only where it is given, so either may stand alone. An outer shadow with
  // scaleX alone is compared with seven keys: kind, the five common ones and scaleX.
  if (object.contains("scaleX")) keys.push_back("scaleX");
  if (object.contains("scaleY")) keys.push_back("scaleY");
  if (auto bad = check_key_set("shadow", object, keys)) return bad;
  // The key check proves that kind is there, not that it is a string, so it is read through
  // if_string. Past the test below `k` is not null, which the scale check relies on.
  const std::string* k = kind != nullptr ? kind->if_string() : nullptr;
  if (k == nullptr || (*k != "outer" && *k != "inner" && *k != "preset")) {
    return "shadow.kind must be one of outer, inner, preset";
  }
  if (preset && !integer_in(object.find("preset"), 1, 20)) return "shadow.preset must be a whole number from 1 to 20";
  if (!is_effect_color(object.find("color"))) return "shadow.color must be a #RRGGBB colour or a theme colour slot";
  if (!is_percentage(object.find("alpha"))) return "shadow.alpha must be a percentage from 0 to 100";
  if (!is_emu_size(object.find("blur"))) return "shadow.blur must be a whole non-negative EMU";
  if (!is_emu_size(object.find("distance"))) return "shadow.distance must be a whole non-negative EMU";
  // Fractions of a degree pass. 359.5 is accepted and 360 refused, so a full turn has one form, 0.
  auto direction = json_number(object.find("direction"));
  if (!direction || *direction < 0 || *direction >= 360) {
    return "shadow.direction must be degrees from 0 to 360 (exclusive)";
  }
  // A preset shadow must still name blur, as the key set demands it, but 0 is the one value it may
  // have.
  if (preset && !integer_in(object.find("blur"), 0, 0)) return "shadow.blur of a preset shadow must be 0";
  // The key check lets a scale through for any kind, so this is where inner and preset shadows
  // that carry one are refused.
  const bool scaled = object.contains("scaleX") || object.contains("scaleY");
  if (scaled && *k != "outer") return "shadow scale (scaleX, scaleY) belongs to an outer shadow only";
  constexpr int64_t kScale = 2147483;
  for (std::string_view key : {"scaleX", "scaleY"}) {
    // A scale that was not given is skipped. One that was must be whole, and may be negative.
    const json::Value* scale = object.find(key);
    if (scale != nullptr && !integer_in(scale, -kScale, kScale)) {
      return fill("shadow.{} must be a whole percentage from -{} to {}", key, kScale, kScale);
    }
  }
  return std::nullopt;
}

// Direction is the one optional key. Unlike a shadow's, it takes quarter turns only, so 45 is
// refused here though a shadow accepts it.
std::optional<std::string> check_reflection(const json::Object& object) {
  std::vector<std::string_view> keys{"alpha", "size", "blur", "distance"};
  if (object.contains("direction")) keys.push_back("direction");
  if (auto bad = check_key_set("reflection", object, keys)) return bad;
  if (!is_percentage(object.find("alpha"))) return "reflection.alpha must be a percentage from 0 to 100";
  if (!is_percentage(object.find("size"))) return "reflection.size must be a percentage from 0 to 100";
  if (!is_emu_size(object.find("blur"))) return "reflection.blur must be a whole non-negative EMU";
  if (!is_emu_size(object.find("distance"))) return "reflection.distance must be a whole non-negative EMU";
  if (const json::Value* direction = object.find("direction")) {
    auto n = integer_value(*direction);
    if (!n || (*n != 0 && *n != 90 && *n != 180 && *n != 270)) return "reflection.direction must be one of 0, 90, 180, 270";
  }
  return std::nullopt;
}

// An overlay has two forms, blend with color and alpha or blend with a gradient. Blend is checked
// before the keys, so an object without it is refused for its blend.
std::optional<std::string> check_fill_overlay(const json::Object& object) {
  // Either of the two keys selects the colour form. { blend, alpha } is then refused for lacking
  // color, and { blend, color, alpha, gradient } for having four keys against three.
  const bool color_form = object.contains("color") || object.contains("alpha");
  const json::Value* blend = object.find("blend");
  if (blend == nullptr || !blend->is_string() || !holds(kBlends, blend->as_string())) {
    return fill("fillOverlay.blend must be one of {}", join_names(kBlends));
  }
  static constexpr std::string_view kColorKeys[] = {"blend", "color", "alpha"};
  static constexpr std::string_view kGradientKeys[] = {"blend", "gradient"};
  std::span<const std::string_view> keys = color_form ? std::span<const std::string_view>(kColorKeys)
                                                      : std::span<const std::string_view>(kGradientKeys);
  bool exact = object.size() == keys.size() &&
               std::all_of(keys.begin(), keys.end(), [&object](std::string_view key) { return object.contains(key); });
  if (!exact) return "fillOverlay must name blend and either color and alpha, or a gradient";
  // In the gradient form the keys are already known to be right, so only the gradient's own value
  // remains to be checked.
  if (!color_form) return check_gradient_key(object, "gradient", true);
  if (!is_effect_color(object.find("color"))) return "fillOverlay.color must be a #RRGGBB colour or a theme colour slot";
  if (!is_percentage(object.find("alpha"))) return "fillOverlay.alpha must be a percentage from 0 to 100";
  return std::nullopt;
}

// Looks at names only. Whether an effect may be null is left to the callers, which differ: a patch
// may hold null, a snapshot may not.
std::optional<std::string> check_effect_keys(const json::Object& object) {
  if (object.empty()) return fill("effects names no effect: {}", join_names(kEffectNames));
  for (const auto& [key, value] : object) {
    if (!holds(kEffectNames, key)) return fill("effects names no effect: {}", join_names(kEffectNames));
  }
  return std::nullopt;
}

// Null empties the part; any other value replaces the effect whole, so no field of the old one
// carries over. Ranges are not checked here: the value must have passed check_effect_object
// before.
template <class T>
void set_effect(model::Box<T>& part, const json::Value& value) {
  part = value.is_null() ? model::Box<T>() : model::Box<T>(record_from_value<T>(value));
}

// Lets the functions that build effects give nullopt for a record holding none, so that having no
// effects takes one form.
bool has_effect(const model::ShapeEffects& effects) {
  return effects.shadow || effects.reflection || effects.glow || effects.softEdges || effects.fillOverlay;
}

// ---- outline -------------------------------------------------------------------------

constexpr std::string_view kOutlineDashes[] = {"solid",   "dash",   "sysDash",   "sysDot",
                                               "lgDash",  "dashDot", "lgDashDot", "lgDashDotDot"};

}  // namespace

// ---- text body -----------------------------------------------------------------------

Result<TextBodyPatch, std::string> parse_text_body_param(const json::Value* value) {
  // A missing value and one that is no object are refused alike. At least one known property must
  // be named; other keys beside it are passed over. Properties not named stay unset in the patch,
  // which effective_text_body reads as left unchanged.
  const json::Object* object = value != nullptr ? value->if_object() : nullptr;
  if (object == nullptr) return err(std::string("body must be an object"));
  if (std::none_of(std::begin(kBodyKeys), std::end(kBodyKeys), [object](std::string_view k) { return object->contains(k); })) {
    return err(fill("body names no property: {}", join_names(kBodyKeys)));
  }
  TextBodyPatch patch;
  // Insets come as a whole: a patch that names only left is refused, not filled up from the
  // current insets.
  if (const json::Value* insets = object->find("insets")) {
    const json::Object* sides = insets->if_object();
    std::optional<int64_t> values[4];
    const char* keys[] = {"left", "top", "right", "bottom"};
    bool ok = sides != nullptr;
    // Stops at the first side that is missing or out of range. The four values are dereferenced
    // below only if `ok` held to the end, which means each of them was set.
    for (int i = 0; ok && i < 4; ++i) {
      const json::Value* side = sides->find(keys[i]);
      ok = integer_in(side, 0, kInt32Max);
      if (ok) values[i] = integer_value(*side);
    }
    if (!ok) return err(std::string("insets must name left, top, right and bottom as whole non-negative EMU"));
    patch.insets = model::TextInsets{*values[0], *values[1], *values[2], *values[3]};
  }
  if (const json::Value* columns = object->find("columns")) {
    const json::Value* count = columns->get("count");
    const json::Value* spacing = columns->get("spacing");
    auto c = json_number(count);
    // A count of 2.5 differs from its truncated value 2 and is refused. The range is tested before
    // the count is narrowed to uint8_t below, so the cast loses nothing.
    bool ok = c && *c == std::trunc(*c) && *c >= 1 && *c <= kMaxTextColumns && integer_in(spacing, 0, kInt32Max);
    if (!ok) {
      return err(fill("columns must name a count from 1 to {} and a whole non-negative spacing in EMU", kMaxTextColumns));
    }
    patch.columns = model::TextColumns{static_cast<uint8_t>(*c), *integer_value(*spacing)};
  }
  if (const json::Value* vertical = object->find("vertical")) {
    auto v = vertical->is_string() ? pptx::text_vertical_from_name(vertical->as_string()) : std::nullopt;
    if (!v) return err(fill("vertical must be one of {}", join_names(kVerticals)));
    patch.vertical = *v;
  }
  if (const json::Value* autofit = object->find("autofit")) {
    const std::string* name = autofit->if_string();
    auto at = name != nullptr ? std::find(std::begin(kAutofits), std::end(kAutofits), *name) : std::end(kAutofits);
    if (at == std::end(kAutofits)) return err(std::string("autofit must be one of none, shrink, resize"));
    // The position in kAutofits is the enum value: "shrink" stands at index 1 and becomes the
    // enumerator of value 1.
    patch.autofit = static_cast<model::TextAutofit>(at - std::begin(kAutofits));
  }
  if (const json::Value* wrap = object->find("wrap")) {
    if (!wrap->is_bool()) return err(std::string("wrap must be true or false"));
    patch.wrap = wrap->as_bool();
  }
  return patch;
}

// Works out each property in three layers, the later one winning: the default, what `current`
// states, what the patch names. With two columns in `current` and a patch naming only wrap, the
// columns stay two and wrap changes.
std::optional<model::TextBody> effective_text_body(const std::optional<model::TextBody>& current,
                                                   const TextBodyPatch& patch) {
  // The defaults fill in what neither `current` nor the patch states, since normalize_text_body is
  // given a plain value for each property.
  model::TextInsets insets = kDefaultInsets;
  model::TextColumns columns{1, 0};
  model::TextVertical vertical = model::TextVertical::Horz;
  model::TextAutofit autofit = model::TextAutofit::None;
  bool wrap = true;
  if (current) {
    if (current->insets) insets = *current->insets;
    if (current->columns) columns = *current->columns;
    if (current->vertical) vertical = *current->vertical;
    if (current->autofit) autofit = *current->autofit;
    if (current->wrap) wrap = *current->wrap;
  }
  if (patch.insets) insets = *patch.insets;
  if (patch.columns) columns = *patch.columns;
  if (patch.vertical) vertical = *patch.vertical;
  if (patch.autofit) autofit = *patch.autofit;
  if (patch.wrap) wrap = *patch.wrap;
  return pptx::normalize_text_body(insets.left, insets.top, insets.right, insets.bottom, columns.count, columns.spacing,
                                   vertical, autofit, 100000, 0, wrap);
}

// ---- effects -------------------------------------------------------------------------

std::optional<std::string> check_effect_object(std::string_view name, const json::Value& value) {
  // The caller deals with null beforehand where it allows it: here null is no object and is
  // refused.
  const json::Object* object = value.if_object();
  if (object == nullptr) return fill("{} must be an object", name);
  if (name == "glow") {
    static constexpr std::string_view kKeys[] = {"color", "alpha", "radius"};
    if (auto bad = check_key_set(name, *object, kKeys)) return bad;
    if (!is_effect_color(object->find("color"))) return "glow.color must be a #RRGGBB colour or a theme colour slot";
    if (!is_percentage(object->find("alpha"))) return "glow.alpha must be a percentage from 0 to 100";
    if (!is_emu_size(object->find("radius"))) return "glow.radius must be a whole non-negative EMU";
    return std::nullopt;
  }
  if (name == "softEdges") {
    static constexpr std::string_view kKeys[] = {"radius"};
    if (auto bad = check_key_set(name, *object, kKeys)) return bad;
    if (!is_emu_size(object->find("radius"))) return "softEdges.radius must be a whole non-negative EMU";
    return std::nullopt;
  }
  if (name == "reflection") return check_reflection(*object);
  if (name == "shadow") return check_shadow(*object);
  // Reached by any name not matched above, so `name` must be one of kEffectNames. The callers in
  // this file take it from that list.
  return check_fill_overlay(*object);
}

// Checks a patch and returns no parsed value; merge_effects_param applies it afterwards. Null as a
// whole is accepted, and so is null for a single effect, which removes that effect on merging.
std::optional<std::string> parse_effects_param(const json::Value& value) {
  if (value.is_null()) return std::nullopt;
  const json::Object* object = value.if_object();
  if (object == nullptr) return "effects must be an object or null";
  if (auto bad = check_effect_keys(*object)) return bad;
  // Goes by the fixed list, not by the object's own order, so with several bad effects the reason
  // given is the same however the keys are ordered.
  for (std::string_view name : kEffectNames) {
    const json::Value* effect = object->find(name);
    if (effect == nullptr || effect->is_null()) continue;
    if (auto bad = check_effect_object(name, *effect)) return bad;
  }
  return std::nullopt;
}

// Stricter than the check of a patch: a snapshot states effects that are there, so null is refused
// both for the whole and for a single effect.
std::optional<std::string> check_snapshot_effects(const json::Value& value) {
  const json::Object* object = value.if_object();
  if (object == nullptr) return "effects must be an object";
  // Tested before check_effect_keys, which refuses an empty object too but with a message meant
  // for patches.
  if (object->empty()) return "effects of a snapshot must carry at least one effect";
  if (auto bad = check_effect_keys(*object)) return bad;
  for (std::string_view name : kEffectNames) {
    const json::Value* effect = object->find(name);
    // Only a missing effect is skipped. A null one goes on to check_effect_object, which refuses
    // it as no object.
    if (effect == nullptr) continue;
    if (auto bad = check_effect_object(name, *effect)) return bad;
  }
  return std::nullopt;
}

// Effects the patch does not name stay as they are. With a shadow and a glow in `current`, {
// shadow: null } leaves the glow; a further { glow: null } leaves nothing and gives nullopt. The
// patch must have passed parse_effects_param, as no range is checked here.
std::optional<model::ShapeEffects> merge_effects_param(const std::optional<model::ShapeEffects>& current,
                                                       const json::Object& patch) {
  model::ShapeEffects effects = current ? *current : model::ShapeEffects{};
  if (const json::Value* v = patch.find("shadow")) set_effect(effects.shadow, *v);
  if (const json::Value* v = patch.find("reflection")) set_effect(effects.reflection, *v);
  if (const json::Value* v = patch.find("glow")) set_effect(effects.glow, *v);
  if (const json::Value* v = patch.find("softEdges")) set_effect(effects.softEdges, *v);
  if (const json::Value* v = patch.find("fillOverlay")) set_effect(effects.fillOverlay, *v);
  if (!has_effect(effects)) return std::nullopt;
  return effects;
}

// A missing value, one that cannot be read and one without effects all give nullopt, so a caller
// that must tell them apart has to run check_snapshot_effects on the value first.
std::optional<model::ShapeEffects> effects_from_value(const json::Value* value) {
  if (value == nullptr) return std::nullopt;
  auto effects = record_from_value<model::ShapeEffects>(*value);
  if (!effects || !has_effect(*effects)) return std::nullopt;
  return effects;
}

// ---- pattern fill, crop, tile -----------------------------------------------------------

Result<std::optional<model::PatternFill>, std::string> parse_pattern_fill_param(const json::Value& value) {
  // Null is a good result holding no fill, which is not the same as a refusal: callers test ok()
  // first and then whether a fill is there.
  if (value.is_null()) return std::optional<model::PatternFill>();
  const json::Object* object = value.if_object();
  // Each refusal gives the same reason, which describes the whole shape expected and not the field
  // that failed.
  const auto refuse = [] { return err(std::string(kPatternFillReason)); };
  if (object == nullptr) return refuse();
  static constexpr std::string_view kKeys[] = {"preset", "foreground", "background", "foregroundAlpha",
                                               "backgroundAlpha"};
  for (const auto& [key, item] : *object) {
    if (!holds(kKeys, key)) return refuse();
  }
  auto fill_value = record_from_value<model::PatternFill>(value);
  if (!fill_value) return refuse();
  // Whether an alpha is whole is asked of the JSON value itself; its range is tested further down
  // on the record. A missing or null alpha passes both.
  for (std::string_view key : {"foregroundAlpha", "backgroundAlpha"}) {
    const json::Value* alpha = object->find(key);
    if (alpha != nullptr && !alpha->is_null() && !integer_value(*alpha)) return refuse();
  }
  if (!holds(model::pattern_preset_names, fill_value->preset)) return refuse();
  if (!is_color_text(fill_value->foreground) || !is_color_text(fill_value->background)) return refuse();
  for (const auto& alpha : {fill_value->foregroundAlpha, fill_value->backgroundAlpha}) {
    if (alpha && (*alpha < 0 || *alpha > 100)) return refuse();
  }
  return std::optional<model::PatternFill>(std::move(*fill_value));
}

// Missing and null both mean that the snapshot has no pattern fill, and pass. Otherwise the rules
// are those of a parameter: the fill is parsed, only the reason is kept and the value dropped.
std::optional<std::string> check_snapshot_pattern_fill(const json::Object& snapshot) {
  const json::Value* value = snapshot.find("patternFill");
  if (value == nullptr || value->is_null()) return std::nullopt;
  auto read = parse_pattern_fill_param(*value);
  if (!read.ok()) return std::move(read).error();
  return std::nullopt;
}

// A missing parameter is refused while an explicit null means no crop. All four sides must be
// given as numbers.
Result<std::optional<model::Crop>, std::string> parse_crop_param(const json::Value* value) {
  static constexpr std::string_view kShape = "crop must be null or { left, top, right, bottom } finite shares";
  if (value == nullptr) return err(std::string(kShape));
  if (value->is_null()) return std::optional<model::Crop>();
  auto left = json_number(value->get("left"));
  auto top = json_number(value->get("top"));
  auto right = json_number(value->get("right"));
  auto bottom = json_number(value->get("bottom"));
  if (!left || !top || !right || !bottom) return err(std::string(kShape));
  // Opposite sides must sum to less than 1: 0.5 and 0.5 leave nothing to see and are refused. Only
  // the sums are limited, so a negative share passes, as -0.25 with 0.5 does. Written as a negated
  // comparison, the test also refuses a sum that is not a number.
  if (!(*left + *right < 1) || !(*top + *bottom < 1)) {
    return err(std::string("crop must leave a visible part of the picture"));
  }
  // Four zeros cut nothing off and give the same result as null, so an uncropped picture has one
  // form.
  if (*left == 0 && *top == 0 && *right == 0 && *bottom == 0) return std::optional<model::Crop>();
  model::Crop crop;
  crop.left = *left;
  crop.top = *top;
  crop.right = *right;
  crop.bottom = *bottom;
  return std::optional<model::Crop>(crop);
}

// Checks only that both are strings; what they hold, empty or not, is left to the caller. Its
// refusal is a document error with a code, where the other functions here give a bare reason.
DocResult<std::pair<std::string, std::string>> picture_name_data_param(const json::Value* name, const json::Value* data) {
  if (name == nullptr || !name->is_string() || data == nullptr || !data->is_string()) {
    return err(document_error("invalid-params", "name and data must be strings"));
  }
  return std::pair<std::string, std::string>{name->as_string(), data->as_string()};
}

// ---- text outline -------------------------------------------------------------------

Result<model::ShapeLine, std::string> parse_outline_param(const model::Box<model::ShapeLine>& current,
                                                          const json::Value& value) {
  const json::Object* object = value.if_object();
  if (object == nullptr) return err(std::string("line must be null or { color, width, dash } fields to lay on the outline"));
  // The fields given are laid over the current outline, or over the default one where there is
  // none. { width: 12700 } on a text without an outline gives the default outline at that width,
  // and an empty object gives the base unchanged.
  model::ShapeLine line = current ? *current : model::default_outline();
  if (const json::Value* color = object->find("color")) {
    // Null takes the colour away, while a missing key keeps the one the base has. Width and dash
    // have no such null form and refuse it.
    if (color->is_null()) {
      line.color.reset();
    } else if (color->is_string()) {
      if (!is_color_text(color->as_string())) return err(std::string("colour must be #RRGGBB or a theme slot"));
      line.color = color->as_string();
    } else {
      return err(std::string("colour must be #RRGGBB, a theme slot or null"));
    }
  }
  if (const json::Value* width = object->find("width")) {
    auto n = integer_value(*width);
    // Zero is refused too, so a width of nothing cannot stand for having no outline.
    if (!n || *n < 1) return err(std::string("width must be a positive whole number of EMU"));
    line.width = *n;
  }
  if (const json::Value* dash = object->find("dash")) {
    if (!dash->is_string() || !holds(kOutlineDashes, dash->as_string())) {
      return err(std::string("dash must be one of the preset dashes"));
    }
    line.dash = dash->as_string();
  }
  return line;
}

}  // namespace slides::document
