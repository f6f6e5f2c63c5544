/*
 * Manages one malloc-family block through calloc, realloc and free, with size_ counting the bytes
 * in use and room_ the bytes allocated, so size_ never exceeds room_.
 */
#include "raster/pixel_bytes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace slides::raster {

PixelBytes::PixelBytes(size_t size) {
  if (size == 0) return;
  data_ = static_cast<uint8_t*>(std::calloc(size, 1));
  if (data_ == nullptr) throw std::bad_alloc();
  size_ = room_ = size;
}

PixelBytes::PixelBytes(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return;
  if (!reallocate(bytes.size())) throw std::bad_alloc();
  std::memcpy(data_, bytes.data(), bytes.size());
  size_ = bytes.size();
}

PixelBytes::PixelBytes(std::initializer_list<uint8_t> bytes) : PixelBytes(std::span<const uint8_t>(bytes)) {}

PixelBytes::PixelBytes(const PixelBytes& other) : PixelBytes(std::span<const uint8_t>(other.data_, other.size_)) {}

PixelBytes::PixelBytes(PixelBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      room_(std::exchange(other.room_, 0)) {}

PixelBytes& PixelBytes::operator=(const PixelBytes& other) {
  // The copy is made before the old block is freed, so a failed allocation leaves this object
  // unchanged.
  if (this != &other) *this = PixelBytes(other);
  return *this;
}

PixelBytes& PixelBytes::operator=(PixelBytes&& other) noexcept {
  if (this != &other) {
    std::free(data_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    room_ = std::exchange(other.room_, 0);
  }
  return *this;
}

PixelBytes::~PixelBytes() { std::free(data_); }

bool PixelBytes::reallocate(size_t room) {
  // Asks for at least one byte, since realloc to zero may free the block and return null, which
  // would look like failure.
  void* moved = std::realloc(data_, room == 0 ? 1 : room);
  if (moved == nullptr) return false;
  data_ = static_cast<uint8_t*>(moved);
  room_ = room;
  return true;
}

bool PixelBytes::resize_uninitialised(size_t size) {
  // With room 100, asking for 101 allocates 200, and asking for 500 allocates 500.
  if (size > room_ && !reallocate(std::max(size, room_ * 2))) return false;
  size_ = size;
  return true;
}

void PixelBytes::shrink_to_fit() {
  // A failed shrink is ignored because the old block remains valid.
  if (room_ > size_ && size_ > 0) reallocate(size_);
}

bool operator==(const PixelBytes& a, const PixelBytes& b) {
  // Empty objects may hold null, so memcmp is skipped for them.
  return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data_, b.data_, a.size_) == 0);
}

}  // namespace slides::raster
