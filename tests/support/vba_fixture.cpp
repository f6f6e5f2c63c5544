/*
 * Builds VBA project binaries in memory from a plan, so that tests can make well-formed ones and
 * then bend chosen parts. A plan becomes dir records and project text, these and the compressed
 * module sources become a list of path and data items, and the compound file writer lays the items
 * out in sectors. Tests can step in between stages: edit the records before they are serialized,
 * replace or remove items, or patch the finished image through the layout returned with it. The
 * layout keeps where tables and entries landed, so patches need no parsing.
 */
#include "support/vba_fixture.h"

#include <algorithm>
#include <functional>

#include "base/utf16.h"

namespace slides::vba::fixture {

std::string le16(uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// Low half first: 0x0409 becomes the bytes 09 04 00 00.
std::string le32(uint32_t v) { return le16(static_cast<uint16_t>(v & 0xFFFF)) + le16(static_cast<uint16_t>(v >> 16)); }

// Overwrites four bytes in place and never grows the string, so `at + 4` must lie within it.
void put_u32(std::string& bytes, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i, v >>= 8) bytes[at + i] = static_cast<char>(v & 0xFF);
}

uint32_t get_u32(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  // The cast to uint8_t stops a byte of 0x80 or more from being sign-extended into the higher
  // bits.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return v;
}

std::string utf16le(std::string_view utf8) {
  std::string out;
  for (char16_t u : utf16::from_utf8(utf8)) out += le16(u);
  return out;
}

// ---- Compound files ----

namespace {

constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
constexpr uint32_t kNoEntry = 0xFFFFFFFF;
// Streams shorter than this are packed into 64-byte mini sectors; from 4096 bytes on they get
// whole sectors of their own.
constexpr size_t kMiniCutoff = 4096;
constexpr size_t kMiniSector = 64;
// The header has room for this many FAT sector numbers; further ones need DIFAT sectors.
constexpr uint32_t kHeaderDifat = 109;

// A directory entry in the making. Links are indexes into the node vector, which are also the
// entry numbers in the file; `children` serves only to build the sibling tree that `child` then
// points to.
struct Node {
  std::string name;
  uint8_t type = 1;  // 1 storage, 2 stream, 5 root
  std::string data;
  std::vector<uint32_t> children;
  uint32_t left = kNoEntry;
  uint32_t right = kNoEntry;
  uint32_t child = kNoEntry;
  uint32_t start = kEndOfChain;
};

std::u16string upper_units(std::string_view name) {
  std::u16string units = utf16::from_utf8(name);
  for (char16_t& u : units) {
    // Folds ASCII letters only; other characters compare as they are.
    if (u >= u'a' && u <= u'z') u = static_cast<char16_t>(u - u'a' + u'A');
  }
  return units;
}

// Shorter names first, then the upper-cased units.
bool name_less(const std::string& a, const std::string& b) {
  // "dir" with 3 units therefore sorts before "_VBA_PROJECT" with 12, whatever their letters.
  std::u16string ua = upper_units(a), ub = upper_units(b);
  if (ua.size() != ub.size()) return ua.size() < ub.size();
  return ua < ub;
}

// Rounds up: 513 bytes in sectors of 512 need 2, and 0 bytes need 0.
uint32_t ceil_div(size_t a, size_t b) { return static_cast<uint32_t>((a + b - 1) / b); }

// Returns the node of a path, creating missing parents as storages on the way: "/VBA/dir" first
// ensures "/VBA". Paths must begin with a slash and "/" must already be indexed, since that is
// where the recursion ends.
uint32_t find_or_add(std::vector<Node>& nodes, std::map<std::string, uint32_t>& index, const std::string& path,
                     uint8_t type) {
  if (auto it = index.find(path); it != index.end()) return it->second;
  size_t slash = path.rfind('/');
  std::string parent_path = slash == 0 ? "/" : path.substr(0, slash);
  uint32_t parent = find_or_add(nodes, index, parent_path, 1);
  // Taken after the recursive call, which may itself have appended nodes.
  auto id = static_cast<uint32_t>(nodes.size());
  Node node;
  node.name = path.substr(slash + 1);
  node.type = type;
  nodes.push_back(std::move(node));
  nodes[parent].children.push_back(id);
  index[path] = id;
  return id;
}

// Links the half-open range [lo, hi) of sorted siblings into a search tree and returns its root.
// Four siblings put number 2 on top, 0 and 1 to its left and 3 to its right.
uint32_t balanced_tree(std::vector<Node>& nodes, const std::vector<uint32_t>& sorted, size_t lo, size_t hi) {
  if (lo >= hi) return kNoEntry;
  size_t mid = lo + (hi - lo) / 2;
  uint32_t id = sorted[mid];
  nodes[id].left = balanced_tree(nodes, sorted, lo, mid);
  nodes[id].right = balanced_tree(nodes, sorted, mid + 1, hi);
  return id;
}

std::string directory_entry(const Node& node) {
  std::string e(128, '\0');
  std::u16string units = utf16::from_utf8(node.name);
  // The name field holds 32 units including the terminating null, so longer names are cut to 31.
  units.resize(std::min<size_t>(units.size(), 31));
  for (size_t i = 0; i < units.size(); ++i) e.replace(2 * i, 2, le16(units[i]));
  // The length is in bytes and counts the null: "dir" gives (3 + 1) * 2 = 8.
  e.replace(64, 2, le16(static_cast<uint16_t>((units.size() + 1) * 2)));
  e[66] = static_cast<char>(node.type);
  // Each entry is marked black; the balance comes from the way the tree is built, not from
  // colours.
  e[67] = 1;  // black
  e.replace(68, 4, le32(node.left));
  e.replace(72, 4, le32(node.right));
  e.replace(76, 4, le32(node.child));
  e.replace(116, 4, le32(node.start));
  e.replace(120, 4, le32(static_cast<uint32_t>(node.data.size())));
  return e;
}

std::string empty_entry() {
  std::string e(128, '\0');
  // Unused entries stay all zero except the three links, which must say "none" because 0 would
  // point to the root.
  e.replace(68, 12, le32(kNoEntry) + le32(kNoEntry) + le32(kNoEntry));
  return e;
}

}  // namespace

size_t CompoundLayout::fat_entry_offset(uint32_t sector) const {
  uint32_t per = sector_size / 4;
  // With 512-byte sectors a FAT sector holds 128 entries, so sector 130 is entry 2 of the second
  // FAT sector, 8 bytes in. A sector beyond the table makes `at` throw.
  return sector_offset(fat_sectors.at(sector / per)) + (sector % per) * 4;
}

size_t CompoundLayout::mini_fat_entry_offset(uint32_t mini_sector) const {
  uint32_t per = sector_size / 4;
  // Plain addition finds the right sector because the writer puts the mini FAT in consecutive
  // sectors.
  return sector_offset(first_mini_fat_sector + mini_sector / per) + (mini_sector % per) * 4;
}

// Lays out the whole file in two passes: first the tree, the mini stream and the sector counts,
// then the allocation and the bytes. Sector numbers are fixed before anything is written, since
// header, FAT and directory refer to each other.
CompoundImage write_compound_file(const std::vector<CompoundItem>& items, uint16_t major_version) {
  const uint32_t ss = major_version == 4 ? 4096 : 512;
  const uint32_t per_sector = ss / 4;
  CompoundLayout layout;
  layout.sector_size = ss;

  // The root has to be node 0: it is the first directory entry, and its place in the index stops
  // the parent search.
  std::vector<Node> nodes(1);
  nodes[0].name = "Root Entry";
  nodes[0].type = 5;
  layout.entry_index["/"] = 0;
  for (const CompoundItem& item : items) {
    uint32_t id = find_or_add(nodes, layout.entry_index, item.path, item.storage ? 1 : 2);
    // Set again because the path may exist already, as a parent made earlier or a repeated item;
    // the last item given for a path decides its type and data.
    nodes[id].type = item.storage ? 1 : 2;
    nodes[id].data = item.data;
  }
  for (Node& node : nodes) {
    if (node.children.empty()) continue;
    std::vector<uint32_t> sorted = node.children;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](uint32_t a, uint32_t b) { return name_less(nodes[a].name, nodes[b].name); });
    node.child = balanced_tree(nodes, sorted, 0, sorted.size());
  }

  // The mini stream and its allocation table.
  std::string mini_stream;
  std::vector<uint32_t> mini_fat;
  std::vector<uint32_t> big_streams;
  for (uint32_t id = 1; id < nodes.size(); ++id) {
    Node& node = nodes[id];
    // Empty streams take no sectors and keep the end-of-chain mark as their start.
    if (node.type != 2 || node.data.empty()) continue;
    if (node.data.size() >= kMiniCutoff) {
      big_streams.push_back(id);
      continue;
    }
    node.start = static_cast<uint32_t>(mini_fat.size());
    uint32_t count = ceil_div(node.data.size(), kMiniSector);
    // Each entry names the next mini sector: a 150-byte stream starting at 5 needs three, giving
    // 6, 7, end.
    for (uint32_t i = 0; i < count; ++i) mini_fat.push_back(i + 1 < count ? node.start + i + 1 : kEndOfChain);
    mini_stream += node.data;
    // Padding to whole mini sectors keeps the next stream's start equal to the table's length.
    mini_stream.resize(mini_fat.size() * kMiniSector, '\0');
  }
  // The format stores the mini stream as the root's data, so the root's entry gets its size here
  // and its start sector further down.
  nodes[0].data = mini_stream;

  uint32_t dir_sectors = ceil_div(nodes.size() * 128, ss);
  uint32_t mini_fat_sectors = ceil_div(mini_fat.size() * 4, ss);
  uint32_t mini_stream_sectors = ceil_div(mini_stream.size(), ss);
  uint32_t other = dir_sectors + mini_fat_sectors + mini_stream_sectors;
  for (uint32_t id : big_streams) other += ceil_div(nodes[id].data.size(), ss);
  uint32_t fat_count = 0, difat_count = 0;
  // The FAT also has to cover its own sectors and the DIFAT's, so the counts are repeated until
  // they settle. With 128 other sectors and 128 entries per FAT sector, the first round needs 1,
  // the second 2 for 129 sectors, and the third still 2 for 130.
  for (;;) {
    uint32_t need_fat = ceil_div(size_t{other} + fat_count + difat_count, per_sector);
    // A DIFAT sector gives its last entry to the link to the next one, hence one less than
    // per_sector.
    uint32_t need_difat = need_fat > kHeaderDifat ? ceil_div(need_fat - kHeaderDifat, per_sector - 1) : 0;
    if (need_fat == fat_count && need_difat == difat_count) break;
    fat_count = need_fat;
    difat_count = need_difat;
  }

  // Sectors in order: FAT, DIFAT, directory, mini FAT, mini stream, big streams.
  uint32_t total = fat_count + difat_count + other;
  // Entries past the last sector keep the free mark, as the FAT fills whole sectors.
  std::vector<uint32_t> fat(size_t{fat_count} * per_sector, kFreeSector);
  uint32_t next = 0;
  for (uint32_t i = 0; i < fat_count; ++i) {
    layout.fat_sectors.push_back(next);
    fat[next++] = kFatSector;
  }
  for (uint32_t i = 0; i < difat_count; ++i) {
    layout.difat_sectors.push_back(next);
    fat[next++] = kDifatSector;
  }
  // Reserves the next `count` sectors as one consecutive chain and returns the first, or the end
  // mark for none. The calls below fix the order of the parts in the file, and the copies at the
  // end rely on each part being unbroken.
  auto chain = [&](uint32_t count) {
    uint32_t start = count == 0 ? kEndOfChain : next;
    for (uint32_t i = 0; i < count; ++i, ++next) fat[next] = i + 1 < count ? next + 1 : kEndOfChain;
    return start;
  };
  layout.first_directory_sector = chain(dir_sectors);
  layout.first_mini_fat_sector = chain(mini_fat_sectors);
  nodes[0].start = chain(mini_stream_sectors);
  for (uint32_t id : big_streams) nodes[id].start = chain(ceil_div(nodes[id].data.size(), ss));

  // One sector more than the total, for the header that comes before sector 0.
  std::string out(size_t{ss} * (size_t{total} + 1), '\0');
  auto sector_at = [&](uint32_t s) { return layout.sector_offset(s); };
  // Header.
  out.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
  out.replace(24, 2, le16(0x003E));
  out.replace(26, 2, le16(major_version));
  out.replace(28, 2, le16(0xFFFE));
  // Sector sizes are stored as powers of two: 9 is 512 and 12 is 4096, and the 6 after it is the
  // 64-byte mini sector.
  out.replace(30, 2, le16(major_version == 4 ? 12 : 9));
  out.replace(32, 2, le16(6));
  // Only version 4 records the number of directory sectors; version 3 requires zero.
  put_u32(out, 40, major_version == 4 ? dir_sectors : 0);
  put_u32(out, 44, fat_count);
  put_u32(out, 48, layout.first_directory_sector);
  put_u32(out, 56, 4096);
  put_u32(out, 60, layout.first_mini_fat_sector);
  put_u32(out, 64, mini_fat_sectors);
  put_u32(out, 68, difat_count ? layout.difat_sectors[0] : kEndOfChain);
  put_u32(out, 72, difat_count);
  for (uint32_t i = 0; i < kHeaderDifat; ++i) {
    put_u32(out, 76 + 4 * i, i < fat_count ? layout.fat_sectors[i] : kFreeSector);
  }
  // DIFAT sectors: the FAT sectors beyond the header's 109, then the next DIFAT sector.
  for (uint32_t d = 0; d < difat_count; ++d) {
    size_t at = sector_at(layout.difat_sectors[d]);
    for (uint32_t i = 0; i < per_sector - 1; ++i) {
      // Continues the numbering where the header stopped: with 128 entries per sector, the second
      // DIFAT sector starts at FAT sector 109 + 127 = 236.
      size_t k = kHeaderDifat + size_t{d} * (per_sector - 1) + i;
      put_u32(out, at + 4 * i, k < fat_count ? layout.fat_sectors[k] : kFreeSector);
    }
    put_u32(out, at + 4 * (per_sector - 1), d + 1 < difat_count ? layout.difat_sectors[d + 1] : kEndOfChain);
  }
  for (uint32_t i = 0; i < fat.size(); ++i) {
    put_u32(out, sector_at(layout.fat_sectors[i / per_sector]) + 4 * (i % per_sector), fat[i]);
  }
  // Directory.
  std::string directory;
  for (const Node& node : nodes) directory += directory_entry(node);
  while (directory.size() < size_t{dir_sectors} * ss) directory += empty_entry();
  out.replace(sector_at(layout.first_directory_sector), directory.size(), directory);
  // Mini FAT, mini stream, big streams.
  if (mini_fat_sectors) {
    std::string table;
    for (uint32_t v : mini_fat) table += le32(v);
    // Filling with 0xFF makes each spare entry read as 0xFFFFFFFF, the format's free mark.
    table.resize(size_t{mini_fat_sectors} * ss, '\xFF');
    out.replace(sector_at(layout.first_mini_fat_sector), table.size(), table);
  }
  if (!mini_stream.empty()) out.replace(sector_at(nodes[0].start), mini_stream.size(), mini_stream);
  // Only the data is copied; the rest of the last sector stays zero from the initial fill.
  for (uint32_t id : big_streams) out.replace(sector_at(nodes[id].start), nodes[id].data.size(), nodes[id].data);
  return CompoundImage{std::move(out), std::move(layout)};
}

