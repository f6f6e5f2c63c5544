/*
 * Turns a preset name, a shape's adjust values and a box size into outline paths and a text
 * rectangle. Two public layers share the work: preset_paths and preset_text_rect evaluate for
 * whatever box they are given, while the functions taking integer extents first ask
 * preset_needs_evaluation and give nothing when it says no. Evaluation builds a GeometryDefinition
 * from the flat index arrays, whereas render_preset_definition assembles markup from the row's
 * texts, so a table row has to say the same thing in both forms. The results of evaluation are
 * kept per thread, in one memo for the paths and another for the rectangles.
 */
#include "drawingml/preset_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"

namespace slides::drawingml {

namespace {

// Copies the table's views into owned strings, which lets preset_definition move single guides out
// of the result. The range must lie inside guides(), as subspan does not check it.
std::vector<GuideFormula> guide_list(uint32_t first, uint32_t count) {
  std::vector<GuideFormula> out;
  out.reserve(count);
  for (const preset_data::Guide& g : preset_data::guides().subspan(first, count)) {
    out.push_back({std::string(g.name), std::string(g.formula)});
  }
  return out;
}

bool named_by(std::span<const model::ShapeAdjust> adjust, std::string_view name) {
  return std::any_of(adjust.begin(), adjust.end(),
                     [&](const model::ShapeAdjust& a) { return a.name == name; });
}

// The name in the first `name="..."` of a run of markup.
std::string_view name_attribute(std::string_view markup) {
  // The search takes the text as it stands, without decoding entities: `<gd name="adj" fmla="val
  // 50000"/>` gives `adj`. The result is a view into the given markup, empty when there is no
  // name; an unclosed value runs to the end.
  constexpr std::string_view kName = "name=\"";
  const size_t at = markup.find(kName);
  if (at == std::string_view::npos) return {};
  const size_t start = at + kName.size();
  const size_t end = markup.find('"', start);
  return markup.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Evaluations already made, by preset, adjust values and box. The shapes of a
// deck repeat a few presets at a few sizes (a diagram's boxes above all, and
// every copy of a slide), and evaluating the guides is what a preset costs: each
// thread keeps its own results of each kind, forgotten all at once when many.
template <class T>
class EvaluationMemo {
 public:
  // The key is the preset name, each adjust name and formula in order, then w and h; the same
  // values in another order are evaluated separately. Results are returned by value, so a later
  // clearing cannot invalidate what a caller holds. The compute function must not call get on the
  // same memo, because key_ is still needed after it returns.
  template <class F>
  T get(std::string_view name, std::span<const model::ShapeAdjust> adjust, double w, double h, const F& compute) {
    key_.clear();
    add_text(name);
    for (const model::ShapeAdjust& a : adjust) {
      add_text(a.name);
      add_text(a.formula);
    }
    add_number(w);
    add_number(h);
    if (auto found = results_.find(key_); found != results_.end()) return found->second;
    T result = compute();
    const size_t weight = key_.size() + weight_of(result);
    // A result heavier than a sixteenth of the limit (256 KiB of 4 MiB) is handed back but not
    // kept, so that one huge outline does not push out many small ones.
    if (weight > kMaxBytes / 16) return result;
    // Clearing comes before the insertion, which keeps bytes_ at or below kMaxBytes.
    if (bytes_ + weight > kMaxBytes) {
      results_.clear();
      bytes_ = 0;
    }
    results_.emplace(key_, result);
    bytes_ += weight;
    return result;
  }

 private:
  // Roughly what the kept results hold.
  static constexpr size_t kMaxBytes = size_t{4} << 20;
  // The flat 64 stands for an entry's fixed cost, so an empty or missing result still counts
  // towards the limit and unknown names cannot pile up without end.
  static size_t weight_of(const std::optional<std::vector<model::ShapePath>>& paths) {
    size_t bytes = 64;
    if (paths) {
      for (const model::ShapePath& path : *paths) bytes += sizeof path + path.d.size();
    }
    return bytes;
  }
  static size_t weight_of(const std::optional<TextRect>&) { return 64; }

  // Each text is preceded by its length, so that no two lists make one key.
  void add_text(std::string_view text) {
    // Without the length, "ab" followed by "c" would give the same bytes as "a" followed by "bc".
    add_bytes(text.size());
    key_.append(text);
  }
  void add_number(double v) { add_bytes(v); }
  template <class N>
  void add_bytes(N n) {
    // Numbers enter the key as their raw bytes, so equality is bitwise: 0.0 and -0.0 are two keys.
    char bytes[sizeof n];
    std::memcpy(bytes, &n, sizeof n);
    key_.append(bytes, sizeof n);
  }

  std::string key_;
  std::unordered_map<std::string, T> results_;
  size_t bytes_ = 0;
};

}  // namespace

std::span<const PresetGeometry> preset_geometries() { return preset_data::presets(); }

const PresetGeometry* find_preset_geometry(std::string_view name) {
  // The loop variable has to be a reference: the function returns the address of the table's own
  // row, and that of a copy would dangle.
  for (const PresetGeometry& row : preset_data::presets()) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

int preset_geometry_flag(std::string_view name) {
  const PresetGeometry* row = find_preset_geometry(name);
  return row ? row->aspect_dependent : 0;
}

std::optional<GeometryDefinition> preset_definition(std::string_view name,
                                                    std::span<const model::ShapeAdjust> adjust) {
  const PresetGeometry* row = find_preset_geometry(name);
  if (!row) return std::nullopt;
  GeometryDefinition def;
  // The shape's values go in unfiltered, including repeated names and names the preset does not
  // have.
  for (const model::ShapeAdjust& a : adjust) def.adjust.push_back({a.name, a.formula});
  // With defaults adj1 and adj2 and a shape that sets adj2, the list becomes the shape's adj2
  // followed by the default adj1.
  for (GuideFormula& d : guide_list(row->first_adjust, row->adjust_count)) {
    if (!named_by(adjust, d.name)) def.adjust.push_back(std::move(d));
  }
  def.guides = guide_list(row->first_guide, row->guide_count);
  const std::span<const std::string_view> args = preset_data::args();
  // This test must come before subspan, since kNoRect is no valid offset into args().
  if (row->rect_first_arg != preset_data::kNoRect) {
    const std::span<const std::string_view> edges = args.subspan(row->rect_first_arg, 4);
    def.rect = TextRectDefinition{std::string(edges[0]), std::string(edges[1]), std::string(edges[2]),
                                  std::string(edges[3])};
  }
  for (const preset_data::Path& p : preset_data::paths().subspan(row->first_path, row->path_count)) {
    PathDefinition path{std::string(p.w), std::string(p.h), p.fill, p.stroke, {}};
    // Indexes count from the start of the whole array, not from the preset's own part: first_step
    // 10 with step_count 3 takes steps 10, 11 and 12.
    for (const preset_data::Step& s : preset_data::steps().subspan(p.first_step, p.step_count)) {
      PathStep step{s.kind, {}};
      for (const std::string_view a : args.subspan(s.first_arg, s.arg_count)) step.args.emplace_back(a);
      path.steps.push_back(std::move(step));
    }
    def.paths.push_back(std::move(path));
  }
  return def;
}

std::optional<std::string> render_preset_definition(std::string_view name,
                                                    std::span<const model::ShapeAdjust> adjust) {
  const PresetGeometry* row = find_preset_geometry(name);
  if (!row) return std::nullopt;
  std::string out = "<geom xmlns=\"";
  out += opc::ns::kDrawingML;
  out += "\"><avLst>";
  for (const model::ShapeAdjust& a : adjust) {
    out += "<gd name=\"";
    out += opc::escape_xml(a.name);
    out += "\" fmla=\"";
    out += opc::escape_xml(a.formula);
    out += "\"/>";
  }
  // The defaults, one `gd` element at a time, minus those the shape sets itself.
  std::string_view defaults = row->av_list;
  // Each turn cuts one piece up to and including the next "/>", or takes the rest when there is
  // none, so the text always shrinks and the loop ends. This relies on self-closed `gd` elements
  // with no "/>" inside their attribute values.
  while (!defaults.empty()) {
    const size_t end = defaults.find("/>");
    const size_t length = end == std::string_view::npos ? defaults.size() : end + 2;
    const std::string_view element = defaults.substr(0, length);
    defaults.remove_prefix(length);
    if (!named_by(adjust, name_attribute(element))) out += element;
  }
  out += "</avLst><gdLst>";
  out += row->gd_list;
  out += "</gdLst>";
  out += row->rect;
  out += "<pathLst>";
  out += row->path_list;
  out += "</pathLst></geom>";
  return out;
}

std::optional<std::vector<model::ShapePath>> preset_paths(std::string_view name,
                                                          std::span<const model::ShapeAdjust> adjust,
                                                          double w, double h) {
  // One memo per thread needs no lock. It must not be shared with preset_text_rect, as the key
  // does not say which kind of result it stands for.
  thread_local EvaluationMemo<std::optional<std::vector<model::ShapePath>>> memo;
  return memo.get(name, adjust, w, h, [&]() -> std::optional<std::vector<model::ShapePath>> {
    const std::optional<GeometryDefinition> def = preset_definition(name, adjust);
    // This none is kept in the memo too, so an unknown name is looked up once per combination of
    // values and size.
    if (!def) return std::nullopt;
    return evaluate_paths(*def, w, h);
  });
}

std::optional<TextRect> preset_text_rect(std::string_view name, std::span<const model::ShapeAdjust> adjust,
                                         double w, double h) {
  thread_local EvaluationMemo<std::optional<TextRect>> memo;
  return memo.get(name, adjust, w, h, [&]() -> std::optional<TextRect> {
    const std::optional<GeometryDefinition> def = preset_definition(name, adjust);
    if (!def) return std::nullopt;
    // A single edge that is not finite discards the whole rectangle.
    const std::optional<TextRect> rect = evaluate_text_rect(*def, w, h);
    // A box without width or height has no shares to give.
    if (!rect || !std::isfinite(rect->left) || !std::isfinite(rect->top) || !std::isfinite(rect->right) ||
        !std::isfinite(rect->bottom)) {
      return std::nullopt;
    }
    return rect;
  });
}

bool preset_needs_evaluation(std::string_view name, std::span<const model::ShapeAdjust> adjust, int64_t width,
                             int64_t height) {
  // Adjust values force evaluation even when they equal the defaults or the name is unknown. The
  // extents are compared exactly: with flag 1, a box of 914400 by 914400 needs no evaluation, one
  // of 914400 by 914401 does.
  return !adjust.empty() || (preset_geometry_flag(name) == 1 && width != height);
}

ShapeGeometry preset_shape_geometry(std::string_view name, std::span<const model::ShapeAdjust> adjust,
                                    int64_t width, int64_t height) {
  // The name is kept whether or not the table has it. Empty paths therefore do not tell a caller
  // whether evaluation was not needed or the name is unknown.
  ShapeGeometry out{std::string(name), {}};
  if (preset_needs_evaluation(name, adjust, width, height)) {
    if (std::optional<std::vector<model::ShapePath>> paths =
            preset_paths(name, adjust, static_cast<double>(width), static_cast<double>(height))) {
      out.paths = std::move(*paths);
    }
  }
  return out;
}

std::optional<TextRect> preset_shape_text_rect(std::string_view name,
                                               std::span<const model::ShapeAdjust> adjust, int64_t width,
                                               int64_t height) {
  if (!preset_needs_evaluation(name, adjust, width, height)) return std::nullopt;
  return preset_text_rect(name, adjust, static_cast<double>(width), static_cast<double>(height));
}

std::optional<model::TextRect> preset_box_text_rect(std::string_view name, std::span<const model::ShapeAdjust> adjust,
                                                   int64_t width, int64_t height) {
  const std::optional<TextRect> rect = preset_shape_text_rect(name, adjust, width, height);
  if (!rect) return std::nullopt;
  // The evaluated rectangle is in percent of the box and the model's in fractions: a left edge of
  // 12.5 becomes 0.125.
  return model::TextRect{rect->left / 100.0, rect->top / 100.0, rect->right / 100.0, rect->bottom / 100.0};
}

PresetOutline preset_outline(std::string_view name, std::span<const model::ShapeAdjust> adjust, int64_t width,
                             int64_t height) {
  // Paths and rectangle are evaluated separately, each through its own memo, so a first call
  // builds the definition twice and a repeated one finds both results.
  return {preset_shape_geometry(name, adjust, width, height).paths, preset_box_text_rect(name, adjust, width, height)};
}

bool is_plain_preset_outline(std::string_view name, const std::vector<model::ShapePath>& paths, int64_t width,
                             int64_t height) {
  // A custom geometry has to be turned away by name: "custGeom" is no preset, so its outline would
  // come out empty below and match a shape without paths.
  if (name.empty() || name == "custGeom") return false;
  // The outline is computed afresh without adjust values and compared for equality, so width and
  // height must be those the paths were made for. Where the rule asks for no evaluation, only
  // empty paths match.
  return preset_shape_geometry(name, {}, width, height).paths == paths;
}

}  // namespace slides::drawingml
