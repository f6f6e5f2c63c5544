// The one rule by which a value follows a change of what it was given.
#pragma once

namespace slides::document {

// A value given `was` that now may be given `now` (a look its binding, its
// theme or its list level passes on): where it still shows `was` it takes
// `now`; where it shows anything else it is its own, and stays.
template <class T>
void follow_change(T& value, const T& was, const T& now) {
  if (value == was) value = now;
}

}  // namespace slides::document