// Makes one stream's entry point at another's content by copying the 4-byte start and the 8-byte
// size that follows it. Both paths must be in the layout; the sectors the first stream had stay
// allocated but are no longer reached from its entry.
void alias_stream(CompoundImage& image, const std::string& path, const std::string& target) {
  const size_t from = image.layout.entry_offset(target) + kEntryStart;
  image.bytes.replace(image.layout.entry_offset(path) + kEntryStart, 12, image.bytes.substr(from, 12));
}

// Changes only the size the entry claims, not the data or its sectors, so a test can declare more
// or less than is there.
void set_stream_size(CompoundImage& image, const std::string& path, uint64_t size) {
  const size_t at = image.layout.entry_offset(path) + kEntrySize;
  put_u32(image.bytes, at, static_cast<uint32_t>(size));
  put_u32(image.bytes, at + 4, static_cast<uint32_t>(size >> 32));
}

// ---- MS-OVBA compression ----

namespace {

// How many of a copy token's 16 bits hold the length at this position in the chunk; the rest hold
// the offset and grow as more bytes lie behind. Position 16 gives 4 offset bits and 12 for the
// length, position 17 gives 5 and 11.
unsigned length_bits(size_t position) {
  unsigned bits = 0;
  for (size_t v = position > 0 ? position - 1 : 0; v != 0; v >>= 1) ++bits;
  return 16 - std::max(bits, 4u);
}

// Greedy compression of one chunk: groups of up to eight tokens, each group led by a flag byte
// whose bits, lowest first, tell copies from literal bytes. Offsets reach back only within the
// chunk, so chunks unpack independently.
std::string compress_chunk(std::string_view chunk) {
  std::string out;
  size_t pos = 0;
  while (pos < chunk.size()) {
    size_t flag_at = out.size();
    // Holds the place of the flag byte, which is known only once its tokens are written.
    out.push_back('\0');
    uint8_t flags = 0;
    for (int bit = 0; bit < 8 && pos < chunk.size(); ++bit) {
      unsigned bits = length_bits(pos);
      // Lengths are stored less 3, so the largest that fits is (2^bits - 1) + 3.
      size_t max_length = (size_t{1} << bits) + 2;
      size_t max_offset = std::min(pos, size_t{1} << (16 - bits));
      size_t best_length = 0, best_offset = 0;
      for (size_t offset = 1; offset <= max_offset; ++offset) {
        size_t length = 0;
        // A match may run past the current position into bytes it produces itself: in "aaaaaaaa",
        // position 1 copies 7 bytes from offset 1.
        while (length < max_length && pos + length < chunk.size() &&
               chunk[pos + length] == chunk[pos + length - offset]) {
          ++length;
        }
        // The strict comparison keeps the nearest of equally long matches.
        if (length > best_length) {
          best_length = length;
          best_offset = offset;
        }
      }
      // Three is the shortest length a token can express. In "abcabcabc" position 3 finds offset 3
      // and length 6, stored as (2 << 12) | 3 = 0x2003.
      if (best_length >= 3) {
        auto token = static_cast<uint16_t>(((best_offset - 1) << bits) | (best_length - 3));
        out += le16(token);
        flags = static_cast<uint8_t>(flags | (1u << bit));
        pos += best_length;
      } else {
        out.push_back(chunk[pos++]);
      }
    }
    out[flag_at] = static_cast<char>(flags);
  }
  return out;
}

}  // namespace

