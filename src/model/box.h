// Small value wrappers used by deck records.
//
// Box<T>        an optional T held through an owning pointer (for large or
//               recursive records): copies deeply, == compares the contents.
// Settable<T>   three states: unset, set to nothing (cleared), set to a value.
// Uncompared<T> a field that is copied with its record but is left out of the
//               record's equality (and, by not being described, of its JSON form),
//               except while a StrictEquality lives.
#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace slides::model {

template <class T>
class Box {
 public:
  using value_type = T;

  Box() = default;
  Box(std::nullopt_t) {}
  Box(const T& value) : p_(std::make_unique<T>(value)) {}
  Box(T&& value) : p_(std::make_unique<T>(std::move(value))) {}
  Box(const Box& other) : p_(other.p_ ? std::make_unique<T>(*other.p_) : nullptr) {}
  Box(Box&&) noexcept = default;
  Box& operator=(const Box& other) {
    if (this != &other) p_ = other.p_ ? std::make_unique<T>(*other.p_) : nullptr;
    return *this;
  }
  Box& operator=(Box&&) noexcept = default;
  Box& operator=(std::nullopt_t) {
    p_.reset();
    return *this;
  }
  Box& operator=(const T& value) {
    p_ = std::make_unique<T>(value);
    return *this;
  }
  Box& operator=(T&& value) {
    p_ = std::make_unique<T>(std::move(value));
    return *this;
  }

  bool has_value() const { return p_ != nullptr; }
  explicit operator bool() const { return has_value(); }
  T& operator*() { return *p_; }
  const T& operator*() const { return *p_; }
  T* operator->() { return p_.get(); }
  const T* operator->() const { return p_.get(); }
  T* get() { return p_.get(); }
  const T* get() const { return p_.get(); }
  void reset() { p_.reset(); }
  template <class... A>
  T& emplace(A&&... args) {
    p_ = std::make_unique<T>(std::forward<A>(args)...);
    return *p_;
  }

  friend bool operator==(const Box& a, const Box& b) {
    if (!a.p_ || !b.p_) return !a.p_ && !b.p_;
    return *a.p_ == *b.p_;
  }

 private:
  std::unique_ptr<T> p_;
};

// Unset is the outer none; cleared is a present inner none.
template <class T>
using Settable = std::optional<std::optional<T>>;

namespace detail {
inline thread_local bool t_strict_equality = false;
}

// While one lives, on its thread, records compare their Uncompared fields too:
// for those who must tell apart two values that records' equality takes for
// one (the history, which gives back every state exactly).
class StrictEquality {
 public:
  StrictEquality() : outer_(detail::t_strict_equality) { detail::t_strict_equality = true; }
  ~StrictEquality() { detail::t_strict_equality = outer_; }
  StrictEquality(const StrictEquality&) = delete;
  StrictEquality& operator=(const StrictEquality&) = delete;

 private:
  bool outer_;
};

template <class T>
struct Uncompared {
  T value{};
  bool operator==(const Uncompared& other) const { return !detail::t_strict_equality || value == other.value; }
};

}  // namespace slides::model
