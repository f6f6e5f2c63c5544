// Box<T>: one value of T on the heap, owned outright. Copying a box copies the
// value, equality compares the values; it stands for a record field that is
// seldom present or that would make its record recursive in size.
#pragma once

#include <memory>
#include <utility>

#include "base/fatal.h"

namespace slides::model {

template <class T>
class Box {
 public:
  Box() : p_(std::make_unique<T>()) {}
  Box(const T& value) : p_(std::make_unique<T>(value)) {}
  Box(T&& value) : p_(std::make_unique<T>(std::move(value))) {}
  Box(const Box& other) : p_(std::make_unique<T>(*other)) {}
  // A moved-from box may only be assigned to or destroyed.
  Box(Box&& other) noexcept : p_(std::move(other.p_)) {}
  Box& operator=(const Box& other) {
    if (this != &other) p_ = std::make_unique<T>(*other);
    return *this;
  }
  Box& operator=(Box&& other) noexcept {
    p_.swap(other.p_);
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
  ~Box() = default;

  T& operator*() { return get(); }
  const T& operator*() const { return get(); }
  T* operator->() { return &get(); }
  const T* operator->() const { return &get(); }
  T& get() {
    if (!p_) fatal("пустая коробка");
    return *p_;
  }
  const T& get() const {
    if (!p_) fatal("пустая коробка");
    return *p_;
  }

  bool operator==(const Box& other) const { return get() == other.get(); }

 private:
  std::unique_ptr<T> p_;
};

}  // namespace slides::model
