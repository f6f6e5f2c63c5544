#pragma once
// Integer arithmetic on EMU sizes wide enough that products and sums of any
// slide sizes cannot overflow.

namespace slides::model {

__extension__ typedef __int128 Wide;

// Division rounding toward minus infinity.
inline Wide floor_div(Wide a, Wide b) {
  Wide q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace slides::model
