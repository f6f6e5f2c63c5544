#include "cli/io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace slides::cli {

std::string system_error_text(int error_number) {
  return std::string(std::strerror(error_number)) + " (os error " + std::to_string(error_number) + ")";
}

Result<size_t, std::string> FdSource::read(char* buffer, size_t size) {
  for (;;) {
    ssize_t n = ::read(fd_, buffer, size);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno == EINTR) continue;
    return err(system_error_text(errno));
  }
}

Result<void, std::string> FdSink::write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return err(system_error_text(errno));
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return {};
}

Result<void, std::string> LineReader::next_line(std::string& line) {
  line.clear();
  for (;;) {
    if (begin_ < end_) {
      const char* start = buffer_ + begin_;
      const void* lf = std::memchr(start, '\n', end_ - begin_);
      if (lf) {
        size_t len = static_cast<size_t>(static_cast<const char*>(lf) - start) + 1;
        line.append(start, len);
        begin_ += len;
        return {};
      }
      line.append(start, end_ - begin_);
      begin_ = end_ = 0;
    }
    auto got = source_.read(buffer_, kBufferSize);
    if (!got.ok()) return err(std::move(got).error());
    if (*got == 0) return {};
    begin_ = 0;
    end_ = *got;
  }
}

Result<std::string, std::string> read_whole_file(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return err(system_error_text(errno));
  std::string data;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      return err(system_error_text(e));
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return data;
}

Result<void, std::string> write_whole_file(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return err(system_error_text(errno));
  FdSink sink(fd);
  auto written = sink.write(bytes);
  if (::close(fd) != 0 && written.ok()) return err(system_error_text(errno));
  return written;
}

}  // namespace slides::cli