std::string compress_ovba(std::string_view data) {
  std::string out = "\x01";
  for (size_t at = 0; at < data.size(); at += 4096) {
    std::string_view chunk = data.substr(at, 4096);
    std::string packed = compress_chunk(chunk);
    // Falls back to raw storage when packing makes the chunk longer, which also keeps the size
    // within the header's 12 bits.
    if (packed.size() <= chunk.size()) {
      // The low 12 bits hold the chunk's size, its 2-byte header included, less 3, which equals
      // the packed size less 1. The top bit marks compressed data.
      out += le16(static_cast<uint16_t>(0xB000 | (packed.size() - 1)));
      out += packed;
    } else {
      out += le16(static_cast<uint16_t>(0x3000 | (chunk.size() - 1)));
      out += chunk;
    }
  }
  return out;
}

// Stores the data as uncompressed chunks of `chunk` bytes. It must be from 1 to 4096: zero would
// never advance, and more would overflow the 12 size bits.
std::string raw_ovba(std::string_view data, size_t chunk) {
  std::string out = "\x01";
  for (size_t at = 0; at < data.size(); at += chunk) {
    std::string_view part = data.substr(at, chunk);
    out += le16(static_cast<uint16_t>(0x3000 | (part.size() - 1)));
    out += part;
  }
  return out;
}

