#include "cli/io.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "base/format.h"
#include "base/memory_budget.h"
#include "base/texts.h"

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
    // A line that the memory budget leaves no room for (its room grows as it
    // doubles) is one that memory cannot hold.
    if (line.size() + count > line.capacity() && !memory_budget_allows(std::max(line.size(), count))) {
      dropped = Outcome::OutOfMemory;
      std::string().swap(line);
      return;
    }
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

// The refusal of an input whose next `more` bytes the memory budget leaves
// no room for, none when it does: an input is held whole, so it is read no
// further than the budget allows.
std::optional<std::string> past_the_budget(uint64_t more) {
  if (memory_budget_allows(more)) return std::nullopt;
  const uint64_t would_hold = heap_bytes_held() + more;
  return fill(texts::kReadOverBudget, would_hold < more ? UINT64_MAX : would_hold, memory_budget(),
              texts::kMemoryBudgetVariable);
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
                                           std::optional<uint64_t> max_line, const StreamEnd& stream_end) {
  if (data.size() > max_bytes) return err(input_runs_on(max_bytes));
  // The bound of what the stream holds, as far as its bytes so far show one.
  std::optional<uint64_t> end;
  if (stream_end.feed) {
    end = stream_end.feed(data);
    if (end && data.size() > *end) return err(stream_end.refusal());
  }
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
    const auto piece_bytes = static_cast<size_t>(std::min<uint64_t>(next, max_bytes + 1 - total));
    if (auto refusal = past_the_budget(piece_bytes)) return err(std::move(*refusal));
    std::string piece(piece_bytes, '\0');
    size_t filled = 0;
    bool ended = false;
    while (filled < piece.size()) {
      uint64_t wanted = piece.size() - filled;
      // The byte past the stream's end, and no more.
      if (end) wanted = std::min(wanted, *end + 1 - (total + filled));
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
      if (stream_end.feed) {
        end = stream_end.feed(came);
        if (end && total + filled > *end) return err(stream_end.refusal());
      }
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
  if (auto refusal = past_the_budget(total - data.size())) return err(std::move(*refusal));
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
                                                FirstBytes first_bytes, std::optional<uint64_t> max_line,
                                                const StreamEnd& stream_end) {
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
    if (auto refusal = past_the_budget(size)) return err(std::move(*refusal));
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
  if (S_ISREG(info.st_mode)) return read_rest(fd, std::move(data), max_bytes, std::nullopt, {});
  return read_rest(fd, std::move(data), max_bytes, max_line, stream_end);
}

}  // namespace

Result<std::string, std::string> read_whole_file(const std::string& path, uint64_t max_bytes, int fifo_wait_ms,
                                                 FirstBytes first_bytes, std::optional<uint64_t> max_line,
                                                 const StreamEnd& stream_end) {
  struct stat link {};
  const bool named_fifo = ::lstat(path.c_str(), &link) == 0 && S_ISFIFO(link.st_mode);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return err(system_error_text(errno));
  auto read = read_open_file(fd, max_bytes, named_fifo, fifo_wait_ms, first_bytes, max_line, stream_end);
  ::close(fd);
  return read;
}

namespace {

// How a refusal names a file that is not a regular file.
std::string_view kind_of_file(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "of another kind";
}

std::string not_a_regular_file(mode_t mode) {
  return fill("not a regular file but {}: a save replaces only regular files and leaves this one as it is",
              kind_of_file(mode));
}

// A file descriptor, closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Closes it; the error of the close, or 0.
  int close() {
    const int fd = std::exchange(fd_, -1);
    return fd >= 0 && ::close(fd) != 0 ? errno : 0;
  }

 private:
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
};

// The file that a write to the path lands in: its name in the folder that
// holds it (held open, so that every later step works on the folder the walk
// found whatever happens to the path meanwhile), and the permissions the new
// content gets there.
struct Destination {
  Descriptor folder;
  std::string name;
  bool exists = false;
  mode_t permissions = 0;
  // The owner and group of the file replaced, which the new file keeps.
  uid_t owner = 0;
  gid_t group = 0;
};

