#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace slides {

// A sequence of small plain items (pointers, offsets) that keeps room before
// its first item as well as after its last: an item put in or taken out moves
// only the items between it and the nearer end, as bytes. Moving it never
// allocates.
template <class T>
class TwoEndedVector {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  TwoEndedVector() = default;
  TwoEndedVector(const TwoEndedVector&) = default;
  TwoEndedVector& operator=(const TwoEndedVector&) = default;
  TwoEndedVector(TwoEndedVector&& other) noexcept
      : data_(std::move(other.data_)), begin_(other.begin_), end_(other.end_) {
    other.clear();
  }
  TwoEndedVector& operator=(TwoEndedVector&& other) noexcept {
    if (this != &other) {
      data_ = std::move(other.data_);
      begin_ = other.begin_;
      end_ = other.end_;
      other.clear();
    }
    return *this;
  }

  size_t size() const { return end_ - begin_; }
  bool empty() const { return end_ == begin_; }
  T& operator[](size_t i) { return data_[begin_ + i]; }
  const T& operator[](size_t i) const { return data_[begin_ + i]; }
  T& front() { return data_[begin_]; }
  const T& front() const { return data_[begin_]; }
  T& back() { return data_[end_ - 1]; }
  const T& back() const { return data_[end_ - 1]; }
  T* begin() { return data_.data() + begin_; }
  T* end() { return data_.data() + end_; }
  const T* begin() const { return data_.data() + begin_; }
  const T* end() const { return data_.data() + end_; }

  void reserve(size_t n) {
    if (data_.size() - begin_ < n) regrow(n, 0);
  }
  void clear() {
    data_.clear();
    begin_ = end_ = 0;
  }
  void push_back(T item) { insert(size(), item); }
  void pop_back() { --end_; }
  void resize(size_t n, T item = T{}) {
    if (n <= size()) {
      end_ = begin_ + n;
      return;
    }
    reserve(n);
    while (size() < n) data_[end_++] = item;
  }

  // Puts `item` before the one at `at` (at the end for size()).
  void insert(size_t at, T item) { insert(at, &item, &item + 1); }
  // Puts the items from `first` to `last` (which must not be this sequence's) before the one at `at`.
  void insert(size_t at, const T* first, const T* last) {
    const size_t n = static_cast<size_t>(last - first);
    if (n == 0) return;
    const size_t count = size();
    if (at < count - at && begin_ >= n) {
      move_items(data_.data() + begin_ - n, data_.data() + begin_, at);
      begin_ -= n;
    } else if (data_.size() - end_ >= n) {
      move_items(data_.data() + begin_ + at + n, data_.data() + begin_ + at, (count - at));
      end_ += n;
    } else {
      regrow(count + n, at, n);
    }
    move_items(data_.data() + begin_ + at, first, n);
  }
  // Takes the items from `from` to before `to` away.
  void erase(size_t from, size_t to) {
    const size_t n = to - from;
    if (n == 0) return;
    if (from < size() - to) {
      move_items(data_.data() + begin_ + n, data_.data() + begin_, from);
      begin_ += n;
    } else {
      move_items(data_.data() + begin_ + from, data_.data() + begin_ + to, (size() - to));
      end_ -= n;
    }
  }
  void erase(size_t at) { erase(at, at + 1); }

  void swap(TwoEndedVector& other) noexcept {
    data_.swap(other.data_);
    std::swap(begin_, other.begin_);
    std::swap(end_, other.end_);
  }
  friend bool operator==(const TwoEndedVector& a, const TwoEndedVector& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  // Copies `n` items, the two places perhaps overlapping; none for no items
  // (an empty buffer has no address).
  static void move_items(T* to, const T* from, size_t n) {
    if (n != 0) std::memmove(to, from, n * sizeof(T));
  }
  // Moves the items to a buffer for at least `n` of them, as much room
  // again as they take shared before and after them, with a gap of `gap`
  // items left at `at`.
  void regrow(size_t n, size_t at, size_t gap = 0) {
    const size_t count = size();
    const size_t capacity = std::max<size_t>(16, 2 * n);
    std::vector<T> grown(capacity);
    const size_t room = (capacity - std::max(n, count + gap)) / 2;
    move_items(grown.data() + room, data_.data() + begin_, std::min(at, count));
    if (at < count) {
      move_items(grown.data() + room + at + gap, data_.data() + begin_ + at, (count - at));
    }
    data_.swap(grown);
    begin_ = room;
    end_ = room + count + gap;
  }

  std::vector<T> data_;
  size_t begin_ = 0;
  size_t end_ = 0;
};

}  // namespace slides
