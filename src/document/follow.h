// The one rule by which a value follows a change of what it was given.
#pragma once

#include <optional>

namespace slides::document {

// A value given `was` that now may be given `now` (a look its binding, its
// theme or its list level passes on): where it still shows `was` it takes
// `now`; where it shows anything else it is its own, and stays.
template <class T>
void follow_change(T& value, const T& was, const T& now) {
  if (value == was) value = now;
}

// The same for a look a run states or leaves to its text's style (none: the
// run shows the style's): a run showing `was` (its own value, else the
// style's as it was, `old_style`) shows `now`, left to the style (`style`,
// as it is now) where that shows it, else stated.
template <class T>
void follow_shown(std::optional<T>& value, const T& old_style, const T& style, const T& was, const T& now) {
  if (value.value_or(old_style) != was) return;
  if (now == style) {
    value.reset();
  } else {
    value = now;
  }
}

}  // namespace slides::document