// Symbolic links are followed to the file they name, so that the link stays a
// link and its target gets the new content, as any write through the link
// would. A link that leads nowhere names the file it would create. As many
// links are followed in all as the kernel follows.
constexpr int kMostLinksFollowed = 40;

// The permissions a new file gets: 0666 less the umask.
mode_t new_file_permissions() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The components of a path in order, "." in place of a final slash (what
// ends in one names a folder). Empty components go.
void push_components(std::deque<std::string>& pending, std::string_view path) {
  std::vector<std::string> components;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = std::min(path.find('/', start), path.size());
    if (slash > start) components.emplace_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  if (!path.empty() && path.back() == '/') components.emplace_back(".");
  pending.insert(pending.begin(), components.begin(), components.end());
}

// The target of the link held open (with O_PATH and O_NOFOLLOW).
Result<std::string, std::string> link_target(int link, const struct stat& info) {
  std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
  for (;;) {
    ssize_t n = ::readlinkat(link, "", target.data(), target.size());
    if (n < 0) return err(system_error_text(errno));
    if (static_cast<size_t>(n) < target.size()) {
      target.resize(static_cast<size_t>(n));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

Result<Descriptor, std::string> open_folder(int at, const char* name) {
  Descriptor folder(::openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!folder.ok()) return err(system_error_text(errno));
  return folder;
}

// Walks the path one component at a time from the folder it starts in, each
// component opened without following it: a folder is entered through the
// descriptor opened on it, a symbolic link is looked at through one opened on
// the link itself, and followed (its target walked in its place) only as the
// kernel follows protected links, whatever its place on the path.
Result<Destination, std::string> resolve_destination(const std::string& path) {
  if (path.empty()) return err(system_error_text(ENOENT));
  Descriptor at = SLIDES_TRY(open_folder(AT_FDCWD, path.front() == '/' ? "/" : "."));
  std::deque<std::string> pending;
  push_components(pending, path);
  int followed = 0;
  for (;;) {
    // What names a folder itself (the root, ".", "..") is no file to replace.
    if (pending.empty()) return err(not_a_regular_file(S_IFDIR));
    const std::string name = std::move(pending.front());
    pending.pop_front();
    const bool last = pending.empty();
    if (name == "." || name == "..") {
      if (name == "..") at = SLIDES_TRY(open_folder(at.get(), ".."));
      if (last) return err(not_a_regular_file(S_IFDIR));
      continue;
    }
    Descriptor entry(::openat(at.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!entry.ok()) {
      if (errno == ENOENT && last) return Destination{std::move(at), name, false, new_file_permissions(), 0, 0};
      return err(system_error_text(errno));
    }
    struct stat info {};
    if (::fstat(entry.get(), &info) != 0) return err(system_error_text(errno));
    if (S_ISLNK(info.st_mode)) {
      if (followed++ == kMostLinksFollowed) return err(system_error_text(ELOOP));
      struct stat folder {};
      if (::fstat(at.get(), &folder) != 0) return err(system_error_text(errno));
      if (!may_follow_link(folder.st_mode, folder.st_uid, info.st_uid, ::geteuid())) {
        return err(fill("a symbolic link that another user owns in a sticky folder anyone may write to: a save does "
                        "not follow it, and leaves the link and the file it leads to as they are ({})",
                        system_error_text(EACCES)));
      }
      const std::string target = SLIDES_TRY(link_target(entry.get(), info));
      if (target.empty()) return err(system_error_text(ENOENT));
      if (target.front() == '/') at = SLIDES_TRY(open_folder(AT_FDCWD, "/"));
      push_components(pending, target);
      continue;
    }
    if (!last) {
      if (!S_ISDIR(info.st_mode)) return err(system_error_text(ENOTDIR));
      at = std::move(entry);
      continue;
    }
    if (!S_ISREG(info.st_mode)) return err(not_a_regular_file(info.st_mode));
    // The permission bits carry over; set-user-ID, set-group-ID and sticky do not.
    return Destination{std::move(at), name, true, static_cast<mode_t>(info.st_mode & 0777), info.st_uid, info.st_gid};
  }
}

// The named temporary file's name pattern: short, so that it fits in a folder
// whatever the length of the name it replaces.
constexpr std::string_view kTemporaryPrefix = ".slides-save-";

// A name of the pattern that the folder does not hold, made by `make` (which
// gives 0 or the errno of its failure; EEXIST asks for another name).
template <class Make>
Result<std::string, std::string> free_temporary_name(Make make) {
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0;; ++attempt) {
    unsigned char random[6];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
      return err(system_error_text(errno));
    }
    std::string name(kTemporaryPrefix);
    for (unsigned char byte : random) name.push_back(kLetters[byte % kLetters.size()]);
    const int failed = make(name);
    if (failed == 0) return name;
    if (failed != EEXIST || attempt == 100) return err(system_error_text(failed));
  }
}

// Gives the new file the owner and group of the file it replaces, where they
// are not already its own. A file that the user may not give them (it
// belongs to another user, or to a group the user is not in) is not
// replaced: the new one would take it from them, with its permissions.
Result<void, std::string> keep_owner(int fd, const Destination& destination) {
  if (!destination.exists) return {};
  struct stat made {};
  if (::fstat(fd, &made) != 0) return err(system_error_text(errno));
  if (made.st_uid == destination.owner && made.st_gid == destination.group) return {};
  if (::fchown(fd, destination.owner, destination.group) == 0) return {};
  const int error_number = errno;
  return err(fill("the file belongs to user {} and group {}, which a save by this user cannot give the file that "
                  "replaces it: a save leaves it as it is ({})",
                  destination.owner, destination.group, system_error_text(error_number)));
}

// Writes the bytes into the file, with the owner, group and permissions of
// the file it replaces (or those of a new file), to the disk.
Result<void, std::string> fill_file(int fd, std::string_view bytes, const Destination& destination) {
  SLIDES_TRY(keep_owner(fd, destination));
  if (::fchmod(fd, destination.permissions) != 0) return err(system_error_text(errno));
  FdSink sink(fd);
  SLIDES_TRY(sink.write(bytes));
  if (::fsync(fd) != 0) return err(system_error_text(errno));
  return {};
}

// Flushes the folder, so that a name given there lasts.
void sync_folder(int folder) {
  Descriptor readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (readable.ok()) ::fsync(readable.get());
}

// Gives the unnamed file a name in the folder: 0, or the errno of the failure.
// A process that may not link a descriptor itself links it through /proc.
int link_unnamed(int fd, int folder, const std::string& name) {
  if (::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
  const std::string through_proc = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, through_proc.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  return errno;
}

// The temporary name that the signals ending the program remove, while a
// save holds one: the folder it is in and the name (short, of the pattern).
std::atomic<int> g_temporary_folder{-1};
char g_temporary_name[64];

// The signals that end the program by default and that it can catch.
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXFSZ};

extern "C" void remove_temporary_and_end(int signal_number) {
  const int folder = g_temporary_folder.load();
  if (folder >= 0) ::unlinkat(folder, g_temporary_name, 0);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigaction(signal_number, &fallback, nullptr);
  ::raise(signal_number);
}

// The signals that end the program held back for a scope, so that a name
// made in it is known to the handler above before one can come.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal_number : kEndingSignals) sigaddset(&ending, signal_number);
    ::sigprocmask(SIG_BLOCK, &ending, &kept_);
  }
  ~HeldSignals() { ::sigprocmask(SIG_SETMASK, &kept_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t kept_;
};

// A temporary name in the destination's folder that goes again on every way
// out of its scope but the one that renames it over the destination
// (`renamed`), and on the signals that end the program: an interrupt, a
// hang-up or a request to terminate that cuts a save short leaves no such
// file behind. (A kill that cannot be caught still can.) A signal that the
// program was told to ignore stays ignored.
class TemporaryName {
 public:
  // Made while the ending signals are held back (HeldSignals), right after the name.
  TemporaryName(int folder, std::string name) : folder_(folder), name_(std::move(name)) {
    const size_t length = std::min(name_.size(), sizeof g_temporary_name - 1);
    std::memcpy(g_temporary_name, name_.data(), length);
    g_temporary_name[length] = '\0';
    g_temporary_folder.store(folder_);
    struct sigaction removing {};
    removing.sa_handler = remove_temporary_and_end;
    sigemptyset(&removing.sa_mask);
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
      ::sigaction(kEndingSignals[i], nullptr, &kept_[i]);
      if (kept_[i].sa_handler != SIG_IGN) ::sigaction(kEndingSignals[i], &removing, nullptr);
    }
  }
  ~TemporaryName() {
    HeldSignals held;
    g_temporary_folder.store(-1);
    if (!renamed_) ::unlinkat(folder_, name_.c_str(), 0);
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) ::sigaction(kEndingSignals[i], &kept_[i], nullptr);
  }
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;

  const std::string& name() const { return name_; }
  // Renames it over the destination; on a failure it goes.
  Result<void, std::string> rename_over(const Destination& destination) {
    if (::renameat(folder_, name_.c_str(), destination.folder.get(), destination.name.c_str()) != 0) {
      return err(system_error_text(errno));
    }
    renamed_ = true;
    return {};
  }

 private:
  int folder_;
  std::string name_;
  bool renamed_ = false;
  struct sigaction kept_[std::size(kEndingSignals)] {};
};

// The way where the folder takes no unnamed file: the bytes go to a temporary
// file of its own name, renamed over the destination at the end.
Result<void, std::string> write_through_named_temporary(const Destination& destination, std::string_view bytes,
                                                        const AtomicWriteSteps& steps) {
  Descriptor fd;
  std::optional<TemporaryName> temporary;
  {
    HeldSignals held;
    std::string name = SLIDES_TRY(free_temporary_name([&](const std::string& name) {
      fd = Descriptor(::openat(destination.folder.get(), name.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
      return fd.ok() ? 0 : errno;
    }));
    temporary.emplace(destination.folder.get(), std::move(name));
  }
  SLIDES_TRY(fill_file(fd.get(), bytes, destination));
  if (const int closed = fd.close(); closed != 0) return err(system_error_text(closed));
  if (steps.written) steps.written();
  SLIDES_TRY(temporary->rename_over(destination));
  sync_folder(destination.folder.get());
  return {};
}

}  // namespace

bool may_follow_link(mode_t folder_mode, uid_t folder_owner, uid_t link_owner, uid_t follower) {
  const bool shared = (folder_mode & S_ISVTX) != 0 && (folder_mode & S_IWOTH) != 0;
  return !shared || link_owner == follower || link_owner == folder_owner;
}

Result<void, std::string> write_file_atomically(const std::string& path, std::string_view bytes,
                                                const AtomicWriteSteps& steps) {
  const Destination destination = SLIDES_TRY(resolve_destination(path));
  const int folder = destination.folder.get();
  Descriptor fd;
  if (steps.unnamed) fd = Descriptor(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (!fd.ok()) {
    // A file system or kernel without unnamed files.
    if (!steps.unnamed || errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
      return write_through_named_temporary(destination, bytes, steps);
    }
    return err(system_error_text(errno));
  }
  SLIDES_TRY(fill_file(fd.get(), bytes, destination));
  if (steps.written) steps.written();
  // A new file is given its name at once; where a file is replaced (or one
  // came meanwhile), the unnamed one gets a temporary name of its own that is
  // then renamed over it, which replaces it in one step.
  int linked = destination.exists ? EEXIST : link_unnamed(fd.get(), folder, destination.name);
  if (linked == EEXIST) {
    std::optional<TemporaryName> temporary;
    {
      HeldSignals held;
      auto name = free_temporary_name([&](const std::string& name) { return link_unnamed(fd.get(), folder, name); });
      if (name.ok()) temporary.emplace(folder, std::move(name).value());
    }
    if (temporary) {
      SLIDES_TRY(temporary->rename_over(destination));
      linked = 0;
    }
  }
  if (const int closed = fd.close(); linked == 0 && closed != 0) return err(system_error_text(closed));
  // An unnamed file that cannot be given a name (no /proc to link it through):
  // the bytes go the named way.
  if (linked != 0) return write_through_named_temporary(destination, bytes, steps);
  sync_folder(folder);
  return {};
}

}  // namespace slides::cli
