#include "opc/zip.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <memory>

#include "base/format.h"
#include "base/utf8.h"

namespace slides::opc::zip {

namespace {

// The MS-DOS date of 1980-01-01 (year 0, month 1, day 1) and the time 00:00:00.
constexpr zip_uint16_t FIXED_DOS_DATE = 0x0021;
constexpr zip_uint16_t FIXED_DOS_TIME = 0x0000;

// Deflate never expands more than about 1032 to 1; a first buffer of this many
// output bytes per input byte holds every honest Deflate or Stored entry.
constexpr uint64_t FIRST_BUFFER_RATIO = 1032;

// An empty archive: only the end-of-central-directory record.
constexpr std::string_view EMPTY_ARCHIVE{"PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22};

std::string error_text(zip_error_t* error) {
  const char* text = zip_error_strerror(error);
  return text ? std::string(text) : std::string("unknown zip error");
}

std::string error_text_of_code(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = error_text(&error);
  zip_error_fini(&error);
  return text;
}

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using FilePtr = std::unique_ptr<zip_file_t, FileCloser>;

struct SourceFreer {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFreer>;

bool is_directory_name(std::string_view name) {
  return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

// Reads the open entry whole: at most `declared` bytes (its directory size) and at
// most `budget` bytes (what is left of the package's allowance).
Result<std::string, std::string> read_entry(zip_file_t* file, std::string_view name,
                                            uint64_t declared, uint64_t compressed,
                                            uint64_t input_size, uint64_t budget,
                                            const ReadLimits& limits) {
  const uint64_t limit = std::min(declared, budget);
  const uint64_t honest = std::min(compressed, input_size) * FIRST_BUFFER_RATIO + 64;
  // The inflated bytes go straight into the buffer. It starts at the size the
  // entry declares, within bounds, so that a declared size alone never makes a
  // large allocation, and doubles while a longer entry keeps coming.
  constexpr uint64_t kSmallest = 16384;
  constexpr uint64_t kLargestFirst = uint64_t{1} << 20;
  const uint64_t first = std::min({limit, honest, limits.first_buffer_max, kLargestFirst});
  std::string data;
  data.resize(static_cast<size_t>(std::max(first, kSmallest) + 1));
  uint64_t got = 0;
  for (;;) {
    if (got == data.size()) data.resize(data.size() * 2);
    // One byte more than the limit allows tells a longer entry from one that fits.
    const uint64_t want = std::min<uint64_t>(data.size() - got, limit - got + 1);
    zip_int64_t n = zip_fread(file, data.data() + got, want);
    if (n < 0) return err(error_text(zip_file_get_error(file)));
    if (n == 0) break;
    got += static_cast<uint64_t>(n);
    if (got > limit) break;
  }
  data.resize(static_cast<size_t>(got));
  if (data.capacity() > 2 * data.size() + kSmallest) data.shrink_to_fit();
  if (got > limit) {
    if (declared <= budget) {
      return err(fill("entry {} inflates beyond its declared size of {} bytes", name, declared));
    }
    return err(fill("the entries inflate beyond {} bytes in all", limits.max_total_bytes));
  }
  return data;
}

}  // namespace

Result<void, std::string> read_archive(std::string_view bytes, const ReadLimits& limits,
                                       const EntryVisitor& visit) {
  return read_archive_entries(bytes, limits, nullptr, visit, nullptr);
}

Result<void, std::string> read_archive_entries(std::string_view bytes, const ReadLimits& limits,
                                               const EntryFilter& inflate, const EntryVisitor& visit,
                                               const ListedVisitor& listed) {
  // libzip takes an empty file for a new, empty archive; it holds no directory.
  if (bytes.empty()) return err(error_text_of_code(ZIP_ER_NOZIP));

  zip_error_t error;
  zip_error_init(&error);
  SourcePtr source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error));
  if (!source) {
    std::string text = error_text(&error);
    zip_error_fini(&error);
    return err(std::move(text));
  }
  ArchivePtr archive(zip_open_from_source(source.get(), ZIP_RDONLY, &error));
  if (!archive) {
    std::string text = error_text(&error);
    zip_error_fini(&error);
    return err(std::move(text));
  }
  source.release();  // the archive owns it now
  zip_error_fini(&error);

  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0) return err(error_text(zip_get_error(archive.get())));
  uint64_t total = 0;
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    const char* raw_name = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
    if (!raw_name) return err(error_text(zip_get_error(archive.get())));
    std::string name(raw_name);
    const bool inflated = !inflate || is_directory_name(name) || inflate(name);
    FilePtr file(inflated ? zip_fopen_index(archive.get(), index, 0) : nullptr);
    if (inflated && !file) return err(error_text(zip_get_error(archive.get())));
    if (is_directory_name(name)) continue;

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), index, 0, &stat) != 0) {
      return err(error_text(zip_get_error(archive.get())));
    }
    const uint64_t declared = (stat.valid & ZIP_STAT_SIZE) ? stat.size : UINT64_MAX;
    const uint64_t compressed = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : bytes.size();
    const uint64_t budget = limits.max_total_bytes - total;
    if (!inflated) {
      if (declared > budget) return err(fill("the entries inflate beyond {} bytes in all", limits.max_total_bytes));
      total += declared;
      const uint32_t crc = (stat.valid & ZIP_STAT_CRC) ? stat.crc : 0;
      listed(ListedEntry{std::move(name), declared, compressed, crc});
      continue;
    }
    auto content = read_entry(file.get(), name, declared, compressed, bytes.size(), budget, limits);
    if (!content.ok()) return err(std::move(content).error());
    total += content.value().size();
    visit(std::move(name), std::move(content).value());
  }
  return {};
}

