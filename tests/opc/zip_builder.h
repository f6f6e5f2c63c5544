// Builds small ZIP archives byte by byte, so that a test can spoil exactly one
// field, and lists the records of an archive for checks on what was written.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "opc/zip.h"

namespace slides::opc::testing {

struct RawEntry {
  std::string name;
  std::string content;
  bool deflate = true;
  uint16_t flags = 0;                     // general purpose bit flags
  std::optional<uint32_t> crc;            // a CRC-32 other than the content's
  std::optional<uint32_t> declared_size;  // an uncompressed size other than the content's
  std::optional<uint16_t> method;         // a method other than Deflate or Stored
  std::optional<std::string> stored_data; // compressed bytes other than the content's
  std::optional<uint32_t> declared_compressed;  // a compressed size other than the data's
  std::string central_extra;                     // the extra fields of its directory record
  std::string local_extra;                       // the extra fields of its local header
};

inline std::string deflate_raw(std::string_view data, int level = Z_DEFAULT_COMPRESSION, int mem_level = 8) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, -15, mem_level, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  std::string out(deflateBound(&z, data.size()) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// An entry holding `mebibytes` MiB of zero bytes as a zip bomb holds them: one
// Deflate block of a mebibyte of zeros, about a kilobyte long, repeated, so that
// the entry compresses about 1000 to 1 and costs next to nothing to build.
// `declared` is the uncompressed size its records give (the true size when unset).
inline RawEntry deflate_bomb(std::string name, uint32_t mebibytes, std::optional<uint32_t> declared = std::nullopt) {
  struct Block {
    std::string block, end;
    uLong crc = 0;
  };
  static const Block made = [] {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
    const std::string zeros(size_t{1} << 20, '\0');
    auto deflate_step = [&](std::string_view in, int flush) {
      std::string out(deflateBound(&z, in.size()) + 64, '\0');
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
      z.avail_in = static_cast<uInt>(in.size());
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = static_cast<uInt>(out.size());
      if (deflate(&z, flush) == Z_STREAM_ERROR || z.avail_in != 0) throw std::runtime_error("deflate");
      out.resize(out.size() - z.avail_out);
      return out;
    };
    Block b;
    // A full flush ends the block on a byte boundary with no history behind it,
    // so the same bytes stand for every further mebibyte.
    b.block = deflate_step(zeros, Z_FULL_FLUSH);
    b.end = deflate_step({}, Z_FINISH);
    deflateEnd(&z);
    b.crc = crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(zeros.size()));
    return b;
  }();
  std::string data;
  data.reserve(made.block.size() * mebibytes + made.end.size());
  for (uint32_t i = 0; i < mebibytes; ++i) data += made.block;
  data += made.end;
  // The CRC-32 of the zeros, by doubling.
  uLong crc = 0, power_crc = made.crc;
  z_off_t power_length = z_off_t{1} << 20;
  for (uint32_t rest = mebibytes; rest != 0; rest >>= 1) {
    if (rest & 1) crc = crc32_combine(crc, power_crc, power_length);
    power_crc = crc32_combine(power_crc, power_crc, power_length);
    power_length *= 2;
  }
  RawEntry entry{std::move(name), ""};
  entry.stored_data = std::move(data);
  entry.crc = static_cast<uint32_t>(crc);
  entry.declared_size = declared ? *declared : static_cast<uint32_t>(uint64_t{mebibytes} << 20);
  return entry;
}

inline uint32_t crc_of(std::string_view data) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

inline void put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
inline void put64(std::string& out, uint64_t v) {
  put32(out, static_cast<uint32_t>(v & 0xFFFFFFFF));
  put32(out, static_cast<uint32_t>(v >> 32));
}
inline uint32_t get16(std::string_view s, size_t at) {
  return static_cast<uint8_t>(s[at]) | (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8);
}
inline uint32_t get32(std::string_view s, size_t at) { return get16(s, at) | (get16(s, at + 2) << 16); }

// An end record without a comment, of a directory of `entries` records,
// `directory_bytes` long, at `directory_offset`.
inline void put_end_record(std::string& out, uint32_t entries, uint32_t directory_bytes, uint32_t directory_offset) {
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, entries);
  put16(out, entries);
  put32(out, directory_bytes);
  put32(out, directory_offset);
  put16(out, 0);
}

