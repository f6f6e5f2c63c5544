#include "document/element_versions.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fatal.h"

namespace slides::document {

namespace detail {

// Bytes [at, at + take) of a text give way to `put`.
struct TextPatch {
  size_t at = 0;
  size_t take = 0;
  std::string put;
};

// Items [at, at + take) of a list give way to `put`.
template <class T>
struct ListPatch {
  size_t at = 0;
  size_t take = 0;
  std::vector<T> put;
};

// A run whose text changed, and with it perhaps its format (the run as it
// becomes, its text left empty).
struct RunEdit {
  size_t index = 0;
  TextPatch text;
  std::unique_ptr<model::TextRun> format;
};

// What turns one state of an element into another.
struct Delta {
  // Another kind of element: the other state whole.
  std::unique_ptr<model::Element> whole;
  // The long fields, each patched where it differs (see LongFields).
  TextPatch text;
  // The runs keep their number and the edit changed some of them in place
  // (`run_edits`), or it replaced a stretch of them (`runs`).
  bool runs_in_place = false;
  std::vector<RunEdit> run_edits;
  ListPatch<model::TextRun> runs;
  ListPatch<model::ParagraphFormat> paragraphs;
  ListPatch<model::ShapePath> paths;
  ListPatch<model::TableRow> rows;
  ListPatch<model::SlidePoint> points;
  ListPatch<model::ShapeElement> shapes;
  bool chart_changed = false;
  model::Box<model::ChartView> chart;
  // Where the characters of the text stand in the text as read: each edit of
  // the text changes its pieces about the place it edited.
  ListPatch<model::TextOrigin> origins;
  // The other state's fields besides its long ones, when they differ (the
  // long ones left empty).
  std::unique_ptr<model::Element> frame;
};

struct VersionNode {
  VersionNode() = default;
  VersionNode(const VersionNode&) = delete;
  VersionNode& operator=(const VersionNode&) = delete;
  // A long line of differences is let go one node at a time, not by recursion.
  ~VersionNode() {
    std::shared_ptr<VersionNode> next = std::move(base);
    while (next && next.use_count() == 1) {
      std::shared_ptr<VersionNode> further = std::move(next->base);
      next.reset();
      next = std::move(further);
    }
  }