uint32_t crc32_of(std::string_view bytes) {
  uLong crc = crc32_z(0L, Z_NULL, 0);
  if (!bytes.empty()) crc = crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
  return static_cast<uint32_t>(crc);
}

Result<std::string, std::string> write_archive(const std::vector<WriteEntry>& entries) {
  // libzip removes an archive that ends with no entries instead of writing it.
  if (entries.empty()) return std::string(EMPTY_ARCHIVE);

  zip_error_t error;
  zip_error_init(&error);
  SourcePtr target(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!target) {
    std::string text = error_text(&error);
    zip_error_fini(&error);
    return err(std::move(text));
  }
  zip_t* raw_archive = zip_open_from_source(target.get(), ZIP_TRUNCATE, &error);
  if (!raw_archive) {
    std::string text = error_text(&error);
    zip_error_fini(&error);
    return err(std::move(text));
  }
  zip_error_fini(&error);
  // The archive takes a reference of its own; ours keeps the written bytes alive.
  zip_source_keep(target.get());
  ArchivePtr archive(raw_archive);

  for (const WriteEntry& entry : entries) {
    zip_source_t* content = zip_source_buffer(archive.get(), entry.content.data(),
                                              entry.content.size(), 0);
    if (!content) return err(error_text(zip_get_error(archive.get())));
    // A UTF-8 name is flagged as such; others are stored as they are.
    std::string name(entry.name);
    zip_flags_t encoding = utf8::is_valid(name) ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_RAW;
    zip_int64_t index = zip_file_add(archive.get(), name.c_str(), content, encoding);
    if (index < 0) {
      zip_source_free(content);
      return err(error_text(zip_get_error(archive.get())));
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive.get(), at, ZIP_CM_DEFLATE, 0) != 0 ||
        zip_file_set_dostime(archive.get(), at, FIXED_DOS_TIME, FIXED_DOS_DATE, 0) != 0) {
      return err(error_text(zip_get_error(archive.get())));
    }
  }

  if (zip_close(archive.get()) != 0) return err(error_text(zip_get_error(archive.get())));
  archive.release();  // zip_close freed it

  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(target.get(), &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    return err(error_text(zip_source_error(target.get())));
  }
  if (zip_source_open(target.get()) != 0) return err(error_text(zip_source_error(target.get())));
  std::string out;
  out.resize(static_cast<size_t>(stat.size));
  size_t got = 0;
  while (got < out.size()) {
    zip_int64_t n = zip_source_read(target.get(), out.data() + got, out.size() - got);
    if (n <= 0) {
      std::string text = n < 0 ? error_text(zip_source_error(target.get()))
                               : error_text_of_code(ZIP_ER_READ);
      zip_source_close(target.get());
      return err(std::move(text));
    }
    got += static_cast<size_t>(n);
  }
  zip_source_close(target.get());
  return out;
}

}  // namespace slides::opc::zip
