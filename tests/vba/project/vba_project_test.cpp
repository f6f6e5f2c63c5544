/*
 * Reads VBA projects from compound files built in memory and checks the modules, references,
 * designers and error texts that come back. A plan becomes dir records, the records become a
 * compressed dir stream, the streams become file items, and the items become one image that the
 * reader gets. Since each stage can be changed before the next one is built, a test can damage one
 * field and leave the rest sound. The early tests check sound projects and modules whose text does
 * not decode, a table then goes through the reader's failures, and the last test checks how errors
 * are put into words.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/format.h"
#include "support/vba_fixture.h"
#include "vba/project/vba_project.h"

namespace slides::vba::project {
namespace {

using fixture::CompoundItem;
using fixture::DirRecord;
using fixture::find_record;
using fixture::le16;
using fixture::le32;
using fixture::ModulePlan;
using fixture::ProjectPlan;

// The reader gets its bytes in memory, so this name opens nothing; it comes back as the part name
// and at the front of error locations.
const std::string kProjectPart = "ppt/vbaProject.bin";

// The key is the left side of the module's line in the PROJECT stream, as in Module=Module1, and
// decides the kind that is read back. With an empty key the module gets no such line.
ModulePlan module_of(std::string name, std::string key, std::string body = "") {
  ModulePlan m = fixture::standard_module(std::move(name), std::move(body));
  m.project_key = std::move(key);
  return m;
}

// For plans that need no damage between the stages. Callers must check ok() before they take the
// value.
OoxmlResult<VbaProject> read(const ProjectPlan& plan) {
  return read_vba_project(fixture::build_vba_project(plan), kProjectPart);
}

TEST(VbaProject, ReadsModulesInNameOrderWithKindsSourcesAndStreams) {
  ProjectPlan plan;
  plan.references = {"stdole", "Office", "OFFICE"};
  plan.modules = {
      module_of("b", "Module"),
      module_of("A", "Class"),
      module_of("a", "BaseClass"),
      module_of("thisdocument", ""),  // listed in the PROJECT stream as ThisDocument, below
      module_of("NotListed", ""),
      module_of("Module9", "Module"),
  };
  // These 20 bytes push the compressed source back, which is why the table below expects text
  // offset 20 for this module and 0 for the others.
  plan.modules[1].prefix = std::string(20, '\xCC');  // a performance cache before the source
  // Stream names are unique without regard to case.
  plan.modules[1].stream_name = "ClassA";
  plan.modules[2].stream_name = "FormA";
  plan.modules[5].stream_name = "MODULE9";            // stored under another spelling, see below
  // No dir record names the Orphan stream, so it must not turn up as a module: the plan has six
  // modules and six are expected. The f and o streams make their storage a designer.
  plan.extra_items = {{"/VBA/Orphan", fixture::compress_ovba("Sub Orphan()")},
                      {"/UserForm1/f", "F"},
                      {"/UserForm1/o", "O"}};
  // The records are built from the plan, so the plan must be complete by now. Index 5 below is the
  // stream name record of modules[5]. Its size of 7 counts the first name only; the body goes on
  // with a two-byte marker, the length 14 and seven UTF-16 units, 27 bytes in all.
  auto records = fixture::dir_records(plan);
  // The dir stream names the stream Module9; the file holds /VBA/MODULE9.
  DirRecord* stream_name = find_record(records, 0x001A, 5);
  *stream_name = DirRecord{0x001A, 7, "Module9" + le16(0x0032) + le32(14) + fixture::utf16le("Module9")};
  auto items = fixture::project_items(plan, records);
  // The added line spells the name ThisDocument while the dir stream has thisdocument, so the
  // Document kind is found only if case is ignored and the name ends at the slash.
  fixture::set_item(items, "/PROJECT", fixture::project_text(plan) + "Document=ThisDocument/&H00000000\r\n");

  auto project = read_vba_project(fixture::write_compound_file(items).bytes, kProjectPart);
  // A failed ASSERT leaves the test before value() is called on an error. The streamed text is
  // evaluated only on failure, so error() is not called on a good result.
  ASSERT_TRUE(project.ok()) << display_ooxml_error(project.error());
  const VbaProject& p = project.value();
  EXPECT_EQ(p.part_name, kProjectPart);
  EXPECT_EQ(p.code_page, 1252);
  // OFFICE repeats Office in another case: the reference is listed once, in the spelling that came
  // first.
  EXPECT_EQ(p.references, (std::vector<std::string>{"stdole", "Office"}));
  EXPECT_EQ(p.designers, (std::vector<VbaDesigner>{{"UserForm1", "F", "O", "", {}}}));

  struct Expected {
    std::string name;
    std::string stream_path;
    ModuleKind kind;
    uint32_t text_offset;
  };
  // Names sort by their bytes, so upper case comes before lower case: Module9 and NotListed stand
  // ahead of a and b, although the plan lists b first.
  const std::vector<Expected> expected = {
      // Kinds are looked up without ASCII case: of the lines Class=A and BaseClass=a
      // the greater (name, key) wins for both modules.
      {"A", "/VBA/ClassA", ModuleKind::Form, 20},
      {"Module9", "/VBA/MODULE9", ModuleKind::Standard, 0},
      {"NotListed", "/VBA/NotListed", ModuleKind::Unlisted, 0},
      {"a", "/VBA/FormA", ModuleKind::Form, 0},
      {"b", "/VBA/b", ModuleKind::Standard, 0},
      {"thisdocument", "/VBA/thisdocument", ModuleKind::Document, 0},
  };
  // The loop indexes both lists by the same i, so a difference in length must end the test here.
  ASSERT_EQ(p.modules.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const VbaModule& m = p.modules[i];
    const Expected& e = expected[i];
    EXPECT_EQ(m.name, e.name);
    EXPECT_EQ(m.stream_path, e.stream_path) << e.name;
    EXPECT_EQ(m.kind, e.kind) << e.name;
    EXPECT_EQ(m.text_offset, e.text_offset) << e.name;
    // module_of was called without a body, so the fixture can rebuild the same source from the
    // name alone.
    std::string source = fixture::standard_module(e.name).source;
    EXPECT_EQ(m.source, source) << e.name;
    EXPECT_EQ(m.decode_error, std::nullopt);
    EXPECT_EQ(m.decompressed_size, source.size());
    // Only the container from the text offset on is counted. For module A the stream is 20 bytes
    // longer than this size, because of its prefix.
    EXPECT_EQ(m.compressed_size, fixture::compress_ovba(source).size());
  }
}

TEST(VbaProject, WithoutAProjectStreamEveryModuleIsUnlisted) {
  ProjectPlan plan;
  // Kinds come from the PROJECT stream alone. The keys given below have nowhere to be written, and
  // reading must still succeed.
  plan.project_stream = false;
  plan.modules = {module_of("Module1", "Module"), module_of("ThisDocument", "Document")};
  auto project = read(plan);
  ASSERT_TRUE(project.ok()) << display_ooxml_error(project.error());
  ASSERT_EQ(project.value().modules.size(), 2u);
  for (const VbaModule& m : project.value().modules) EXPECT_EQ(m.kind, ModuleKind::Unlisted) << m.name;
}

TEST(VbaProject, ModulesOfEqualNamesKeepTheDirOrder) {
  ProjectPlan plan;
  plan.modules = {module_of("X", "Module", "' first\r\n"), module_of("X", "Module", "' second\r\n"),
                  module_of("W", "Module")};
  // The names are equal, so the stream paths are what tells the two modules apart after reading.
  plan.modules[0].stream_name = "S1";
  plan.modules[1].stream_name = "S2";
  auto project = read(plan);
  ASSERT_TRUE(project.ok()) << display_ooxml_error(project.error());
  const auto& modules = project.value().modules;
  ASSERT_EQ(modules.size(), 3u);
  EXPECT_EQ(modules[0].name, "W");
  // Sorting moves W to the front but must leave S1 ahead of S2. A sort that is not stable could
  // swap them.
  EXPECT_EQ(modules[1].stream_path, "/VBA/S1");
  EXPECT_EQ(modules[2].stream_path, "/VBA/S2");
}

TEST(VbaProject, SourcesDecodeByTheCodePageWithoutByteOrderMarks) {
  ProjectPlan plan;
  // Code page 65001 is UTF-8, so the source bytes are already the expected text, apart from the
  // marks.
  plan.code_page = 65001;
  ModulePlan m = module_of("Модуль", "Module");
  // The marks stand at the start, at the head of a line and at the very end, and all three must
  // go, not just the leading one.
  m.source = "\xEF\xBB\xBF" "Sub Привет()\r\n\xEF\xBB\xBF  MsgBox \"ё\"\r\nEnd Sub\xEF\xBB\xBF";
  plan.modules = {m};
  auto project = read(plan);
  ASSERT_TRUE(project.ok()) << display_ooxml_error(project.error());
  const VbaModule& read_module = project.value().modules.at(0);
  EXPECT_EQ(read_module.name, "Модуль");
  EXPECT_EQ(read_module.kind, ModuleKind::Standard);
  EXPECT_EQ(read_module.source, "Sub Привет()\r\n  MsgBox \"ё\"\r\nEnd Sub");
  // The size is taken before decoding, so it still includes the three marks of three bytes each
  // and is 9 more than the length of the source read.
  EXPECT_EQ(read_module.decompressed_size, m.source.size());

  // In code page 1251 the bytes CC EE E4 are the three letters of the expected name. Finding the
  // Standard kind also shows that names from the dir and PROJECT streams match under this code
  // page.
  plan.code_page = 1251;
  plan.modules = {module_of("\xCC\xEE\xE4", "Module")};
  plan.modules[0].stream_name = "Mod";
  plan.modules[0].source = "' \xCF\xF0\xE8\xE2\xE5\xF2\r\n";
  project = read(plan);
  ASSERT_TRUE(project.ok()) << display_ooxml_error(project.error());
  EXPECT_EQ(project.value().modules.at(0).name, "Мод");
  EXPECT_EQ(project.value().modules.at(0).kind, ModuleKind::Standard);
  EXPECT_EQ(project.value().modules.at(0).source, "' Привет\r\n");
}

TEST(VbaProject, AModuleThatDoesNotDecodeKeepsItsErrorAndTheOthersRead) {
  ProjectPlan plan;
  plan.code_page = 932;
  plan.modules = {module_of("Good", "Module"), module_of("Bad", "Module")};
  plan.modules[1].source += "' \x82";  // a lone lead byte at the end
  auto project = read(plan);
  ASSERT_TRUE(project.ok()) << display_ooxml_error(project.error());
  // Modules come back in name order, so Bad is first here although it is modules[1] in the plan.
  const VbaModule& bad = project.value().modules.at(0);
  EXPECT_EQ(bad.name, "Bad");
  // No partial text is kept: one bad byte at the end empties the whole source, and the error takes
  // its place.
  EXPECT_EQ(bad.source, "");
  EXPECT_EQ(bad.decode_error, "text decode failure in ppt/vbaProject.bin#/VBA/Bad@0: decode errors while using code page 932");
  // Decompression succeeded before decoding failed, so the size is still reported.
  EXPECT_EQ(bad.decompressed_size, plan.modules[1].source.size());
  const VbaModule& good = project.value().modules.at(1);
  EXPECT_EQ(good.source, plan.modules[0].source);
  EXPECT_EQ(good.decode_error, std::nullopt);
}

// The base project of the error table: three modules read in the order Class1,
// Module1, ThisDocument.
ProjectPlan base_project() {
  ProjectPlan plan;
  plan.references = {"stdole"};
  // Rows of the table use these plan positions: modules[0] is Module1 and modules[2] is Class1.
  // Dir records keep this order too, so a change to the first record of a module kind of id hits
  // Module1.
  plan.modules = {module_of("Module1", "Module"), module_of("ThisDocument", "Document"), module_of("Class1", "Class")};
  return plan;
}

// Gives the byte position, in the serialized dir stream, of the first record with this id, or the
// total length if there is none.
size_t record_offset(const std::vector<DirRecord>& records, uint16_t id) {
  size_t at = 0;
  for (const DirRecord& r : records) {
    if (r.id == id) return at;
    // Each record has a two-byte id and a four-byte size ahead of its body, so a body of 4 bytes
    // puts the next record 10 bytes on. The body's real length is used because the size field may
    // cover only its first part.
    at += 6 + r.body.size();
  }
  return at;
}

// One way to damage the base project. The hooks stand in the order in which outcome() runs them,
// and an empty one is skipped. Rows name their fields, and C++ wants those in declaration order,
// so moving a field here breaks the table.
struct Row {
  const char* what;
  std::function<void(ProjectPlan&)> plan;
  std::function<void(std::vector<DirRecord>&)> dir;
  std::function<void(std::string&)> dir_bytes;  // the decompressed dir stream
  std::function<void(std::vector<CompoundItem>&)> items;
  std::function<void(fixture::CompoundImage&)> file;
  std::string expected;  // the error's display text, or a module's decoding error
  uint64_t limit = kPartLimit;
};

std::string outcome(const Row& row) {
  ProjectPlan plan = base_project();
  if (row.plan) row.plan(plan);
  auto records = fixture::dir_records(plan);
  if (row.dir) row.dir(records);
  // The bytes are made here, apart from project_items, so that dir_bytes can cut or replace them
  // before compression.
  std::string dir = fixture::serialize(records);
  if (row.dir_bytes) row.dir_bytes(dir);
  auto items = fixture::project_items(plan, records);
  // Replaces the dir stream so that changes by dir_bytes count. This must come before the items
  // hook, or it would undo rows that remove or overwrite /VBA/dir.
  fixture::set_item(items, "/VBA/dir", fixture::compress_ovba(dir));
  if (row.items) row.items(items);
  fixture::CompoundImage image = fixture::write_compound_file(items);
  if (row.file) row.file(image);
  auto project = read_vba_project(image.bytes, kProjectPart, VbaReadLimits{row.limit});
  if (!project.ok()) return display_ooxml_error(project.error());
  // A text that does not decode leaves the read successful, so such an error has to be looked for
  // in the modules; the first in name order is returned.
  for (const VbaModule& m : project.value().modules) {
    if (m.decode_error) return *m.decode_error;
  }
  return "read";
}

// Every message of the reader, through one damaged field each.
TEST(VbaProject, EveryFailureHasItsMessage) {
  const std::string dir_at = "vba project parse failure in ppt/vbaProject.bin#/VBA/dir: ";
  const std::string io_at = "io failure at \"ppt/vbaProject.bin\": ";
  const std::string module_source = fixture::standard_module("Module1").source;
  // Module1 has no prefix, so this is its whole stream length. As a text offset it passes the
  // range check but leaves an empty container, hence the missing signature byte; 100000 fails the
  // range check itself. The limit rows use it to reach exactly 2000 bytes with a prefix of 2000
  // less this length.
  const size_t module_stream = fixture::compress_ovba(module_source).size();
  const auto base_records = fixture::dir_records(base_project());
  // The doc string row claims a length of 0x7FFFFFFF. The end of that string lies past 6 bytes of
  // record header, 2 of marker and 4 of length, which gives the 12 in the expected offset.
  const size_t doc_string_at = record_offset(base_records, 0x001C);
  // The same row expects this length in its message, so the body it puts in must be as long as the
  // one it replaces.
  const size_t dir_size = fixture::serialize(base_records).size();
  std::string noise;  // does not compress: its stream is as large as it is
  // The unsigned product wraps, which is well defined, so the bytes are the same on each run: the
  // first is 00, the second C6. At 6000 bytes the stream is also above the 4096 below which
  // compound files use the mini stream, so it has ordinary sectors of its own.
  for (uint32_t x = 1; noise.size() < 6000; x = x * 1103515245 + 12345) noise.push_back(static_cast<char>(x >> 16));
  // The data goes in as it is, without compression, so rows can write broken containers by hand.
  // In 01 02 50 the chunk header is 0x5002, whose bits 12 to 14 are 101, where 0xB002 has the
  // valid 011. A copy token of 0000 means offset 1, which has nothing to point at when the chunk
  // is still at position 0.
  auto set_dir = [](std::string data) {
    // The data is captured by value because the returned lambda runs long after this call has
    // ended.
    return [data](std::vector<CompoundItem>& items) { fixture::set_item(items, "/VBA/dir", data); };
  };
  auto set_module = [](std::string data) {
    return [data](std::vector<CompoundItem>& items) { fixture::set_item(items, "/VBA/Module1", data); };
  };
  // The result of find_record is used unchecked, so the id must be one that the base project has.
  // Changing id or size leaves the body alone, and the records after it stay sound.
  auto first = [](uint16_t id, std::function<void(DirRecord&)> change) {
    return [id, change](std::vector<DirRecord>& records) { change(*find_record(records, id)); };
  };
  // Designer storages Designer0, Designer1, ... with an f and an o stream each:
  // Designer0's f holds `first`, every other stream `rest`.
  auto add_designers = [](std::string first, std::string rest, int count) {
    return [=](std::vector<CompoundItem>& items) {
      for (int i = 0; i < count; ++i) {
        items.push_back({fill("/Designer{}/f", i), i == 0 ? first : rest});
        items.push_back({fill("/Designer{}/o", i), rest});
      }
    };
  };
  // Takes out all records with the id, not just the first.
  auto remove = [](uint16_t id) {
    return [id](std::vector<DirRecord>& records) {
      std::erase_if(records, [id](const DirRecord& r) { return r.id == id; });
    };
  };

  // The sound row is the control: it shows that the base project reads, so a failure in another
  // row comes from its own damage. In the expected texts, @ and a number after a stream path give
  // the text offset at which the container starts.
  const Row rows[] = {
      {.what = "sound project", .expected = "read"},
      // The compound file and its streams.
      {.what = "not a compound file", .file = [](auto& image) { image.bytes = "hello"; },
       .expected = io_at + "a compound file needs a header of 512 bytes, the data has 5"},
      {.what = "no dir stream", .items = [](auto& items) { fixture::remove_item(items, "/VBA/dir"); },
       .expected = io_at + "No such stream: \"/VBA/dir\""},
      {.what = "module stream missing", .items = [](auto& items) { fixture::remove_item(items, "/VBA/Module1"); },
       .expected = io_at + "No such stream: \"/VBA/Module1\""},
      {.what = "module stream is a storage",
       .items =
           [](auto& items) {
             // The stream has to go first; the item added below it then makes the same path a
             // storage.
             fixture::remove_item(items, "/VBA/Module1");
             items.push_back({"/VBA/Module1/x", "x"});
           },
       .expected = io_at + "Not a stream: \"/VBA/Module1\""},
      // The compressed containers.
      {.what = "dir without signature byte", .items = set_dir("\x02\x02\x30" "abc"),
       .expected = dir_at + "compressed container is missing 0x01 signature byte"},
      {.what = "dir chunk signature", .items = set_dir("\x01\x02\x50" "abc"),
       .expected = dir_at + "invalid compressed chunk signature 101"},
      {.what = "dir chunk header cut", .items = set_dir("\x01\x02"),
       .expected = dir_at + "requested bytes [1..3) beyond decompressed stream length 2"},
      {.what = "dir copy token cut", .items = set_dir("\x01\x02\xB0\x02" "a\x02"),
       .expected = dir_at + "truncated copy token in compressed chunk"},
      {.what = "dir copy token before the chunk", .items = set_dir(std::string("\x01\x02\xB0\x01\x00\x00", 6)),
       .expected = dir_at + "copy token offset 1 exceeds decompressed chunk position 0"},
      {.what = "module container damaged", .items = set_module("\x01\x02\x50" "abc"),
       .expected = "vba project parse failure in ppt/vbaProject.bin#/VBA/Module1@0: invalid compressed chunk signature 101"},
      // The dir stream's records.
      {.what = "no code page", .dir = remove(0x0003), .expected = dir_at + "missing PROJECTCODEPAGE record"},
      {.what = "no module count", .dir = remove(0x000F), .expected = dir_at + "missing PROJECTMODULES record"},
      {.what = "module count cut off",
       .dir_bytes = [](std::string& d) { d = std::string("\x03\x00\x02\x00\x00\x00\xE4\x04\x0F\x00\x02\x00\x00\x00", 14); },
       .expected = dir_at + "requested bytes [14..16) beyond decompressed stream length 14"},
      {.what = "cookie id", .dir = first(0x0013, [](DirRecord& r) { r.id = 0x0014; }),
       .expected = dir_at + "expected PROJECTCOOKIE record after PROJECTMODULES, found 0x0014"},
      {.what = "cookie size", .dir = first(0x0013, [](DirRecord& r) { r.size = 3; }),
       .expected = dir_at + "unexpected PROJECTCOOKIE size 3"},
      {.what = "module name id", .dir = first(0x0019, [](DirRecord& r) { r.id = 0x0018; }),
       .expected = dir_at + "expected record 0x0019, found 0x0018"},
      {.what = "module offset size", .dir = first(0x0031, [](DirRecord& r) { r.size = 8; }),
       .expected = dir_at + "unexpected record size 8 for 0x0031"},
      {.what = "help context size", .dir = first(0x001E, [](DirRecord& r) { r.size = 2; }),
       .expected = dir_at + "unexpected record size 2 for 0x001E"},
      {.what = "module cookie size", .dir = first(0x002C, [](DirRecord& r) { r.size = 4; }),
       .expected = dir_at + "unexpected record size 4 for 0x002C"},
      {.what = "module type", .dir = first(0x0021, [](DirRecord& r) { r.id = 0x0023; }),
       .expected = dir_at + "unexpected record 0x0023"},
      {.what = "cookie among the trailer records",
       .dir =
           [](std::vector<DirRecord>& records) {
             // The records go in just before the first 0x002B, among the trailer records of
             // Module1. The message names 0x0013, so 0x0025 was accepted there and the cookie was
             // not.
             auto at = std::find_if(records.begin(), records.end(), [](const DirRecord& r) { return r.id == 0x002B; });
             records.insert(at, {DirRecord{0x0025, 0, ""}, DirRecord{0x0013, 2, le16(0xFFFF)}});
           },
       .expected = dir_at + "unexpected module trailer record 0x0013"},
      {.what = "doc string beyond the stream",
       .dir = first(0x001C, [](DirRecord& r) { r.body = le16(0x0048) + le32(0x7FFFFFFF); }),
       .expected = dir_at + fill("offset {} is beyond decompressed stream length {}",
                                 doc_string_at + 12 + 0x7FFFFFFFull, dir_size)},
      // Names and texts.
      {.what = "module name that does not decode",
       .plan = [](ProjectPlan& s) { s.code_page = 932; s.modules[0].name = "Modul\x82"; s.modules[0].stream_name = "M"; },
       .expected = "text decode failure in ppt/vbaProject.bin#/VBA/dir: decode errors while using code page 932"},
      {.what = "unsupported code page", .plan = [](ProjectPlan& s) { s.code_page = 52936; },
       .expected = "text decode failure in ppt/vbaProject.bin#/VBA/dir: unsupported VBA project code page 52936"},
      {.what = "odd Unicode module name", .plan = [](ProjectPlan& s) { s.modules[0].unicode_name = "abc"; },
       .expected = "text decode failure in ppt/vbaProject.bin#/VBA/dir: expected even-length UTF-16LE payload, found 3"},
      {.what = "module text that does not decode",
       .plan = [](ProjectPlan& s) { s.code_page = 1253; s.modules[2].source += "\xAA"; },
       .expected = "text decode failure in ppt/vbaProject.bin#/VBA/Class1@0: decode errors while using code page 1253"},
      // Where the source starts.
      {.what = "text offset past the stream",
       .dir = first(0x0031, [](DirRecord& r) { r.body = le32(100000); }),
       .expected = fill("vba project parse failure in ppt/vbaProject.bin#/VBA/Module1: module source offset 100000 "
                        "exceeds stream length {}", module_stream)},
      {.what = "text offset at the stream end",
       .dir = first(0x0031, [&](DirRecord& r) { r.body = le32(static_cast<uint32_t>(module_stream)); }),
       .expected = fill("vba project parse failure in ppt/vbaProject.bin#/VBA/Module1@{}: compressed container is "
                        "missing 0x01 signature byte", module_stream)},
      // Sizes the file cannot make the reader take on.
      {.what = "module stream over the limit", .plan = [](ProjectPlan& s) { s.modules[0].prefix = std::string(3000, 'p'); },
       .expected = io_at + fill("Stream too large: \"/VBA/Module1\" holds {} bytes, the limit is 2000", 3000 + module_stream),
       .limit = 2000},
      {.what = "module stream at the limit",
       .plan = [&](ProjectPlan& s) { s.modules[0].prefix = std::string(2000 - module_stream, 'p'); },
       .expected = "read", .limit = 2000},
      {.what = "module source decompressing over the limit",
       .plan = [](ProjectPlan& s) { s.modules[0].source = std::string(5000, 'x'); },
       .expected = "vba project parse failure in ppt/vbaProject.bin#/VBA/Module1@0: decompressed data exceeds the limit "
                   "of 2000 bytes",
       .limit = 2000},
      {.what = "module sources decompressing over the limit together",
       .plan =
           [](ProjectPlan& s) {
             // Each source is below the limit of 2000, but together they make 3000. Class1 is read
             // before Module1, so the total is passed at Module1 and the error names it.
             s.modules[0].source = std::string(1500, 'x');
             s.modules[2].source = std::string(1500, 'y');
           },
       .expected = "vba project parse failure in ppt/vbaProject.bin#/VBA/Module1@0: the module sources decompress to "
                   "more than 2000 bytes in all",
       .limit = 2000},
      {.what = "module records naming one stream again and again",
       .plan =
           [&](ProjectPlan& s) {
             // With Module1 itself, four records name one stream of about 6000 bytes. Reading them
             // all would take some 24000 bytes from a part that stores them once. All four carry
             // the same source because they share that stream.
             for (int i = 0; i < 3; ++i) {
               ModulePlan copy = module_of("Copy" + std::to_string(i), "Module");
               copy.stream_name = "Module1";
               copy.source = noise;
               s.modules.push_back(copy);
             }
             s.modules[0].source = noise;
           },
       .expected = "vba project parse failure in ppt/vbaProject.bin#/VBA/Module1: the module records name more stream "
                   "bytes than the part holds"},
      {.what = "designer streams of their own", .items = add_designers(noise, noise, 3), .expected = "read"},
      {.what = "designer streams naming the sectors of one stream",
       .items = add_designers(noise, "x", 3),
       .file =
           [](fixture::CompoundImage& image) {
             // The five streams were written as a single "x", so the part stays small while six
             // paths now claim the 6000 bytes of one. The second of them, /Designer0/o, already
             // goes over. The row before this one holds six real streams of that size and reads.
             for (const char* path : {"/Designer0/o", "/Designer1/f", "/Designer1/o", "/Designer2/f", "/Designer2/o"}) {
               fixture::alias_stream(image, path, "/Designer0/f");
             }
           },
       .expected = "vba project parse failure in ppt/vbaProject.bin#/Designer0/o: the designer storages name more "
                   "stream bytes than the part holds"},
  };
  // EXPECT lets the remaining rows run after a failure, and the label tells which one failed.
  for (const Row& row : rows) EXPECT_EQ(outcome(row), row.expected) << row.what;
}

TEST(VbaProject, ErrorsDisplayAsOneLine) {
  const std::pair<OoxmlError, std::string> cases[] = {
      {OoxmlError::vba_project_parse("ppt/vbaProject.bin#/VBA/dir", "missing PROJECTMODULES record"),
       "vba project parse failure in ppt/vbaProject.bin#/VBA/dir: missing PROJECTMODULES record"},
      {OoxmlError::text_decode("p#/VBA/M@0", "m"), "text decode failure in p#/VBA/M@0: m"},
      {OoxmlError::io("ppt/\"vba\"\\Project.bin", "No such stream: \"/VBA/dir\""),
       "io failure at \"ppt/\\\"vba\\\"\\\\Project.bin\": No such stream: \"/VBA/dir\""},
      {OoxmlError::io("a\nb\x01", "c"), "io failure at \"a\\nb\\u{1}\": c"},
      {OoxmlError{OoxmlErrorKind::Zip, {"x", "y"}}, "zip failure at x: y"},
      {OoxmlError{OoxmlErrorKind::JsonParse, {"x", "y"}}, "json parse failure in x: y"},
      {OoxmlError{OoxmlErrorKind::YamlParse, {"x", "y"}}, "yaml parse failure in x: y"},
      {OoxmlError{OoxmlErrorKind::XmlParse, {"x", "y"}}, "xml parse failure in x: y"},
      {OoxmlError{OoxmlErrorKind::XmlTreeParse, {"x", "y"}}, "xml tree parse failure in x: y"},
      {OoxmlError{OoxmlErrorKind::XmlEdit, {"x", "y"}}, "xml document edit failure in x: y"},
      {OoxmlError{OoxmlErrorKind::Utf8Decode, {"x", "y"}}, "utf8 decode failure in x: y"},
      {OoxmlError{OoxmlErrorKind::InvalidPath, {"x", "y"}}, "invalid OOXML path `x`: y"},
      {OoxmlError{OoxmlErrorKind::MissingEntry, {"x", "y"}}, "missing required entry `x` in y"},
      {OoxmlError{OoxmlErrorKind::UnknownFixtureSelector, {"x", "y"}}, "unknown fixture selector `x` in y"},
      {OoxmlError{OoxmlErrorKind::MissingPackagePart, {"x", "y"}}, "missing package part `x` in `y`"},
      {OoxmlError{OoxmlErrorKind::InvalidAssertion, {"x", "y"}}, "invalid assertion `x`: y"},
      {OoxmlError{OoxmlErrorKind::ExternalTool, {"x", "y", "z"}}, "external tool `x` failed while handling y: z"},
      {OoxmlError{OoxmlErrorKind::CliUsage, {"x"}}, "cli usage error: x"},
  };
  for (const auto& [error, text] : cases) EXPECT_EQ(display_ooxml_error(error), text);
}

}  // namespace
}  // namespace slides::vba::project