// ---- The dir stream ----

DirRecord record(uint16_t id, std::string body) {
  // Read before the body is moved from.
  auto size = static_cast<uint32_t>(body.size());
  return DirRecord{id, size, std::move(body)};
}

std::string serialize(const std::vector<DirRecord>& records) {
  std::string out;
  // Writes the declared size as it stands rather than the body's length, so a test can make the
  // two disagree and two-part records can declare only their first part.
  for (const DirRecord& r : records) out += le16(r.id) + le32(r.size) + r.body;
  return out;
}

DirRecord* find_record(std::vector<DirRecord>& records, uint16_t id, size_t nth) {
  for (DirRecord& r : records) {
    // `nth` counts from zero and goes down only on records whose id matches. The pointer holds
    // until the vector is reallocated.
    if (r.id == id && nth-- == 0) return &r;
  }
  return nullptr;
}

namespace {

// A record with a second, Unicode part: id, size, bytes, then the second id,
// its size and its bytes.
DirRecord two_part(uint16_t id, std::string bytes, uint16_t unicode_id, std::string unicode) {
  // The size covers the first part only; the second part carries its own inside the body.
  auto size = static_cast<uint32_t>(bytes.size());
  std::string body = bytes + le16(unicode_id) + le32(static_cast<uint32_t>(unicode.size())) + unicode;
  return DirRecord{id, size, std::move(body)};
}

std::string stream_name_of(const ModulePlan& m) { return m.stream_name.empty() ? m.name : m.stream_name; }

// The UTF-16LE form of code-page bytes, for the Unicode parts: ASCII only here.
std::string widen(std::string_view bytes) {
  std::string out;
  for (char c : bytes) out += le16(static_cast<uint8_t>(c));
  return out;
}

}  // namespace