// The fields of a local header or of a directory record, dated 1980-01-01 00:00:00.
struct HeaderFields {
  uint16_t version = 20;  // needed to extract
  uint16_t flags = 0;
  uint16_t method = 0;
  uint32_t crc = 0;
  uint32_t compressed = 0;
  uint32_t size = 0;
  std::string_view name;
  std::string_view extra;
  uint32_t offset = 0;  // of the local header, in a directory record
};

inline void put_header(std::string& out, bool central, const HeaderFields& f) {
  put32(out, central ? 0x02014b50 : 0x04034b50);
  if (central) put16(out, 20);  // version made by
  put16(out, f.version);
  put16(out, f.flags);
  put16(out, f.method);
  put16(out, 0);       // time
  put16(out, 0x0021);  // date
  put32(out, f.crc);
  put32(out, f.compressed);
  put32(out, f.size);
  put16(out, static_cast<uint32_t>(f.name.size()));
  put16(out, static_cast<uint32_t>(f.extra.size()));
  if (central) {
    put16(out, 0);  // comment
    put16(out, 0);  // disk
    put16(out, 0);  // internal attributes
    put32(out, 0);  // external attributes
    put32(out, f.offset);
  }
  out += f.name;
  out += f.extra;
}

inline std::string build_zip(const std::vector<RawEntry>& entries) {
  std::string out;
  std::string directory;
  for (const RawEntry& e : entries) {
    std::string data = e.stored_data ? *e.stored_data : (e.deflate ? deflate_raw(e.content) : e.content);
    uint16_t method = e.method ? *e.method : (e.deflate ? 8 : 0);
    uint32_t crc = e.crc ? *e.crc : crc_of(e.content);
    uint32_t size = e.declared_size ? *e.declared_size : static_cast<uint32_t>(e.content.size());
    HeaderFields fields{.flags = e.flags,
                        .method = method,
                        .crc = crc,
                        .compressed = e.declared_compressed ? *e.declared_compressed
                                                            : static_cast<uint32_t>(data.size()),
                        .size = size,
                        .name = e.name,
                        .extra = e.local_extra,
                        .offset = static_cast<uint32_t>(out.size())};
    put_header(out, false, fields);
    out += data;
    fields.extra = e.central_extra;
    put_header(directory, true, fields);
  }
  uint32_t directory_offset = static_cast<uint32_t>(out.size());
  out += directory;
  put_end_record(out, static_cast<uint32_t>(entries.size()), static_cast<uint32_t>(directory.size()),
                 directory_offset);
  return out;
}

// How a writer that cannot seek back over what it wrote ends each entry's
// data: with a data descriptor, signed or not, of 8-byte sizes where the
// local header has a ZIP64 field (whose sizes, like the header's own, it
// leaves unknown).
struct StreamedForm {
  bool signed_descriptors = true;
  bool zip64 = false;
};

