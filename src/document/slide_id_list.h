// The ids of a deck's slides in deck order, as a request lists them before
// and after it runs.
#pragma once

#include <cstddef>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/two_ended_vector.h"

namespace slides::document {

// A list of slide ids whose texts are kept once, in a store that its copies
// share, and listed by pointer: copying the list copies pointers, and an id
// put in or taken out of a long list moves pointers rather than texts, which
// a std::string cannot be moved as, and only those on the side of the
// nearer end.
class SlideIdList {
  using Slots = TwoEndedVector<const std::string*>;

 public:
  // Reads the ids by place, so that it serves a list that reads as another
  // with one id put in or taken out, too.
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string*;
    using reference = const std::string&;

    const_iterator() = default;
    const_iterator(const SlideIdList* list, size_t at) : list_(list), at_(at) {}
    reference operator*() const { return (*list_)[at_]; }
    pointer operator->() const { return &(*list_)[at_]; }
    reference operator[](difference_type n) const { return (*list_)[at_ + static_cast<size_t>(n)]; }
    const_iterator& operator++() { ++at_; return *this; }
    const_iterator operator++(int) { const_iterator was = *this; ++at_; return was; }
    const_iterator& operator--() { --at_; return *this; }
    const_iterator operator--(int) { const_iterator was = *this; --at_; return was; }
    const_iterator& operator+=(difference_type n) { at_ += static_cast<size_t>(n); return *this; }
    const_iterator& operator-=(difference_type n) { at_ -= static_cast<size_t>(n); return *this; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.at_ <=> b.at_; }

   private:
    const SlideIdList* list_ = nullptr;
    size_t at_ = 0;
  };
  using iterator = const_iterator;
  using value_type = std::string;
  using size_type = size_t;

  SlideIdList() = default;
  explicit SlideIdList(const std::vector<std::string>& ids);
  // A list that reads as `base` with `id` put in before its id at `at`, or
  // with its id at `at` taken out, without copying it: `base` and `id` must
  // stay as they are while it is read. It is made a list of its own by
  // `applied_to`.
  static SlideIdList put_into(const SlideIdList& base, size_t at, const std::string& id);
  static SlideIdList taken_from(const SlideIdList& base, size_t at);
  // Of a list made by put_into or taken_from: the list it reads as, made of
  // its base, which it takes. Of another: the list itself.
  SlideIdList applied_to(SlideIdList&& base) &&;

  size_t size() const {
    if (base_ == nullptr) return slots_.size();
    return put_ != nullptr ? base_->size() + 1 : base_->size() - 1;
  }
  bool empty() const { return size() == 0; }
  const std::string& operator[](size_t i) const {
    if (base_ == nullptr) return *slots_[i];
    if (i < at_) return (*base_)[i];
    if (put_ != nullptr) return i == at_ ? *put_ : (*base_)[i - 1];
    return (*base_)[i + 1];
  }
  const std::string& front() const { return (*this)[0]; }
  const std::string& back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size()); }

  // The changes below are of a list of its own (not one made by put_into or taken_from).
  void reserve(size_t n) { slots_.reserve(n); }
  void push_back(std::string_view id) { slots_.push_back(&keep(id)); }
  // Puts `id` before the id at `at` (at the end for size()).
  void insert(size_t at, std::string_view id);
  // Takes the id at `at` away; it must be there.
  void erase(size_t at);
  void clear();
  void swap(SlideIdList& other) noexcept {
    slots_.swap(other.slots_);
    store_.swap(other.store_);
    std::swap(base_, other.base_);
    std::swap(at_, other.at_);
    std::swap(put_, other.put_);
  }

  std::vector<std::string> strings() const { return std::vector<std::string>(begin(), end()); }

// Equal where they list the same texts in the same order.
  friend bool operator==(const SlideIdList& a, const SlideIdList& b);

 private:
  // The texts of the ids, each where it was put while the store lives: a
  // list and its copies add to the one they share, and a list that holds far
  // fewer ids than its store gets a store of its own.
  struct Store {
    std::deque<std::string> texts;
  };
  const std::string& keep(std::string_view id);

  std::shared_ptr<Store> store_;
  Slots slots_;
  // Of a list that reads as another with one id put in or taken out.
  const SlideIdList* base_ = nullptr;
  size_t at_ = 0;
  const std::string* put_ = nullptr;
};

}  // namespace slides::document