ModulePlan standard_module(std::string name, std::string body) {
  ModulePlan m;
  m.name = name;
  // "End Sub" follows the body directly, so a body that isn't empty should end with its own line
  // break.
  m.source = "Attribute VB_Name = \"" + name + "\"\r\nSub Main()\r\n" + body + "End Sub\r\n";
  return m;
}

std::vector<DirRecord> dir_records(const ProjectPlan& plan) {
  std::vector<DirRecord> r;
  r.push_back(record(0x0001, le32(1)));                       // PROJECTSYSKIND: 32-bit Windows
  r.push_back(record(0x0002, le32(0x0409)));                  // PROJECTLCID
  r.push_back(record(0x0014, le32(0x0409)));                  // PROJECTLCIDINVOKE
  r.push_back(record(0x0003, le16(plan.code_page)));          // PROJECTCODEPAGE
  r.push_back(record(0x0004, "VBAProject"));                  // PROJECTNAME
  r.push_back(two_part(0x0005, "", 0x0040, ""));              // PROJECTDOCSTRING
  r.push_back(two_part(0x0006, "", 0x003D, ""));              // PROJECTHELPFILEPATH
  r.push_back(record(0x0007, le32(0)));                       // PROJECTHELPCONTEXT
  r.push_back(record(0x0008, le32(0)));                       // PROJECTLIBFLAGS
  // Built by hand because the declared size is 4 while six bytes follow, the 4-byte major and the
  // 2-byte minor version.
  r.push_back(DirRecord{0x0009, 4, le32(0x65BE0257) + le16(0x0011)});  // PROJECTVERSION
  r.push_back(two_part(0x000C, "", 0x003C, ""));              // PROJECTCONSTANTS
  for (const std::string& name : plan.references) {
    r.push_back(two_part(0x0016, name, 0x003E, widen(name)));  // REFERENCENAME
    std::string libid = "*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#C:\\Windows\\System32\\stdole2.tlb#OLE Automation";
    r.push_back(record(0x000D, le32(static_cast<uint32_t>(libid.size())) + libid + le32(0) + le16(0)));
  }
  r.push_back(record(0x000F, le16(static_cast<uint16_t>(plan.modules.size()))));  // PROJECTMODULES
  r.push_back(record(0x0013, le16(0xFFFF)));                                      // PROJECTCOOKIE
  for (const ModulePlan& m : plan.modules) {
    r.push_back(record(0x0019, m.name));
    if (m.unicode_name) r.push_back(record(0x0047, *m.unicode_name));
    r.push_back(two_part(0x001A, stream_name_of(m), 0x0032, widen(stream_name_of(m))));
    r.push_back(two_part(0x001C, "", 0x0048, ""));
    // The offset at which the compressed source starts in the module's stream; it has to match the
    // prefix that project_items puts in front.
    r.push_back(record(0x0031, le32(static_cast<uint32_t>(m.prefix.size()))));
    r.push_back(record(0x001E, le32(0)));
    r.push_back(record(0x002C, le16(0xFFFF)));
    r.push_back(DirRecord{static_cast<uint16_t>(m.project_key == "Module" ? 0x0021 : 0x0022), 0, ""});
    r.push_back(DirRecord{0x002B, 0, ""});
  }
  r.push_back(DirRecord{0x0010, 0, ""});
  return r;
}

