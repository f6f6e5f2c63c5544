// How a placeholder binds to one of a list of placeholders of its layout or
// master, and the order of the level lists it then inherits: the reader binds
// markup by these rules, the session its records, so that both find the same
// ones in the same order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace slides::model {

// The placeholder of a list a placeholder of (idx, kind) binds to, or none;
// `ambiguous` where the list holds several it could bind to and none more
// than the others.
template <class T>
struct ListBinding {
  const T* bound = nullptr;
  bool ambiguous = false;
};

// The one of the list with the idx (when there is one): of the kind where
// several share the idx and one of them is (a slide number of idx 12 binds to
// its layout's slide number of idx 12, not to a body before it that repeats the
// idx), else the first, whatever its kind; else the only one of the kind; else
// among several of the kind the single one whose idx (0 when it has none) is
// the wanted one (0 when none is wanted). `idx_of(item)` gives an item's idx as
// an optional, `of_kind(item)` whether it is of the wanted kind.
template <class T, class IdxOf, class OfKind>
ListBinding<T> bind_in_list(const std::vector<T>& list, std::optional<uint32_t> idx, IdxOf idx_of, OfKind of_kind) {
  if (idx) {
    const T* first = nullptr;
    for (const T& item : list) {
      if (idx_of(item) != idx) continue;
      if (of_kind(item)) return {&item, false};
      if (first == nullptr) first = &item;
    }
    if (first != nullptr) return {first, false};
  }
  const T* only = nullptr;
  size_t count = 0;
  for (const T& item : list) {
    if (!of_kind(item)) continue;
    only = &item;
    ++count;
  }
  if (count <= 1) return {only, false};
  const uint32_t wanted = idx.value_or(0);
  const T* found = nullptr;
  for (const T& item : list) {
    if (!of_kind(item) || idx_of(item).value_or(0) != wanted) continue;
    if (found != nullptr) return {nullptr, true};
    found = &item;
  }
  return {found, found == nullptr};
}

// What a slide placeholder of (idx, kind) binds to on its layout and its
// master: the layout's placeholder by its idx and kind, then the master's by
// kind alone, each by bind_in_list (a null list binds none); neither, and
// `ambiguous`, where either list holds several it could bind to. A master
// holds placeholders of few kinds: where it has none of the kind, the one of
// the kind that stands in for it there (`of_stand_in`: a subtitle's is the
// body) is bound, where exactly one binds by that kind; several bind none.
template <class T>
struct PartsBinding {
  const T* layout = nullptr;
  const T* master = nullptr;
  bool ambiguous = false;
};

template <class T, class IdxOf, class OfKind, class OfStandIn>
PartsBinding<T> bind_on_parts(const std::vector<T>* layout, const std::vector<T>* master, std::optional<uint32_t> idx,
                              IdxOf idx_of, OfKind of_kind, OfStandIn of_stand_in) {
  PartsBinding<T> out;
  if (layout != nullptr) {
    const ListBinding<T> on = bind_in_list(*layout, idx, idx_of, of_kind);
    if (on.ambiguous) return {nullptr, nullptr, true};
    out.layout = on.bound;
  }
  if (master != nullptr) {
    const ListBinding<T> on = bind_in_list(*master, std::nullopt, idx_of, of_kind);
    if (on.ambiguous) return {nullptr, nullptr, true};
    out.master = on.bound;
    if (out.master == nullptr) out.master = bind_in_list(*master, std::nullopt, idx_of, of_stand_in).bound;
  }
  return out;
}

// The level lists a slide placeholder's text takes its looks from, nearest
// first: its own list style; what it binds to on its layout (the layout's
// placeholder, or the placeholder shape of its idx that the layout's list
// leaves out); the master's placeholder of its kind; the master's text style
// of its kind; beneath them all, the presentation's default text style. A
// link that is not there (or that a side keeps in another form) is null.
template <class Levels>
struct LevelChain {
  const Levels* own = nullptr;
  const Levels* layout = nullptr;
  const Levels* master = nullptr;
  const Levels* textStyle = nullptr;
  const Levels* presentation = nullptr;

  // The links that are there, in order, held in place (no more than five).
  struct Links {
    std::array<const Levels*, 5> items{};
    size_t count = 0;
    const Levels* const* begin() const { return items.data(); }
    const Levels* const* end() const { return items.data() + count; }
    const Levels* const* data() const { return items.data(); }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
  };

  // What the binding gives: the layout's, the master's and its text style's.
  Links bound() const { return present({layout, master, textStyle}); }
  // Every link there, nearest first.
  Links nearest_first() const { return present({own, layout, master, textStyle, presentation}); }

 private:
  static Links present(std::initializer_list<const Levels*> links) {
    Links out;
    for (const Levels* link : links) {
      if (link != nullptr) out.items[out.count++] = link;
    }
    return out;
  }
};

}  // namespace slides::model
