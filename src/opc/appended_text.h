// Text that only grows, such as the elements an editor adds to a long part
// one at a time, shared with the versions of the part made from it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace slides::opc {

// Each version takes the text as it stands (`prefix`) without copying it: the
// bytes up to any length once handed out never change, since the text is only
// appended to. A copy of the owner that finds the text grown past its own
// length by another copy goes on in a text of its own.
class AppendedText {
 public:
  // The text as it stood when taken.
  class Prefix {
   public:
    Prefix() = default;
    Prefix(std::shared_ptr<const std::string> text, size_t size) : text_(std::move(text)), size_(size) {}
    std::string_view view() const { return text_ ? std::string_view(*text_).substr(0, size_) : std::string_view(); }

   private:
    std::shared_ptr<const std::string> text_;
    size_t size_ = 0;
  };

  void append(std::string_view more) {
    if (!text_ || text_->size() != size_) text_ = std::make_shared<std::string>(view());
    text_->append(more);
    size_ = text_->size();
  }
  // Starts again from nothing; the prefixes taken keep what they saw.
  void clear() {
    text_.reset();
    size_ = 0;
  }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return text_ ? std::string_view(*text_).substr(0, size_) : std::string_view(); }
  Prefix prefix() const { return Prefix(text_, size_); }

 private:
  std::shared_ptr<std::string> text_;
  size_t size_ = 0;
};

}  // namespace slides::opc
