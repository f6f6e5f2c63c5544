// Failures as values: a Result holds either the value of a call or its error.
#pragma once

#include <type_traits>
#include <utility>
#include <variant>

#include "base/fatal.h"

namespace slides {

// The error side of a Result, built with `err(...)` so that T and E may be the same type.
template <class E>
struct Err {
  E error;
};

// Decays the type so that the Err holds its own object: an lvalue is copied in, an rvalue is
// moved, and a string literal is kept as a const char*.
template <class E>
Err<std::decay_t<E>> err(E&& error) {
  return Err<std::decay_t<E>>{std::forward<E>(error)};
}

// Alternative 0 of the variant is the value and 1 the error. They are reached by index, not by
// type, which keeps them apart when T and E are the same. Asking for the side that is not held
// ends in fatal.
template <class T, class E>
class [[nodiscard]] Result {
 public:
  using value_type = T;
  using error_type = E;

  Result(const T& value) : data_(std::in_place_index<0>, value) {}
  Result(T&& value) : data_(std::in_place_index<0>, std::move(value)) {}
  // Lets a function return anything T can be built from. T and Result themselves are shut out so
  // that they go to their own constructors.
  template <class U, class = std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                              !std::is_same_v<std::decay_t<U>, T> &&
                                              !std::is_same_v<std::decay_t<U>, Result>>>
  Result(U&& value) : data_(std::in_place_index<0>, std::forward<U>(value)) {}
  template <class G>
  Result(Err<G> e) : data_(std::in_place_index<1>, std::move(e.error)) {}

  bool ok() const { return data_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return checked_value(); }
  // The cast only lets the const form share the check, which reads the index and returns a
  // reference without changing anything.
  const T& value() const& { return const_cast<Result*>(this)->checked_value(); }
  // Moving the value out does not change the index, so ok() stays true over a moved-from value.
  T&& value() && { return std::move(checked_value()); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(checked_value()); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  E& error() & { return checked_error(); }
  const E& error() const& { return const_cast<Result*>(this)->checked_error(); }
  E&& error() && { return std::move(checked_error()); }

  template <class U>
  T value_or(U&& fallback) const& {
    // Copies the held value out and, unlike value(), never calls fatal for an error; the caller
    // has evaluated the fallback's expression either way.
    return ok() ? std::get<0>(data_) : static_cast<T>(std::forward<U>(fallback));
  }

 private:
  T& checked_value() {
    if (data_.index() != 0) fatal("результат без значения");
    return std::get<0>(data_);
  }
  E& checked_error() {
    if (data_.index() != 1) fatal("результат без ошибки");
    return std::get<1>(data_);
  }
  std::variant<T, E> data_;
};

// A Result of a call that gives nothing back but may fail.
template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  using value_type = void;
  using error_type = E;

  // A default-made Result is a success, so a function with nothing to give back returns {}.
  Result() = default;
  template <class G>
  Result(Err<G> e) : failed_(true), error_(std::move(e.error)) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  void value() const {
    if (failed_) fatal("результат без значения");
  }
  E& error() & {
    if (!failed_) fatal("результат без ошибки");
    return error_;
  }
  const E& error() const& { return const_cast<Result*>(this)->error(); }
  // Within the body *this is an lvalue, so this calls the checked & form, not itself.
  E&& error() && { return std::move(error()); }

 private:
  bool failed_ = false;
  // Exists even on success, so E must be default-constructible; error() refuses to show it then.
  E error_{};
};

}  // namespace slides

// Returns the error of `expr` from the enclosing function, or yields its value.
#define SLIDES_TRY(expr)                                              \
  __extension__({                                                                  \
    auto&& slides_try_result_ = (expr);                               \
    if (!slides_try_result_.ok())                                     \
      return ::slides::err(std::move(slides_try_result_).error());    \
    std::move(slides_try_result_).value();                            \
  })
