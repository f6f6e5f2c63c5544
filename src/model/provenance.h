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
//     RunProvenance          a text run
//     LevelProvenance        a list level of a text style
//     SeriesProvenance       a chart series
//     ChartProvenance        a chart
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
// Provenance<T> holds its T in place, so a copy of a record copies its
// provenance as it copied those fields before they were gathered. Its users
// reach the fields through -> and * alone, so that it can come to hold a large
// or mostly empty T otherwise (shared, say) without a change where it is used.
#pragma once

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
  Provenance(T value) : value_(std::move(value)) {}

  const T& operator*() const { return value_; }
  T& operator*() { return value_; }
  const T* operator->() const { return &value_; }
  T* operator->() { return &value_; }

  bool operator==(const Provenance& other) const { return !detail::t_strict_equality || value_ == other.value_; }

 private:
  T value_{};
};

}  // namespace slides::model
