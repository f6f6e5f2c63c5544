/*
 * Keeps a list of separately allocated values through raw pointers, so ownership is kept by hand.
 * A new value stays with a temporary owner until its slot is in place, and a value that leaves is
 * deleted before its slot is dropped, since dropping a raw pointer frees nothing. Copies are built
 * in a second PointerVector and swapped in, so a copy that throws leaves the target as it was.
 * Positions given as iterators are turned into indices before the slots change.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/two_ended_vector.h"

namespace slides {

// A sequence of values, each held on the heap on its own: it reads like a
// std::vector<T> (indices, iterators to T, push_back, insert, erase), but an
// insertion or removal in its middle moves pointers, not values, and only
// those between it and the nearer end, and a value stays where it is while
// the sequence around it changes. For long lists of large records that take
// insertions anywhere. It owns the values; its slots are plain pointers.
template <class T>
class PointerVector {
  using Slots = TwoEndedVector<T*>;

  // Holds the address of a slot, not of a value, so reaching the value takes two steps and
  // arithmetic counts slots. A change that shifts or reallocates the slots can leave an iterator
  // on another value or dangling, while a T* or T& keeps to its value until that value is deleted.
  template <bool Const>
  class Iter {
    using Slot = std::conditional_t<Const, T* const*, T**>;

   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<Const, const T*, T*>;
    using reference = std::conditional_t<Const, const T&, T&>;

    Iter() = default;
    explicit Iter(Slot slot) : slot_(slot) {}
    // A mutable iterator is also a const one.
    template <bool C = Const, class = std::enable_if_t<C>>
    Iter(const Iter<false>& other) : slot_(other.slot()) {}

    reference operator*() const { return **slot_; }
    pointer operator->() const { return *slot_; }
    // The offset applies to the slot first: the values are not contiguous, so stepping from a T*
    // would be wrong.
    reference operator[](difference_type n) const { return *slot_[n]; }
    Iter& operator++() { ++slot_; return *this; }
    Iter operator++(int) { Iter was = *this; ++slot_; return was; }
    Iter& operator--() { --slot_; return *this; }
    Iter operator--(int) { Iter was = *this; --slot_; return was; }
    Iter& operator+=(difference_type n) { slot_ += n; return *this; }
    Iter& operator-=(difference_type n) { slot_ -= n; return *this; }
    friend Iter operator+(Iter it, difference_type n) { return it += n; }
    friend Iter operator+(difference_type n, Iter it) { return it += n; }
    friend Iter operator-(Iter it, difference_type n) { return it -= n; }
    friend difference_type operator-(const Iter& a, const Iter& b) { return a.slot_ - b.slot_; }
    friend bool operator==(const Iter& a, const Iter& b) { return a.slot_ == b.slot_; }
    friend auto operator<=>(const Iter& a, const Iter& b) { return a.slot_ <=> b.slot_; }

    // Lets the const iterator be built from the mutable one, which is a different class with its
    // own private members.
    Slot slot() const { return slot_; }

   private:
    Slot slot_{};
  };

 public:
  using value_type = T;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using const_reference = const T&;
  using iterator = Iter<false>;
  using const_iterator = Iter<true>;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  PointerVector() = default;
  PointerVector(std::initializer_list<T> values) { assign_copies(values.begin(), values.end()); }
  PointerVector(const std::vector<T>& values) { assign_copies(values.begin(), values.end()); }
  // Moves the values one by one into allocations of their own; the source vector keeps its length,
  // with moved-from values.
  PointerVector(std::vector<T>&& values) {
    for (T& value : values) push_back(std::move(value));
  }
  // The iterator_category requirement keeps two plain numbers, as in (3, 7), from being taken for
  // a range.
  template <class It, class = typename std::iterator_traits<It>::iterator_category>
  PointerVector(It first, It last) { assign_copies(first, last); }
  PointerVector(const PointerVector& other) { assign_copies(other.begin(), other.end()); }
  // The source's slots are cleared without deleting anything, so that only this sequence deletes
  // the values it took.
  PointerVector(PointerVector&& other) noexcept : slots_(std::move(other.slots_)) { other.slots_.clear(); }
  ~PointerVector() { clear(); }
  PointerVector& operator=(const PointerVector& other) {
    if (this != &other) {
      // The copy is finished before anything here changes; after the swap it holds the old values
      // and deletes them as it goes out of scope.
      PointerVector copy(other);
      swap(copy);
    }
    return *this;
  }
  PointerVector& operator=(PointerVector&& other) noexcept {
    if (this != &other) {
      // Deletes the old values first, so the swap leaves the source empty.
      clear();
      slots_.swap(other.slots_);
    }
    return *this;
  }
  PointerVector& operator=(std::vector<T>&& values) { return *this = PointerVector(std::move(values)); }
  PointerVector& operator=(const std::vector<T>& values) { return *this = PointerVector(values); }
  PointerVector& operator=(std::initializer_list<T> values) { return *this = PointerVector(values); }

  size_type size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }
  // Makes room for pointers only; each value is still allocated when it is added.
  void reserve(size_type n) { slots_.reserve(n); }
  void clear() {
    for (T* value : slots_) delete value;
    slots_.clear();
  }

  T& operator[](size_type i) { return *slots_[i]; }
  const T& operator[](size_type i) const { return *slots_[i]; }
  T& at(size_type i) { return *slots_[checked(i)]; }
  const T& at(size_type i) const { return *slots_[checked(i)]; }
  T& front() { return *slots_.front(); }
  const T& front() const { return *slots_.front(); }
  T& back() { return *slots_.back(); }
  const T& back() const { return *slots_.back(); }

  iterator begin() { return iterator(slots_.begin()); }
  iterator end() { return iterator(slots_.end()); }
  const_iterator begin() const { return const_iterator(slots_.begin()); }
  const_iterator end() const { return const_iterator(slots_.end()); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

  void push_back(const T& value) { put(end(), std::make_unique<T>(value)); }
  void push_back(T&& value) { put(end(), std::make_unique<T>(std::move(value))); }
  template <class... Args>
  T& emplace_back(Args&&... args) {
    return *put(end(), std::make_unique<T>(std::forward<Args>(args)...));
  }
  void pop_back() {
    // The pointer is lost once the slot is popped, so the value goes first. The sequence must not
    // be empty.
    delete slots_.back();
    slots_.pop_back();
  }
  void resize(size_type n) {
    if (n < slots_.size()) {
      // Only the values from n on are deleted; those before it keep their addresses.
      for (size_type i = n; i < slots_.size(); ++i) delete slots_[i];
      slots_.resize(n);
      return;
    }
    // Growing needs a T that can be default-constructed and moved, as each new value is a T()
    // moved into its own allocation.
    slots_.reserve(n);
    while (slots_.size() < n) push_back(T());
  }

  // The copy is made before any slot moves, so the value may be an element of this same sequence.
  iterator insert(const_iterator at, const T& value) { return put(at, std::make_unique<T>(value)); }
  iterator insert(const_iterator at, T&& value) { return put(at, std::make_unique<T>(std::move(value))); }
  template <class... Args>
  iterator emplace(const_iterator at, Args&&... args) {
    return put(at, std::make_unique<T>(std::forward<Args>(args)...));
  }
  template <class It, class = typename std::iterator_traits<It>::iterator_category>
  iterator insert(const_iterator at, It first, It last) {
    const difference_type offset = at - cbegin();
    // The range is copied in full first, so it may lie in this sequence, and if a copy throws,
    // nothing here has changed.
    PointerVector made(first, last);
    slots_.insert(static_cast<size_type>(offset), made.slots_.begin(), made.slots_.end());
    // Both sequences hold the same pointers at this point; clearing the slots of the temporary
    // keeps its destructor from deleting values that now belong here.
    made.slots_.clear();
    return begin() + offset;
  }
  iterator erase(const_iterator at) { return erase(at, at + 1); }
  iterator erase(const_iterator first, const_iterator last) {
    const size_type from = static_cast<size_type>(first - cbegin());
    const size_type to = static_cast<size_type>(last - cbegin());
    // Indices stay good while the values are deleted, and the slots are then closed up in one go.
    // An empty range deletes nothing.
    for (size_type i = from; i < to; ++i) delete slots_[i];
    slots_.erase(from, to);
    return begin() + static_cast<difference_type>(from);
  }

  // Moves the value at `from` to stand at `to` (a position in the sequence
  // without it), moving only pointers.
  void move_to(size_type from, size_type to) {
    // Both indices must be below size(); neither is checked.
    if (from == to) return;
    if (from < to) {
      // Rotates left by one: in a b c d e, moving 1 to 3 gives a c d b e.
      std::rotate(slots_.begin() + from, slots_.begin() + from + 1, slots_.begin() + to + 1);
    } else {
      // Rotates right by one: in a b c d e, moving 3 to 1 gives a d b c e.
      std::rotate(slots_.begin() + to, slots_.begin() + from, slots_.begin() + from + 1);
    }
  }

  void swap(PointerVector& other) noexcept { slots_.swap(other.slots_); }
  friend void swap(PointerVector& a, PointerVector& b) noexcept { a.swap(b); }

  // Compares the values, not the pointers, and sequences of different lengths are unequal.
  friend bool operator==(const PointerVector& a, const PointerVector& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  template <class It>
  void assign_copies(It first, It last) {
    PointerVector made;
    // Measuring the range walks it, which would use up a single-pass input iterator, so such a
    // range is added without a reserve.
    if constexpr (std::is_base_of_v<std::forward_iterator_tag, typename std::iterator_traits<It>::iterator_category>) {
      made.reserve(static_cast<size_type>(std::distance(first, last)));
    }
    for (; first != last; ++first) made.push_back(*first);
    swap(made);
  }
  // Puts the value in, which the sequence then owns.
  iterator put(const_iterator at, std::unique_ptr<T> value) {
    // Kept as an index because the insertion may move the slots and leave the iterator behind.
    const size_type place = static_cast<size_type>(at - cbegin());
    // The unique_ptr still owns the value while the insertion may throw; releasing it earlier
    // would leak the value on failure.
    slots_.insert(place, value.get());
    value.release();
    return begin() + static_cast<difference_type>(place);
  }
  size_type checked(size_type i) const {
    if (i >= slots_.size()) throw std::out_of_range("PointerVector::at");
    return i;
  }

  // Between calls each slot holds a value made with new that no other slot holds; a duplicate
  // would be deleted twice.
  Slots slots_;
};

}  // namespace slides
