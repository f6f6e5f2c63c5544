#include "cli/io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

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

Result<LineReader::Outcome, std::string> LineReader::next_line(std::string& line) {
  line.clear();
  Outcome dropped = Outcome::Line;  // what became of a line that is not kept
  auto keep = [&](const char* bytes, size_t count) {
    if (dropped != Outcome::Line) return;
    try {
      line.append(bytes, count);
    } catch (const std::bad_alloc&) {
      dropped = Outcome::OutOfMemory;
      std::string().swap(line);
    }
  };
  for (;;) {
    if (begin_ < end_) {
      const char* start = buffer_ + begin_;
      const size_t available = end_ - begin_;
      const auto* lf = static_cast<const char*>(std::memchr(start, '\n', available));
      const size_t before_lf = lf != nullptr ? static_cast<size_t>(lf - start) : available;
      if (dropped == Outcome::Line && before_lf > max_line_ - std::min(max_line_, line.size())) {
        dropped = Outcome::TooLong;
        std::string().swap(line);
      }
      if (lf != nullptr) {
        keep(start, before_lf + 1);
        begin_ += before_lf + 1;
        return dropped;
      }
      keep(start, available);
      begin_ = end_ = 0;
    }
    auto got = source_.read(buffer_, kBufferSize);
    if (!got.ok()) return err(std::move(got).error());
    if (*got == 0) {
      if (dropped != Outcome::Line) return dropped;
      return line.empty() ? Outcome::End : Outcome::Line;
    }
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

namespace {

// The folder of a path ("." for a bare file name) and the file's own name.
std::pair<std::string, std::string> split_path(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

// The permissions a new file gets: an existing file's, else 0666 less the umask.
mode_t permissions_for(const std::string& path) {
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

Result<void, std::string> write_file_atomically(const std::string& path, std::string_view bytes) {
  auto [folder, name] = split_path(path);
  std::string temporary = folder + "/." + name + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return err(system_error_text(errno));
  auto fail = [&](int error_number) -> Result<void, std::string> {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    return err(system_error_text(error_number));
  };
  if (::fchmod(fd, permissions_for(path)) != 0) return fail(errno);
  FdSink sink(fd);
  if (auto written = sink.write(bytes); !written.ok()) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return written;
  }
  if (::fsync(fd) != 0) return fail(errno);
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail(errno);
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(errno);
  // The rename itself lasts once the folder is flushed too.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

}  // namespace slides::cli
