// How the work of the interpreter ends when it does not simply go on: a
// trappable runtime error, a fault that stops the run, or the End statement.
// Every instruction answers a Status; every service that yields a value answers
// a Flow of that value.
#pragma once

#include <utility>
#include <variant>

#include "base/result.h"
#include "vba/runtime/run_error.h"

namespace slides::vba {

// The End statement: the whole run ends now and completes without a value.
struct EndRun {
  bool operator==(const EndRun&) const = default;
};

class Stop {
 public:
  Stop() = default;
  Stop(VbaError error) : value_(std::in_place_index<0>, std::move(error)) {}
  Stop(Fault fault) : value_(std::in_place_index<1>, std::move(fault)) {}
  Stop(EndRun end) : value_(end) {}
  Stop(RunError error);

  bool is_error() const { return value_.index() == 0; }
  bool is_fault() const { return value_.index() == 1; }
  bool is_end() const { return value_.index() == 2; }
  bool is_error_number(int32_t number) const { return is_error() && error().number == number; }
  bool is_fault_kind(FaultKind kind) const { return is_fault() && fault().kind == kind; }

  // The side it holds; asking for another is a broken invariant.
  const VbaError& error() const;
  const Fault& fault() const;
  VbaError& error();

  bool operator==(const Stop&) const = default;

 private:
  std::variant<VbaError, Fault, EndRun> value_;
};

// The answer of an instruction: go on, or stop as the Stop says.
using Status = Result<void, Stop>;

// The answer of a service that yields a value.
template <class T>
using Flow = Result<T, Stop>;

inline Status go_on() { return {}; }

// A Result whose failure is a VbaError or a RunError, as a Flow.
template <class T, class E>
Flow<T> as_flow(Result<T, E> result) {
  if (!result.ok()) return err(Stop(std::move(result).error()));
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(result).value();
  }
}

}  // namespace slides::vba