// The entries as such a writer writes them: each local header flagged for a
// descriptor (0x08) with no CRC-32 or sizes, the data, the descriptor; then
// the directory, whose records give the sizes, and the end record. An
// entry's `flags`, `method` and `local_extra` go to its local header too.
inline std::string build_streamed_zip(const std::vector<RawEntry>& entries, StreamedForm form = {}) {
  std::string out;
  std::string directory;
  for (const RawEntry& e : entries) {
    const std::string data = e.stored_data ? *e.stored_data : (e.deflate ? deflate_raw(e.content) : e.content);
    const uint16_t method = e.method ? *e.method : (e.deflate ? 8 : 0);
    const uint32_t crc = e.crc ? *e.crc : crc_of(e.content);
    const auto size = static_cast<uint32_t>(e.declared_size ? *e.declared_size : e.content.size());
    const auto offset = static_cast<uint32_t>(out.size());
    const uint16_t flags = e.flags | 0x0008;
    std::string extra = e.local_extra;
    if (form.zip64) {
      put16(extra, 0x0001);
      put16(extra, 16);
      put64(extra, 0);
      put64(extra, 0);
    }
    const uint32_t unknown = form.zip64 ? 0xFFFFFFFF : 0;
    HeaderFields fields{.version = static_cast<uint16_t>(form.zip64 ? 45 : 20),
                        .flags = flags,
                        .method = method,
                        .compressed = unknown,
                        .size = unknown,
                        .name = e.name,
                        .extra = extra,
                        .offset = offset};
    put_header(out, false, fields);
    out += data;
    if (form.signed_descriptors) put32(out, 0x08074b50);
    put32(out, crc);
    if (form.zip64) {
      put64(out, data.size());
      put64(out, size);
    } else {
      put32(out, static_cast<uint32_t>(data.size()));
      put32(out, size);
    }
    fields.crc = crc;
    fields.compressed = static_cast<uint32_t>(data.size());
    fields.size = size;
    fields.extra = {};
    put_header(directory, true, fields);
  }
  const auto directory_offset = static_cast<uint32_t>(out.size());
  out += directory;
  put_end_record(out, static_cast<uint32_t>(entries.size()), static_cast<uint32_t>(directory.size()),
                 directory_offset);
  return out;
}

// The fields of one central-directory record and of the local header it points to.
struct ListedEntry {
  std::string name;
  uint16_t flags = 0;
  uint16_t method = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint16_t central_extra = 0;
  uint16_t local_extra = 0;
  uint16_t local_flags = 0;
  uint16_t local_time = 0;
  uint16_t local_date = 0;
  uint16_t version_needed = 0;
  uint32_t compressed_size = 0;
};

struct Listing {
  std::vector<ListedEntry> entries;
  uint16_t comment_length = 0;
};

// Lists a simple archive (no ZIP64, no archive comment search beyond the end record).
inline Listing list_zip(std::string_view zip) {
  Listing listing;
  if (zip.size() < 22) throw std::runtime_error("too short");
  size_t end = zip.size() - 22;
  if (get32(zip, end) != 0x06054b50) throw std::runtime_error("no end record");
  listing.comment_length = static_cast<uint16_t>(get16(zip, end + 20));
  uint32_t count = get16(zip, end + 10);
  size_t at = get32(zip, end + 16);
  for (uint32_t i = 0; i < count; ++i) {
    if (get32(zip, at) != 0x02014b50) throw std::runtime_error("bad central record");
    ListedEntry e;
    e.version_needed = static_cast<uint16_t>(get16(zip, at + 6));
    e.flags = static_cast<uint16_t>(get16(zip, at + 8));
    e.method = static_cast<uint16_t>(get16(zip, at + 10));
    e.time = static_cast<uint16_t>(get16(zip, at + 12));
    e.date = static_cast<uint16_t>(get16(zip, at + 14));
    e.compressed_size = get32(zip, at + 20);
    uint32_t name_length = get16(zip, at + 28);
    e.central_extra = static_cast<uint16_t>(get16(zip, at + 30));
    uint32_t comment_length = get16(zip, at + 32);
    size_t local = get32(zip, at + 42);
    e.name = std::string(zip.substr(at + 46, name_length));
    if (get32(zip, local) != 0x04034b50) throw std::runtime_error("bad local header");
    e.local_flags = static_cast<uint16_t>(get16(zip, local + 6));
    e.local_time = static_cast<uint16_t>(get16(zip, local + 10));
    e.local_date = static_cast<uint16_t>(get16(zip, local + 12));
    e.local_extra = static_cast<uint16_t>(get16(zip, local + 28));
    listing.entries.push_back(e);
    at += 46 + name_length + e.central_extra + comment_length;
  }
  return listing;
}

// The entries of an archive by name, inflated as they stand (no part read
// as a package's opening reads it); none when the archive does not read.
inline std::map<std::string, std::string> inflated_entries(std::string_view zip) {
  std::map<std::string, std::string> entries;
  auto read = zip::read_archive(zip, zip::ReadLimits{.max_total_bytes = UINT64_MAX},
                                [&](std::string name, std::string content) { entries[name] = std::move(content); });
  if (!read.ok()) entries.clear();
  return entries;
}

}  // namespace slides::opc::testing