  // The group's copy, held by one state of the group. (Held apart: an element
  // record is large, and most states hold a difference only.)
  std::unique_ptr<model::Element> element;
  // Any other state: `delta` applied to the value of `base`.
  Delta delta;
  std::shared_ptr<VersionNode> base;
};

}  // namespace detail

namespace {

using detail::Delta;
using detail::ListPatch;
using detail::RunEdit;
using detail::TextPatch;
using detail::VersionNode;

// The fields of an element that can grow long: its text, runs and paragraph
// formats, its drawn paths, a table's rows, an ink's points, the shapes and
// chart of an opaque element. A difference patches each of them where it
// changed; every other field is short, and a difference holds them whole
// when one of them changed.
struct LongFields {
  std::string* text = nullptr;
  std::vector<model::TextRun>* runs = nullptr;
  std::vector<model::ParagraphFormat>* paragraphs = nullptr;
  std::vector<model::ShapePath>* paths = nullptr;
  std::vector<model::TableRow>* rows = nullptr;
  std::vector<model::SlidePoint>* points = nullptr;
  std::vector<model::ShapeElement>* shapes = nullptr;
  model::Box<model::ChartView>* chart = nullptr;
};

LongFields long_fields(model::Element& element) {
  LongFields f;
  if (auto* e = std::get_if<model::ShapeElement>(&element)) {
    f.text = &e->text;
    f.runs = &e->runs;
    f.paths = &e->paths;
  } else if (auto* e = std::get_if<model::TextElement>(&element)) {
    f.text = &e->text;
    f.runs = &e->runs;
    f.paragraphs = &e->paragraphs;
    f.paths = &e->paths;
  } else if (auto* e = std::get_if<model::PictureElement>(&element)) {
    f.paths = &e->paths;
  } else if (auto* e = std::get_if<model::TableElement>(&element)) {
    f.rows = &e->rows;
  } else if (auto* e = std::get_if<model::InkElement>(&element)) {
    f.points = &e->points;
  } else if (auto* e = std::get_if<model::OpaqueElement>(&element)) {
    f.shapes = &e->shapes;
    f.chart = &e->chart;
  }
  return f;
}

// The pieces of an element's record of where its text's characters stand in
// the text as read, where it holds some; none otherwise, and nothing is made
// to hold them.
std::vector<model::TextOrigin>* held_origins(model::Element& element) {
  const auto held = [](auto& e) -> std::vector<model::TextOrigin>* {
    if (std::as_const(e.provenance)->origins->pieces.empty()) return nullptr;
    return &e.provenance->origins->pieces;
  };
  if (auto* e = std::get_if<model::ShapeElement>(&element)) return held(*e);
  if (auto* e = std::get_if<model::TextElement>(&element)) return held(*e);
  return nullptr;
}

// The same pieces, made to be held where the element has a text; none for
// other kinds.
std::vector<model::TextOrigin>* origins_to_write(model::Element& element) {
  if (auto* e = std::get_if<model::ShapeElement>(&element)) return &e->provenance->origins->pieces;
  if (auto* e = std::get_if<model::TextElement>(&element)) return &e->provenance->origins->pieces;
  return nullptr;
}

// Sets the pieces of an element's origins aside (swapped with empty ones)
// for the guard's life, as LongFieldsAside does the long fields.
class OriginsAside {
 public:
  explicit OriginsAside(model::Element& element) : held_(held_origins(element)) {
    if (held_ != nullptr) held_->swap(saved_);
  }
  ~OriginsAside() {
    if (held_ != nullptr) held_->swap(saved_);
  }
  OriginsAside(const OriginsAside&) = delete;
  OriginsAside& operator=(const OriginsAside&) = delete;

 private:
  std::vector<model::TextOrigin>* held_;
  std::vector<model::TextOrigin> saved_;
};

template <class T>
void swap_if(T* a, T* b) {
  if (a != nullptr && b != nullptr) a->swap(*b);
}

// Swaps the long fields of two elements of one kind.
void swap_long_fields(const LongFields& a, const LongFields& b) noexcept {
  swap_if(a.text, b.text);
  swap_if(a.runs, b.runs);
  swap_if(a.paragraphs, b.paragraphs);
  swap_if(a.paths, b.paths);
  swap_if(a.rows, b.rows);
  swap_if(a.points, b.points);
  swap_if(a.shapes, b.shapes);
  if (a.chart != nullptr && b.chart != nullptr) std::swap(*a.chart, *b.chart);
}

// Room for the long fields of any kind.
struct LongFieldsStore {
  std::string text;
  std::vector<model::TextRun> runs;
  std::vector<model::ParagraphFormat> paragraphs;
  std::vector<model::ShapePath> paths;
  std::vector<model::TableRow> rows;
  std::vector<model::SlidePoint> points;
  std::vector<model::ShapeElement> shapes;
  model::Box<model::ChartView> chart;
  LongFields fields() { return LongFields{&text, &runs, &paragraphs, &paths, &rows, &points, &shapes, &chart}; }
};

// Sets the long fields of two elements of the same kind aside (swapped with
// empty ones) for the guard's life, so that the rest of them can be compared
// and copied cheaply.
class LongFieldsAside {
 public:
  LongFieldsAside(model::Element& a, model::Element& b) : a_(long_fields(a)), b_(long_fields(b)) { swap_all(); }
  ~LongFieldsAside() { swap_all(); }
  LongFieldsAside(const LongFieldsAside&) = delete;
  LongFieldsAside& operator=(const LongFieldsAside&) = delete;

