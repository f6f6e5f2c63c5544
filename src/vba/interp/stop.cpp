/*
 * Turns a RunError into the matching side of a Stop; each typed accessor checks the held side and
 * calls fatal on a mismatch before std::get could throw.
 */
#include "vba/interp/stop.h"

#include "base/fatal.h"
#include "vba/interp/interp_texts.h"

namespace slides::vba {

Stop::Stop(RunError error) {
  if (error.is_error()) {
    value_.emplace<0>(error.error());
  } else {
    value_.emplace<1>(error.fault());
  }
}

const VbaError& Stop::error() const {
  if (!is_error()) fatal(interp_texts::kWrongStopSide);
  return std::get<0>(value_);
}

VbaError& Stop::error() {
  if (!is_error()) fatal(interp_texts::kWrongStopSide);
  return std::get<0>(value_);
}

const Fault& Stop::fault() const {
  if (!is_fault()) fatal(interp_texts::kWrongStopSide);
  return std::get<1>(value_);
}

}  // namespace slides::vba