std::string project_text(const ProjectPlan& plan) {
  std::string text = "ID=\"{5F2B8D3A-6C1E-4B7A-9D2F-1A3C5E7B9D0F}\"\r\n";
  for (const ModulePlan& m : plan.modules) {
    // A module without a key is left out here but is still listed in the workspace section and the
    // dir records.
    if (m.project_key.empty()) continue;
    text += m.project_key + "=" + m.name + (m.project_key == "Document" ? "/&H00000000" : "") + "\r\n";
  }
  text +=
      "Name=\"VBAProject\"\r\nHelpContextID=\"0\"\r\nVersionCompatible32=\"393222000\"\r\n"
      "CMG=\"C5C7E1E5E5E5E5E5\"\r\nDPB=\"8C8EA8ACACACACAC\"\r\nGC=\"0D0F2925292929\"\r\n\r\n"
      "[Host Extender Info]\r\n&H00000001={3832D640-CF90-11CF-8E43-00A0C911005A};VBE;&H00000000\r\n\r\n"
      "[Workspace]\r\n";
  for (const ModulePlan& m : plan.modules) text += m.name + "=0, 0, 0, 0, C\r\n";
  return text;
}

std::vector<CompoundItem> project_items(const ProjectPlan& plan) { return project_items(plan, dir_records(plan)); }

