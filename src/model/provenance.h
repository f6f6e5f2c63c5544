// What a record knows of where its values came from, beside the values.
//
// A deck record is a plain value: its fields are what the session shows, what
// its JSON form holds and what its equality compares. Beside them some records
// keep what the package reader knew when it made them and the JSON form cannot
// say: the theme colour a colour was written as, the theme font a typeface
// names, what a level passes on to the placeholders bound to it, the text its
// part held. Theme changes, list level changes, layout changes and the package
// writer read it so that a value keeps following what it was read from.
//
// Each record that keeps any holds it in one member, `provenance`, of type
// Provenance<XProvenance>, where XProvenance is a plain record defined, with
// what each of its fields is for, just before the record that holds it:
//
//   values (fill.h, text.h, slide.h, table.h, chart.h)
//     ColorProvenance        a gradient stop, shadow, glow, fill overlay,
//                            table style fill, placeholder geometry fill
//     CellProvenance         a table cell
//     DuotoneProvenance      a picture fill, a picture's recolouring
//     PatternProvenance      a pattern fill
//     RunProvenance          a text run
//     LevelProvenance        a list level of a text style
//     SeriesProvenance       a chart series
//     ChartProvenance        a chart
//     ThemeProvenance        a theme (theme.h)
//   elements (element.h)
//     ShapeProvenance, TextProvenance, PictureProvenance
//   parts (slide.h, deck.h)
//     PlaceholderProvenance  a layout or master placeholder
//     SlideProvenance, LayoutProvenance, MasterProvenance, DeckProvenance
//
// (A provenance record sits beside its holder, not here, because the two
// nest both ways: a run's comes before the run, a text element's holds runs.)
//
// Every field of a provenance record defaults to "nothing known", which is
// what a record made in the session holds until something sets it.
//
// Provenance<T> holds its T on the heap, and none until something is set (a
// T of defaults given whole leaves it none): most records hold nothing, and a
// record that holds nothing costs a pointer. A const record that holds none
// reads a T of defaults. A copy of a record copies its T, so what -> reaches
// on one copy is never another's. Its users reach the fields through -> and *
// alone.
#pragma once

#include <memory>
#include <utility>

namespace slides::model {

namespace detail {
inline thread_local bool t_strict_equality = false;
}

// While one lives, on its thread, records compare their provenance too: for
// those who must tell apart two values that records' equality takes for one
// (the history, which gives back every state exactly).
class StrictEquality {
 public:
  StrictEquality() : outer_(detail::t_strict_equality) { detail::t_strict_equality = true; }
  ~StrictEquality() { detail::t_strict_equality = outer_; }
  StrictEquality(const StrictEquality&) = delete;
  StrictEquality& operator=(const StrictEquality&) = delete;

  // Whether one lives on this thread.
  static bool on() { return detail::t_strict_equality; }

 private:
  bool outer_;
};

// The provenance member of a record: copied and moved with its record, left
// out of the record's equality (except while a StrictEquality lives) and, by
// not being described, of its JSON form. Read and set its fields through ->.
template <class T>
class Provenance {
 public:
  Provenance() = default;
  Provenance(T value) {
    if (!(value == defaults())) held_ = std::make_unique<T>(std::move(value));
  }
  Provenance(const Provenance& other) : held_(other.held_ ? std::make_unique<T>(*other.held_) : nullptr) {}
  Provenance(Provenance&&) noexcept = default;
  // Assigned in place where this one holds a T, so that what -> reached on it
  // stays its own.
  Provenance& operator=(const Provenance& other) {
    if (held_) {
      if (this != &other) *held_ = *other;
    } else if (other.held_) {
      held_ = std::make_unique<T>(*other.held_);
    }
    return *this;
  }
  Provenance& operator=(Provenance&&) noexcept = default;

  const T& operator*() const { return held_ ? *held_ : defaults(); }
  T& operator*() { return own(); }
  const T* operator->() const { return &**this; }
  T* operator->() { return &own(); }

  bool operator==(const Provenance& other) const {
    return !detail::t_strict_equality || (!held_ && !other.held_) || **this == *other;
  }

 private:
  static const T& defaults() {
    static const T value{};
    return value;
  }
  T& own() {
    if (!held_) held_ = std::make_unique<T>();
    return *held_;
  }

  std::unique_ptr<T> held_;
};

// Leaves a provenance that holds nothing but defaults holding none: for a
// reader that sets fields as it finds them, found or not. A provenance held
// within it counts (a text's origins within its TextProvenance): one that
// holds only that holds something.
template <class T>
void drop_defaults(Provenance<T>& provenance) {
  const Provenance<T> none;
  // Records' equality leaves the provenance they hold out; here it counts.
  const StrictEquality strict;
  const T& held = *std::as_const(provenance);
  if (&held != &*none && held == *none) provenance = Provenance<T>();
}

}  // namespace slides::model
