// Feeds arbitrary bytes to a session as request lines: every non-blank line
// gets exactly one reply line, and nothing crashes. The session's line and
// value limits are made small, so that lines past them are common.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cli/envelope.h"

namespace {

class Source : public slides::cli::ByteSource {
 public:
  explicit Source(std::string_view data) : data_(data) {}
  slides::Result<size_t, std::string> read(char* buffer, size_t size) override {
    size_t n = std::min(size, data_.size());
    data_.copy(buffer, n);
    data_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view data_;
};

class Sink : public slides::cli::ByteSink {
 public:
  slides::Result<void, std::string> write(std::string_view bytes) override {
    lines += static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    return {};
  }
  slides::Result<void, std::string> flush() override { return {}; }
  size_t lines = 0;
};

slides::cli::Session small_limits(slides::cli::Session session) {
  session.line_limit = 96;
  session.value_limit = 12;
  return session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  slides::cli::Session session = small_limits(slides::cli::new_session());
  Source source(text);
  Sink sink;
  if (!slides::cli::run_session(source, sink, session).ok()) std::abort();
  // Count the lines that should be answered.
  size_t expected = 1;  // the greeting
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
    slides::cli::Session probe = small_limits(slides::cli::new_session());
    if (slides::cli::reply_to_raw_line(text.substr(start, end - start), probe)) ++expected;
    start = end;
  }
  if (sink.lines != expected) std::abort();
  return 0;
}