 private:
  void swap_all() noexcept {
    swap_long_fields(a_, a_saved_.fields());
    swap_long_fields(b_, b_saved_.fields());
  }
  LongFields a_, b_;
  LongFieldsStore a_saved_, b_saved_;
};

// The texts an edit changes can be megabytes long and differ in a few bytes:
// their common ends are compared a block at a time by the C library, then
// byte by byte within the block where they part.
constexpr size_t kCompareBlock = 256;

// How many bytes two texts share at their start.
size_t common_head(std::string_view a, std::string_view b) {
  const size_t shorter = std::min(a.size(), b.size());
  size_t head = 0;
  while (shorter - head >= kCompareBlock && std::memcmp(a.data() + head, b.data() + head, kCompareBlock) == 0) {
    head += kCompareBlock;
  }
  while (head < shorter && a[head] == b[head]) ++head;
  return head;
}

// How many bytes two texts share at their end, at most `limit`.
size_t common_tail(std::string_view a, std::string_view b, size_t limit) {
  size_t tail = 0;
  while (limit - tail >= kCompareBlock &&
         std::memcmp(a.data() + a.size() - tail - kCompareBlock, b.data() + b.size() - tail - kCompareBlock,
                     kCompareBlock) == 0) {
    tail += kCompareBlock;
  }
  while (tail < limit && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  return tail;
}

TextPatch text_patch(const std::string& from, const std::string& to) {
  const size_t head = common_head(from, to);
  const size_t tail = common_tail(from, to, std::min(from.size(), to.size()) - head);
  return TextPatch{head, from.size() - head - tail, to.substr(head, to.size() - head - tail)};
}

std::string patched(const std::string& text, const TextPatch& patch) {
  if (patch.at > text.size() || patch.take > text.size() - patch.at) fatal("правка текста за пределами текста");
  std::string out;
  out.reserve(text.size() - patch.take + patch.put.size());
  out.append(text, 0, patch.at).append(patch.put).append(text, patch.at + patch.take, std::string::npos);
  return out;
}

// How many items two lists share at their start and, after that, at their end.
template <class T>
std::pair<size_t, size_t> common_ends(const std::vector<T>& a, const std::vector<T>& b) {
  const size_t shorter = std::min(a.size(), b.size());
  size_t head = 0;
  while (head < shorter && a[head] == b[head]) ++head;
  size_t tail = 0;
  while (tail < shorter - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  return {head, tail};
}

template <class T>
ListPatch<T> list_patch(const std::vector<T>& from, const std::vector<T>& to) {
  auto [head, tail] = common_ends(from, to);
  ListPatch<T> patch;
  patch.at = head;
  patch.take = from.size() - head - tail;
  patch.put.assign(to.begin() + static_cast<std::ptrdiff_t>(head),
                   to.end() - static_cast<std::ptrdiff_t>(tail));
  return patch;
}

template <class T>
bool changes_nothing(const ListPatch<T>& patch) {
  return patch.take == 0 && patch.put.empty();
}

template <class T>
void apply_patch(std::vector<T>& list, const ListPatch<T>& patch) {
  if (patch.at > list.size() || patch.take > list.size() - patch.at) fatal("правка списка за пределами списка");
  if (changes_nothing(patch)) return;
  const auto at = list.begin() + static_cast<std::ptrdiff_t>(patch.at);
  list.insert(list.erase(at, at + static_cast<std::ptrdiff_t>(patch.take)), patch.put.begin(), patch.put.end());
}

template <class T>
void apply_patch(std::vector<T>* list, const ListPatch<T>& patch) {
  if (list != nullptr) {
    apply_patch(*list, patch);
  } else if (!changes_nothing(patch)) {
    fatal("правка поля, которого у элемента нет");
  }
}

template <class T>
void patch_between(std::vector<T>* from, std::vector<T>* to, ListPatch<T>& patch) {
  if (from != nullptr && to != nullptr) patch = list_patch(*from, *to);
}

// The runs' difference: each changed run in place when their number stays,
// else the stretch between the runs both lists share at their ends.
void runs_delta(std::vector<model::TextRun>& from, std::vector<model::TextRun>& to, Delta& delta) {
  auto [head, tail] = common_ends(from, to);
  const size_t changed_from = from.size() - head - tail;
  const size_t changed_to = to.size() - head - tail;
  if (changed_from != changed_to) {
    delta.runs = list_patch(from, to);
    return;
  }
  delta.runs_in_place = true;
  for (size_t i = head; i < head + changed_from; ++i) {
    RunEdit edit;
    edit.index = i;
    edit.text = text_patch(from[i].text, to[i].text);
    std::string a;
    std::string b;
    a.swap(from[i].text);
    b.swap(to[i].text);
    const bool same_format = from[i] == to[i];
    try {
      if (!same_format) edit.format = std::make_unique<model::TextRun>(to[i]);
    } catch (...) {
      a.swap(from[i].text);
      b.swap(to[i].text);
      throw;
    }
    a.swap(from[i].text);
    b.swap(to[i].text);
    delta.run_edits.push_back(std::move(edit));
  }
}

// What turns `from` into `to`. Both are only borrowed: their long fields are
// set aside for a moment and put back. Fields that records' equality passes
// over (what an element keeps of its theme's looks) count too: a state gives
// them back as well.
Delta delta_between(model::Element& from, model::Element& to) {
  const model::StrictEquality strict;
  Delta delta;
  if (from.index() != to.index()) {
    delta.whole = std::make_unique<model::Element>(to);
    return delta;
  }
  const LongFields a = long_fields(from);
  const LongFields b = long_fields(to);
  if (a.text != nullptr) delta.text = text_patch(*a.text, *b.text);
  if (a.runs != nullptr) runs_delta(*a.runs, *b.runs, delta);
  patch_between(a.paragraphs, b.paragraphs, delta.paragraphs);
  patch_between(a.paths, b.paths, delta.paths);
  patch_between(a.rows, b.rows, delta.rows);
  patch_between(a.points, b.points, delta.points);
  patch_between(a.shapes, b.shapes, delta.shapes);
  if (a.chart != nullptr && !(*a.chart == *b.chart)) {
    delta.chart_changed = true;
    delta.chart = *b.chart;
  }
  {
    static const std::vector<model::TextOrigin> kNone;
    const std::vector<model::TextOrigin>* was = held_origins(from);
    const std::vector<model::TextOrigin>* now = held_origins(to);
    delta.origins = list_patch(was != nullptr ? *was : kNone, now != nullptr ? *now : kNone);
  }
  LongFieldsAside aside(from, to);
  OriginsAside from_origins(from);
  OriginsAside to_origins(to);
  if (!(from == to)) delta.frame = std::make_unique<model::Element>(to);
  return delta;
}

// A copy of `from` with the difference applied.
model::Element applied(const Delta& delta, const model::Element& from) {
  if (delta.whole) return *delta.whole;
  model::Element out = from;
  if (delta.frame) {
    model::Element frame = *delta.frame;
    if (frame.index() != out.index()) fatal("рамка правки другого рода, чем элемент");
    swap_long_fields(long_fields(frame), long_fields(out));
    // The frame holds no pieces of the origins: those of `from` go on.
    std::vector<model::TextOrigin> origins;
    if (std::vector<model::TextOrigin>* held = held_origins(out)) origins.swap(*held);
    out = std::move(frame);
    if (!origins.empty()) origins_to_write(out)->swap(origins);
  }
  if (!changes_nothing(delta.origins)) {
    std::vector<model::TextOrigin>* origins = origins_to_write(out);
    if (origins == nullptr) fatal("правка происхождения текста у элемента без текста");
    apply_patch(*origins, delta.origins);
  }
  const LongFields fields = long_fields(out);
  if (fields.text != nullptr) {
    if (delta.text.take != 0 || !delta.text.put.empty()) *fields.text = patched(*fields.text, delta.text);
  } else if (delta.text.take != 0 || !delta.text.put.empty()) {
    fatal("правка текста у элемента без текста");
  }
  if (delta.runs_in_place) {
    if (fields.runs == nullptr) fatal("правка отрезка у элемента без текста");
    for (const RunEdit& edit : delta.run_edits) {
      if (edit.index >= fields.runs->size()) fatal("правка отрезка за пределами отрезков");
      model::TextRun& run = (*fields.runs)[edit.index];
      std::string text = patched(run.text, edit.text);
      if (edit.format) {
        model::TextRun formatted = *edit.format;
        formatted.text = std::move(text);
        run = std::move(formatted);
      } else {
        run.text = std::move(text);
      }
    }
  } else {
    apply_patch(fields.runs, delta.runs);
  }
  apply_patch(fields.paragraphs, delta.paragraphs);
  apply_patch(fields.paths, delta.paths);
  apply_patch(fields.rows, delta.rows);
  apply_patch(fields.points, delta.points);
  apply_patch(fields.shapes, delta.shapes);
  if (delta.chart_changed) {
    if (fields.chart == nullptr) fatal("правка диаграммы у элемента без диаграммы");
    *fields.chart = delta.chart;
  }
  return out;
}

// The node's value: the group's copy moves to it first, one difference at a
// time. Each move is made whole before anything changes, so a failed
// allocation leaves every state's value as it was.
model::Element& materialise(const std::shared_ptr<VersionNode>& node) {
  std::vector<std::shared_ptr<VersionNode>> path;
  for (std::shared_ptr<VersionNode> at = node; at != nullptr; at = at->base) {
    path.push_back(at);
    if (at->element) break;
  }
  if (!path.back()->element) fatal("у группы состояний нет копии");
  for (size_t i = path.size() - 1; i-- > 0;) {
    VersionNode& to = *path[i];
    VersionNode& from = *path[i + 1];
    auto value = std::make_unique<model::Element>(applied(to.delta, *from.element));
    Delta back = delta_between(*value, *from.element);
    to.element = std::move(value);
    to.delta = Delta{};
    to.base.reset();
    from.element.reset();
    from.delta = std::move(back);
    from.base = path[i];
  }
  return *node->element;
}

}  // namespace

ElementVersion ElementVersion::of(model::Element element) {
  auto node = std::make_shared<VersionNode>();
  node->element = std::make_unique<model::Element>(std::move(element));
  return ElementVersion(std::move(node));
}

ElementVersion ElementVersion::after(const ElementVersion& base, model::Element next) {
  if (!base) return of(std::move(next));
  model::Element& old = materialise(base.node_);
  auto node = std::make_shared<VersionNode>();
  node->element = std::make_unique<model::Element>(std::move(next));
  Delta back = delta_between(*node->element, old);
  VersionNode& kept = *base.node_;
  kept.element.reset();
  kept.delta = std::move(back);
  kept.base = node;
  return ElementVersion(std::move(node));
}

bool ElementVersion::equals(const model::Element& element) const {
  return node_ != nullptr && materialise(node_) == element;
}

bool ElementVersion::holds_exactly(const model::Element& element) const {
  const model::StrictEquality strict;
  return equals(element);
}

model::Element ElementVersion::value() const { return read(); }

const model::Element& ElementVersion::read() const {
  if (node_ == nullptr) fatal("состояние элемента не задано");
  return materialise(node_);
}

ElementVersion ElementVersion::Weak::lock() const { return ElementVersion(node_.lock()); }

ElementVersion::Weak ElementVersion::weak() const {
  Weak out;
  out.node_ = node_;
  return out;
}

}  // namespace slides::document
