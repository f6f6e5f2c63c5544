// The ids of a deck's slides in deck order, as a request lists them before
// and after it runs.
#pragma once

#include <cstddef>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace slides::document {

// A list of slide ids whose texts are kept once, in a store that its copies
// share, and listed by pointer: copying the list copies pointers, and an id
// put in or taken out of the middle of a long list moves pointers rather
// than texts, which a std::string cannot be moved as.
class SlideIdList {
  using Slots = std::vector<const std::string*>;

 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string*;
    using reference = const std::string&;

    const_iterator() = default;
    explicit const_iterator(Slots::const_iterator slot) : slot_(slot) {}
    reference operator*() const { return **slot_; }
    pointer operator->() const { return *slot_; }
    reference operator[](difference_type n) const { return *slot_[n]; }
    const_iterator& operator++() { ++slot_; return *this; }
    const_iterator operator++(int) { const_iterator was = *this; ++slot_; return was; }
    const_iterator& operator--() { --slot_; return *this; }
    const_iterator operator--(int) { const_iterator was = *this; --slot_; return was; }
    const_iterator& operator+=(difference_type n) { slot_ += n; return *this; }
    const_iterator& operator-=(difference_type n) { slot_ -= n; return *this; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.slot_ - b.slot_; }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.slot_ == b.slot_; }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.slot_ <=> b.slot_; }

   private:
    Slots::const_iterator slot_{};
  };
  using iterator = const_iterator;
  using value_type = std::string;
  using size_type = size_t;

  SlideIdList() = default;
  explicit SlideIdList(const std::vector<std::string>& ids);

  size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }
  const std::string& operator[](size_t i) const { return *slots_[i]; }
  const std::string& front() const { return *slots_.front(); }
  const std::string& back() const { return *slots_.back(); }
  const_iterator begin() const { return const_iterator(slots_.begin()); }
  const_iterator end() const { return const_iterator(slots_.end()); }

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
};

}  // namespace slides::document
