// Builders of VBA project parts for tests: a compound-file writer, an MS-OVBA
// compressor, the records of the dir stream and the PROJECT text. Free of any test
// framework, so that other test programs can compile them in.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slides::vba::fixture {

// Little-endian helpers over byte strings.
std::string le16(uint16_t v);
std::string le32(uint32_t v);
void put_u32(std::string& bytes, size_t at, uint32_t v);
uint32_t get_u32(std::string_view bytes, size_t at);
// The UTF-16LE bytes of a UTF-8 text.
std::string utf16le(std::string_view utf8);

// ---- Compound files ----

// A storage or a stream at a path such as "/VBA/dir"; storages on the way are made.
struct CompoundItem {
  std::string path;
  std::string data;
  bool storage = false;
};

inline constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
inline constexpr uint32_t kFreeSector = 0xFFFFFFFF;

// Where the writer put things, so that a test can damage one field of the file.
struct CompoundLayout {
  uint32_t sector_size = 512;
  std::vector<uint32_t> fat_sectors;
  std::vector<uint32_t> difat_sectors;
  uint32_t first_directory_sector = 0;
  uint32_t first_mini_fat_sector = kEndOfChain;
  std::map<std::string, uint32_t> entry_index;  // path ("/" for the root) to directory entry

  size_t sector_offset(uint32_t sector) const { return (size_t{sector} + 1) * sector_size; }
  // The directory is written in consecutive sectors.
  size_t entry_offset(uint32_t index) const { return sector_offset(first_directory_sector) + size_t{index} * 128; }
  size_t entry_offset(const std::string& path) const { return entry_offset(entry_index.at(path)); }
  // Where the allocation table holds the successor of `sector`.
  size_t fat_entry_offset(uint32_t sector) const;
  // Where the mini allocation table holds the successor of `mini_sector`.
  size_t mini_fat_entry_offset(uint32_t mini_sector) const;
};

// Offsets within a directory entry.
inline constexpr size_t kEntryType = 66;
inline constexpr size_t kEntryLeft = 68;
inline constexpr size_t kEntryRight = 72;
inline constexpr size_t kEntryChild = 76;
inline constexpr size_t kEntryStart = 116;
inline constexpr size_t kEntrySize = 120;

struct CompoundImage {
  std::string bytes;
  CompoundLayout layout;
};

// Writes a compound file of major version 3 (512-byte sectors) or 4 (4096-byte
// sectors). Streams under 4096 bytes go to the mini stream. Each storage's
// entries form a balanced tree in the format's name order.
CompoundImage write_compound_file(const std::vector<CompoundItem>& items, uint16_t major_version = 3);

// Makes the entry at `path` name the first sector and the size of the entry at
// `target`, as a hostile file may: both streams then read the same sectors.
void alias_stream(CompoundImage& image, const std::string& path, const std::string& target);
// Writes the 64-bit size of the entry at `path`.
void set_stream_size(CompoundImage& image, const std::string& path, uint64_t size);

// ---- MS-OVBA compression ----

// A container of compressed chunks of up to 4096 bytes each (a chunk that does not
// shrink is stored raw).
std::string compress_ovba(std::string_view data);
// A container of raw chunks of up to `chunk` bytes each.
std::string raw_ovba(std::string_view data, size_t chunk = 4096);

// ---- The dir stream ----

// One record: its id, the 32-bit size field and the bytes after it (which for
// records with a second part hold more than the size says).
struct DirRecord {
  uint16_t id = 0;
  uint32_t size = 0;
  std::string body;
};
DirRecord record(uint16_t id, std::string body);
std::string serialize(const std::vector<DirRecord>& records);
// The `nth` record of the id (counting from 0); none when there are fewer.
DirRecord* find_record(std::vector<DirRecord>& records, uint16_t id, size_t nth = 0);

// ---- Whole projects ----

struct ModulePlan {
  std::string name;                       // bytes in the project's code page
  std::optional<std::string> unicode_name;  // UTF-16LE bytes of a MODULENAMEUNICODE record
  std::string stream_name;                // empty: the name
  std::string source;                     // bytes in the project's code page
  std::string project_key = "Module";     // its PROJECT line's key; empty: no line
  std::string prefix;                     // bytes before the compressed source
  bool raw = false;                       // the source in raw chunks: quick to build when large
};

struct ProjectPlan {
  uint16_t code_page = 1252;
  std::vector<std::string> references;  // names in the code page
  std::vector<ModulePlan> modules;
  bool project_stream = true;
  std::vector<CompoundItem> extra_items;
};

// A module of the code page's bytes with "Attribute VB_Name" and a Sub.
ModulePlan standard_module(std::string name, std::string body = "");

std::vector<DirRecord> dir_records(const ProjectPlan& plan);
std::string project_text(const ProjectPlan& plan);
// The items of the part: PROJECT, PROJECTwm, the VBA storage with dir, _VBA_PROJECT
// and the module streams, then the extra items.
std::vector<CompoundItem> project_items(const ProjectPlan& plan);
std::vector<CompoundItem> project_items(const ProjectPlan& plan, const std::vector<DirRecord>& dir);
// Replaces the data of the item at `path`, or adds a stream there.
void set_item(std::vector<CompoundItem>& items, const std::string& path, std::string data);
void remove_item(std::vector<CompoundItem>& items, const std::string& path);

std::string build_vba_project(const ProjectPlan& plan);

}  // namespace slides::vba::fixture