// Takes the dir records separately, so a test can alter them and still get the remaining streams
// from the plan.
std::vector<CompoundItem> project_items(const ProjectPlan& plan, const std::vector<DirRecord>& dir) {
  std::vector<CompoundItem> items;
  if (plan.project_stream) {
    items.push_back({"/PROJECT", project_text(plan)});
    items.push_back({"/PROJECTwm", "VBAProject\0"});
  }
  items.push_back({"/VBA", "", true});
  items.push_back({"/VBA/dir", compress_ovba(serialize(dir))});
  // The explicit length is needed because the bytes include nulls, at which a plain literal would
  // end.
  items.push_back({"/VBA/_VBA_PROJECT", std::string("\xCC\x61\xFF\xFF\x00\x00\x00", 7)});
  for (const ModulePlan& m : plan.modules) {
    items.push_back({"/VBA/" + stream_name_of(m), m.prefix + (m.raw ? raw_ovba(m.source) : compress_ovba(m.source))});
  }
  // Added last, so an extra item with a path used above replaces that item's data when the file is
  // written.
  for (const CompoundItem& item : plan.extra_items) items.push_back(item);
  return items;
}

// Replaces the data of the first item with this path, or appends a new stream if there is none.
void set_item(std::vector<CompoundItem>& items, const std::string& path, std::string data) {
  for (CompoundItem& item : items) {
    if (item.path == path) {
      item.data = std::move(data);
      return;
    }
  }
  items.push_back({path, std::move(data)});
}

void remove_item(std::vector<CompoundItem>& items, const std::string& path) {
  // Only the exact path goes: after removing a storage, any items below it make the writer create
  // it again.
  std::erase_if(items, [&](const CompoundItem& item) { return item.path == path; });
}

std::string build_vba_project(const ProjectPlan& plan) { return write_compound_file(project_items(plan)).bytes; }

}  // namespace slides::vba::fixture
