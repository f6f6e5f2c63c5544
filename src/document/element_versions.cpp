#include "document/element_versions.h"

#include <optional>
#include <string>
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
  // Another kind of element, or one without text: the other state whole.
  std::unique_ptr<model::Element> whole;
  TextPatch text;
  // The runs keep their number and the edit changed some of them in place
  // (`run_edits`), or it replaced a stretch of them (`runs`).
  bool runs_in_place = false;
  std::vector<RunEdit> run_edits;
  ListPatch<model::TextRun> runs;
  ListPatch<model::ParagraphFormat> paragraphs;
  // The other state's fields besides its text, runs and paragraph formats,
  // when they differ (those three left empty).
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

// The fields that text edits change.
struct TextFields {
  std::string* text = nullptr;
  std::vector<model::TextRun>* runs = nullptr;
  std::vector<model::ParagraphFormat>* paragraphs = nullptr;
};

std::optional<TextFields> text_fields(model::Element& element) {
  if (auto* shape = std::get_if<model::ShapeElement>(&element)) return TextFields{&shape->text, &shape->runs, nullptr};
  if (auto* text = std::get_if<model::TextElement>(&element)) {
    return TextFields{&text->text, &text->runs, &text->paragraphs};
  }
  return std::nullopt;
}

// Sets the text fields of two elements of the same kind aside (swapped with
// empty ones) for the guard's life, so that the rest of them can be compared
// and copied cheaply.
class TextFieldsAside {
 public:
  TextFieldsAside(TextFields a, TextFields b) : a_(a), b_(b) { swap_all(); }
  ~TextFieldsAside() { swap_all(); }
  TextFieldsAside(const TextFieldsAside&) = delete;
  TextFieldsAside& operator=(const TextFieldsAside&) = delete;

 private:
  void swap_all() noexcept {
    a_.text->swap(a_saved_.text);
    a_.runs->swap(a_saved_.runs);
    b_.text->swap(b_saved_.text);
    b_.runs->swap(b_saved_.runs);
    if (a_.paragraphs != nullptr) a_.paragraphs->swap(a_saved_.paragraphs);
    if (b_.paragraphs != nullptr) b_.paragraphs->swap(b_saved_.paragraphs);
  }
  struct Saved {
    std::string text;
    std::vector<model::TextRun> runs;
    std::vector<model::ParagraphFormat> paragraphs;
  };
  TextFields a_, b_;
  Saved a_saved_, b_saved_;
};

TextPatch text_patch(const std::string& from, const std::string& to) {
  const size_t shorter = std::min(from.size(), to.size());
  size_t head = 0;
  while (head < shorter && from[head] == to[head]) ++head;
  size_t tail = 0;
  while (tail < shorter - head && from[from.size() - 1 - tail] == to[to.size() - 1 - tail]) ++tail;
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
std::vector<T> patched(const std::vector<T>& list, const ListPatch<T>& patch) {
  if (patch.at > list.size() || patch.take > list.size() - patch.at) fatal("правка списка за пределами списка");
  std::vector<T> out;
  out.reserve(list.size() - patch.take + patch.put.size());
  const auto at = list.begin() + static_cast<std::ptrdiff_t>(patch.at);
  out.insert(out.end(), list.begin(), at);
  out.insert(out.end(), patch.put.begin(), patch.put.end());
  out.insert(out.end(), at + static_cast<std::ptrdiff_t>(patch.take), list.end());
  return out;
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

// Equality passes over what an element keeps of its theme's looks; a state
// must give that back too. (Within the fields, where a fill or style keeps the
// theme colour it was read as, two states of one element never differ: text
// edits leave those fields as they are.)
bool same_theme_looks(const model::Element& a, const model::Element& b) {
  if (const auto* x = std::get_if<model::ShapeElement>(&a)) {
    return x->themeLooks.value == std::get<model::ShapeElement>(b).themeLooks.value;
  }
  if (const auto* x = std::get_if<model::TextElement>(&a)) {
    return x->themeLooks.value == std::get<model::TextElement>(b).themeLooks.value;
  }
  return true;
}

// What turns `from` into `to`. Both are only borrowed: their text fields are
// set aside for a moment and put back.
Delta delta_between(model::Element& from, model::Element& to) {
  Delta delta;
  auto a = text_fields(from);
  auto b = text_fields(to);
  if (!a || !b || from.index() != to.index()) {
    delta.whole = std::make_unique<model::Element>(to);
    return delta;
  }
  delta.text = text_patch(*a->text, *b->text);
  runs_delta(*a->runs, *b->runs, delta);
  if (a->paragraphs != nullptr) delta.paragraphs = list_patch(*a->paragraphs, *b->paragraphs);
  TextFieldsAside aside(*a, *b);
  if (!(from == to) || !same_theme_looks(from, to)) delta.frame = std::make_unique<model::Element>(to);
  return delta;
}

// A copy of `from` with the difference applied.
model::Element applied(const Delta& delta, const model::Element& from) {
  if (delta.whole) return *delta.whole;
  model::Element out = from;
  if (delta.frame) {
    model::Element frame = *delta.frame;
    auto a = text_fields(frame);
    auto b = text_fields(out);
    if (!a || !b) fatal("рамка правки текста без текста");
    a->text->swap(*b->text);
    a->runs->swap(*b->runs);
    if (a->paragraphs != nullptr && b->paragraphs != nullptr) a->paragraphs->swap(*b->paragraphs);
    out = std::move(frame);
  }
  auto fields = text_fields(out);
  if (!fields) fatal("правка текста у элемента без текста");
  *fields->text = patched(*fields->text, delta.text);
  if (delta.runs_in_place) {
    for (const RunEdit& edit : delta.run_edits) {
      if (edit.index >= fields->runs->size()) fatal("правка отрезка за пределами отрезков");
      model::TextRun& run = (*fields->runs)[edit.index];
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
    *fields->runs = patched(*fields->runs, delta.runs);
  }
  if (fields->paragraphs != nullptr) *fields->paragraphs = patched(*fields->paragraphs, delta.paragraphs);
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

ElementVersion ElementVersion::of(const model::Element& element) {
  auto node = std::make_shared<VersionNode>();
  node->element = std::make_unique<model::Element>(element);
  return ElementVersion(std::move(node));
}

ElementVersion ElementVersion::after(const ElementVersion& base, model::Element next) {
  if (!base) return of(next);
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

model::Element ElementVersion::value() const {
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
