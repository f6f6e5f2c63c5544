// The owned bytes of a raster. Unlike a std::vector they grow without being
// initialised, and a large block grows by moving its pages (realloc) rather
// than copying its bytes, so a decoder can grow its output as the data arrives
// at little more cost than reserving it at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace slides::raster {

class PixelBytes {
 public:
  using value_type = uint8_t;
  using iterator = uint8_t*;
  using const_iterator = const uint8_t*;

  PixelBytes() = default;
  // `size` zero bytes (large blocks come zeroed from the system, unwritten).
  explicit PixelBytes(size_t size);
  explicit PixelBytes(std::span<const uint8_t> bytes);
  PixelBytes(std::initializer_list<uint8_t> bytes);
  PixelBytes(const PixelBytes& other);
  PixelBytes(PixelBytes&& other) noexcept;
  PixelBytes& operator=(const PixelBytes& other);
  PixelBytes& operator=(PixelBytes&& other) noexcept;
  ~PixelBytes();

  // Makes the size `size`; bytes beyond the old size are not initialised. The
  // room at least doubles when it grows. False, with nothing changed, when the
  // memory cannot be had.
  bool resize_uninitialised(size_t size);
  // Gives back the room beyond the size.
  void shrink_to_fit();

  uint8_t* data() { return data_; }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint8_t& operator[](size_t i) { return data_[i]; }
  const uint8_t& operator[](size_t i) const { return data_[i]; }
  iterator begin() { return data_; }
  iterator end() { return data_ + size_; }
  const_iterator begin() const { return data_; }
  const_iterator end() const { return data_ + size_; }

  friend bool operator==(const PixelBytes& a, const PixelBytes& b);

 private:
  bool reallocate(size_t room);

  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t room_ = 0;
};

}  // namespace slides::raster
