// Small value wrappers used by deck records.
//
// Box<T>        an optional T held through an owning pointer (for large,
//               recursive or rarely set members): copies deeply, == compares
//               the contents, and against an optional, a value or none as
//               the optional it stands for would.
// Settable<T>   three states: unset, set to nothing (cleared), set to a value.
#pragma once

#include <memory>
#include <optional>
#include <type_traits>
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
  // The value an optional holds, or none.
  Box(const std::optional<T>& value) : p_(value ? std::make_unique<T>(*value) : nullptr) {}
  Box(std::optional<T>&& value) : p_(value ? std::make_unique<T>(std::move(*value)) : nullptr) {}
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
  template <class U>
  T value_or(U&& fallback) const {
    return p_ ? *p_ : static_cast<T>(std::forward<U>(fallback));
  }
  // The value as an optional (a copy), for what takes one.
  std::optional<T> as_optional() const { return p_ ? std::optional<T>(*p_) : std::nullopt; }
  template <class... A>
  T& emplace(A&&... args) {
    p_ = std::make_unique<T>(std::forward<A>(args)...);
    return *p_;
  }

  friend bool operator==(const Box& a, const Box& b) {
    if (!a.p_ || !b.p_) return !a.p_ && !b.p_;
    return *a.p_ == *b.p_;
  }
  friend bool operator==(const Box& a, std::nullopt_t) { return !a.p_; }
  friend bool operator==(const Box& a, const T& b) { return a.p_ && *a.p_ == b; }
  // Against anything else the value compares with (a string literal, say).
  template <class U>
    requires(!std::is_same_v<U, T> && !std::is_same_v<U, Box> && !std::is_same_v<U, std::optional<T>> &&
             !std::is_same_v<U, std::nullopt_t> && requires(const T& t, const U& u) { t == u; })
  friend bool operator==(const Box& a, const U& b) {
    return a.p_ && *a.p_ == b;
  }
  // Against an optional as against the Box it converts to (without making
  // one): both none, or both a value and equal. Spelled out so that an
  // optional's own comparison with a value never takes a Box for its value.
  friend bool operator==(const Box& a, const std::optional<T>& b) {
    if (!a.p_ || !b) return !a.p_ && !b;
    return *a.p_ == *b;
  }

 private:
  std::unique_ptr<T> p_;
};

// Unset is the outer none; cleared is a present inner none.
template <class T>
using Settable = std::optional<std::optional<T>>;

}  // namespace slides::model
