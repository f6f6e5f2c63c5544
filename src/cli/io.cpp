#include "cli/io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "base/format.h"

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

namespace {

std::string input_too_large(uint64_t size, uint64_t max_bytes) {
  return "the file holds " + std::to_string(size) + " bytes, more than the " + std::to_string(max_bytes) +
         " bytes the program reads from one file";
}

std::string input_runs_on(uint64_t max_bytes) {
  return "the input runs on past the " + std::to_string(max_bytes) + " bytes the program reads from one file";
}

// Reads up to `size` bytes, again after an interruption; the error is errno.
ssize_t read_some(int fd, char* buffer, size_t size) {
  for (;;) {
    ssize_t n = ::read(fd, buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

// The pieces a stream is read into: each grows from the last, up to
// kLargestPiece, so that neither a short input nor a long one costs more than
// one piece beside its bytes, and no piece is ever copied to grow.
constexpr size_t kFirstPiece = size_t{1} << 16;
constexpr size_t kLargestPiece = size_t{1} << 26;

// How many more bytes the UTF-8 character that ends the text needs, read
// from its last bytes (at most four, the last one last): 0 when it is whole or
// is no character at all.
size_t bytes_to_finish_character(std::string_view last) {
  for (size_t back = 1; back <= last.size(); ++back) {
    const auto byte = static_cast<unsigned char>(last[last.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;
    const size_t length = (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : (byte & 0xF8) == 0xF0 ? 4 : 1;
    return length > back ? length - back : 0;
  }
  return 0;
}

// Reads what comes from the descriptor (all of a pipe's or a device's bytes, or
// what a file gained while it was read) after `data`, up to the bound in all.
// No more than one byte past the bound is ever read: the byte that shows the
// input runs on. With a line bound, reading stops once a line holds one byte
// more than the bound and the UTF-8 character that byte is part of is whole.
Result<std::string, std::string> read_rest(int fd, std::string data, uint64_t max_bytes,
                                           std::optional<uint64_t> max_line) {
  if (data.size() > max_bytes) return err(input_runs_on(max_bytes));
  std::vector<std::string> pieces;
  uint64_t total = data.size();
  // Once a line has run on past the line bound: the bytes still to be read.
  std::optional<uint64_t> still;
  // What came before already may hold such a line: what follows it goes.
  for (size_t start = 0; max_line && start < data.size();) {
    const size_t lf = std::min(data.find('\n', start), data.size());
    if (lf - start > *max_line) {
      const size_t through = start + static_cast<size_t>(*max_line) + 1;
      const std::string_view read_through = std::string_view(data).substr(0, through);
      const size_t missing = bytes_to_finish_character(read_through.substr(through - std::min<size_t>(through, 4)));
      data.resize(std::min(data.size(), through + missing));
      still = through + missing - data.size();
      break;
    }
    start = lf + 1;
  }
  // The bytes of the last line so far, before any line feed.
  const size_t last_lf = data.rfind('\n');
  uint64_t line = last_lf == std::string::npos ? data.size() : data.size() - last_lf - 1;
  // The last bytes read, for the character a line that runs on ends with.
  std::string last(data.substr(data.size() - std::min<size_t>(data.size(), 4)));
  size_t next = kFirstPiece;
  for (;;) {
    // Room for the byte past the bound, and no more.
    std::string piece(static_cast<size_t>(std::min<uint64_t>(next, max_bytes + 1 - total)), '\0');
    size_t filled = 0;
    bool ended = false;
    while (filled < piece.size()) {
      uint64_t wanted = piece.size() - filled;
      if (still) wanted = std::min(wanted, *still);
      else if (max_line) wanted = std::min(wanted, *max_line + 1 - line);
      if (wanted == 0) {
        ended = true;
        break;
      }
      ssize_t n = read_some(fd, piece.data() + filled, static_cast<size_t>(wanted));
      if (n < 0) return err(system_error_text(errno));
      if (n == 0) {
        ended = true;
        break;
      }
      const std::string_view came(piece.data() + filled, static_cast<size_t>(n));
      filled += came.size();
      if (total + filled > max_bytes) return err(input_runs_on(max_bytes));
      if (still) {
        *still -= came.size();
        continue;
      }
      if (!max_line) continue;
      const size_t lf = came.rfind('\n');
      line = lf == std::string_view::npos ? line + came.size() : came.size() - lf - 1;
      last.append(came.substr(came.size() - std::min<size_t>(came.size(), 4)));
      last.erase(0, last.size() - std::min<size_t>(last.size(), 4));
      if (line > *max_line) still = bytes_to_finish_character(last);
    }
    piece.resize(filled);
    total += filled;
    pieces.push_back(std::move(piece));
    if (ended) break;
    next = std::min(kLargestPiece, next * 2);
  }
  // Each piece goes as soon as it is copied.
  data.reserve(static_cast<size_t>(total));
  for (std::string& piece : pieces) {
    data.append(piece);
    std::string().swap(piece);
  }
  return data;
}

// How often a FIFO without a writer is looked at again while one is awaited.
constexpr int kWriterLookMilliseconds = 10;

// Waits until a writer opens the FIFO (open for reading without blocking):
// the bytes that came meanwhile (none when the writer has sent nothing yet,
// or opened it and closed it again without sending), or no text when no writer
// came within the wait. Only the writer's coming is waited for: how long it
// then takes to send is its own affair. While the FIFO is empty a read gives
// EAGAIN when a writer holds it open and 0 when none does; poll() wakes on
// bytes or on a writer closing it, but not on a writer that opens it and sends
// nothing, which the next look finds.
Result<std::optional<std::string>, std::string> wait_for_writer(int fd, int wait_ms) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(wait_ms);
  bool woken = false;
  for (;;) {
    char buffer[4096];
    ssize_t n = read_some(fd, buffer, sizeof buffer);
    if (n > 0) return std::optional<std::string>(std::in_place, buffer, static_cast<size_t>(n));
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return err(system_error_text(errno));
    // A writer holds it open, or came and closed it having sent nothing.
    if (n < 0 || woken) return std::optional<std::string>(std::in_place);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return std::optional<std::string>();
    struct pollfd watched {};
    watched.fd = fd;
    watched.events = POLLIN;
    int ready = ::poll(&watched, 1, static_cast<int>(std::min<long long>(left, kWriterLookMilliseconds)));
    if (ready < 0 && errno != EINTR) return err(system_error_text(errno));
    woken = ready > 0;
  }
}

// Reads until the data holds `count` bytes or the input ends.
Result<void, std::string> read_up_to(int fd, std::string& data, size_t count) {
  const size_t had = data.size();
  if (had >= count) return {};
  data.resize(count);
  size_t filled = had;
  while (filled < count) {
    ssize_t n = read_some(fd, data.data() + filled, count - filled);
    if (n < 0) return err(system_error_text(errno));
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  data.resize(filled);
  return {};
}

// `named_fifo`: the path names a FIFO of the file system, which may have no
// writer at all (a pipe that the path leads to through a link has one).
Result<std::string, std::string> read_open_file(int fd, uint64_t max_bytes, bool named_fifo, int fifo_wait_ms,
                                                FirstBytes first_bytes, std::optional<uint64_t> max_line) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return err(system_error_text(errno));
  std::string data;
  if (named_fifo && S_ISFIFO(info.st_mode)) {
    std::optional<std::string> came = SLIDES_TRY(wait_for_writer(fd, fifo_wait_ms));
    if (!came) return err(fill("nothing came through the FIFO within {} ms", fifo_wait_ms));
    data = std::move(*came);
  }
  // Opened without blocking, so that a FIFO without a writer could be waited
  // on; from here on reads wait as usual, however slowly the bytes come.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return err(system_error_text(errno));
  if (S_ISREG(info.st_mode)) {
    const auto size = static_cast<uint64_t>(info.st_size);
    if (size > max_bytes) return err(input_too_large(size, max_bytes));
    // The file's bytes go straight into a buffer of their size.
    SLIDES_TRY(read_up_to(fd, data, static_cast<size_t>(size)));
    // The file shrank while it was read.
    if (data.size() < size) return data;
  } else if (const size_t count = first_bytes.count; count > 0) {
    SLIDES_TRY(read_up_to(fd, data, count));
    // What cannot begin what the caller reads is all that is read of it.
    if (data.size() >= count && !first_bytes.may_begin(std::string_view(data).substr(0, count))) {
      data.resize(count);
      return data;
    }
  }
  // (A regular file's lines are all read: it ends.)
  return read_rest(fd, std::move(data), max_bytes, S_ISREG(info.st_mode) ? std::nullopt : max_line);
}

}  // namespace

Result<std::string, std::string> read_whole_file(const std::string& path, uint64_t max_bytes, int fifo_wait_ms,
                                                 FirstBytes first_bytes, std::optional<uint64_t> max_line) {
  struct stat link {};
  const bool named_fifo = ::lstat(path.c_str(), &link) == 0 && S_ISFIFO(link.st_mode);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return err(system_error_text(errno));
  auto read = read_open_file(fd, max_bytes, named_fifo, fifo_wait_ms, first_bytes, max_line);
  ::close(fd);
  return read;
}

namespace {

// The folder of a path ("." for a bare file name) and the file's own name.
std::pair<std::string, std::string> split_path(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

// How a refusal names a file that is not a regular file.
std::string_view kind_of_file(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "of another kind";
}

// The file that a write to the path lands in, with the permissions the new
// content gets there.
struct Destination {
  std::string path;
  mode_t permissions = 0;
};

// Symbolic links are followed to the file they name, so that the link stays a
// link and its target gets the new content, as any write through the link
// would. A link that leads nowhere names the file it would create.
constexpr int kMostLinksFollowed = 40;

// A link in a sticky folder that anyone may write to (such as /tmp) is followed
// only as the kernel follows protected links there: when the link is the
// user's own or the folder owner's. Another user's link there could lead a
// save to replace any file the user may write.
Result<void, std::string> may_follow_link(const std::string& link, const struct stat& link_info) {
  struct stat folder {};
  if (::stat(split_path(link).first.c_str(), &folder) != 0) return err(system_error_text(errno));
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  if (!shared || link_info.st_uid == ::geteuid() || link_info.st_uid == folder.st_uid) return {};
  return err(fill("a symbolic link that another user owns in a sticky folder anyone may write to: a save does not "
                  "follow it, and leaves the link and the file it leads to as they are ({})",
                  system_error_text(EACCES)));
}

// The permissions a new file gets: 0666 less the umask.
mode_t new_file_permissions() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

Result<Destination, std::string> resolve_destination(const std::string& path) {
  std::string at = path;
  for (int followed = 0;; ++followed) {
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0) {
      if (errno == ENOENT) return Destination{at, new_file_permissions()};
      return err(system_error_text(errno));
    }
    if (S_ISREG(info.st_mode)) {
      // The permission bits carry over; set-user-ID, set-group-ID and sticky do not.
      return Destination{at, static_cast<mode_t>(info.st_mode & 0777)};
    }
    if (!S_ISLNK(info.st_mode)) {
      return err(fill("not a regular file but {}: a save replaces only regular files and leaves this one as it is",
                      kind_of_file(info.st_mode)));
    }
    if (followed == kMostLinksFollowed) return err(system_error_text(ELOOP));
    SLIDES_TRY(may_follow_link(at, info));
    std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    for (;;) {
      ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
      if (n < 0) return err(system_error_text(errno));
      if (static_cast<size_t>(n) < target.size()) {
        target.resize(static_cast<size_t>(n));
        break;
      }
      target.resize(target.size() * 2);
    }
    if (target.empty()) return err(system_error_text(ENOENT));
    at = target.front() == '/' ? target : split_path(at).first + "/" + target;
  }
}

// The temporary file's name pattern: short, so that it fits in a folder
// whatever the length of the name it replaces.
constexpr std::string_view kTemporaryPattern = ".slides-save-XXXXXX";

}  // namespace

Result<void, std::string> write_file_atomically(const std::string& path, std::string_view bytes) {
  const Destination destination = SLIDES_TRY(resolve_destination(path));
  const std::string folder = split_path(destination.path).first;
  std::string temporary = folder + "/" + std::string(kTemporaryPattern);
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return err(system_error_text(errno));
  auto fail = [&](int error_number) -> Result<void, std::string> {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    return err(system_error_text(error_number));
  };
  if (::fchmod(fd, destination.permissions) != 0) return fail(errno);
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
  if (::rename(temporary.c_str(), destination.path.c_str()) != 0) return fail(errno);
  // The rename itself lasts once the folder is flushed too.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

}  // namespace slides::cli
