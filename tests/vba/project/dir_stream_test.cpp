#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vba/project/dir_stream.h"
#include "support/vba_fixture.h"

namespace slides::vba::project {
namespace {

using fixture::DirRecord;
using fixture::find_record;
using fixture::le16;
using fixture::le32;
using fixture::ProjectPlan;

constexpr std::string_view kDirLocation = "p#/VBA/dir";

ProjectPlan two_modules() {
  ProjectPlan plan;
  plan.modules.push_back(fixture::standard_module("Module1"));
  plan.modules.push_back(fixture::standard_module("Module2"));
  return plan;
}

DirStream read(const std::vector<DirRecord>& records) {
  auto result = read_dir_stream(fixture::serialize(records), kDirLocation);
  EXPECT_TRUE(result.ok()) << display_ooxml_error(result.error());
  return result.ok() ? result.value() : DirStream{};
}

// A REFERENCENAME record with its Unicode part.
DirRecord reference(const std::string& name) {
  std::string unicode = fixture::utf16le(name);
  return DirRecord{0x0016, static_cast<uint32_t>(name.size()),
                   name + le16(0x003E) + le32(static_cast<uint32_t>(unicode.size())) + unicode};
}

TEST(DirStream, ReadsCodePageReferencesAndModules) {
  ProjectPlan plan = two_modules();
  plan.code_page = 1251;
  plan.references = {"stdole", "Office"};
  plan.modules[1].stream_name = "Stream2";
  plan.modules[1].prefix = std::string(33, 'x');
  DirStream dir = read(fixture::dir_records(plan));
  EXPECT_EQ(dir.code_page, 1251);
  EXPECT_EQ(dir.references, (std::vector<std::string>{"stdole", "Office"}));
  EXPECT_EQ(dir.modules, (std::vector<DirModule>{{"Module1", "Module1", 0}, {"Module2", "Stream2", 33}}));
}

TEST(DirStream, ReferenceNamesArePickedOutByTheirPattern) {
  ProjectPlan plan;
  plan.code_page = 932;
  auto records = fixture::dir_records(plan);
  auto at = records.begin() + 4;  // after the code page
  at = records.insert(at, reference(std::string(256, 'a'))) + 1;
  at = records.insert(at, reference(std::string(257, 'b'))) + 1;  // too long to count
  at = records.insert(at, reference("Excel")) + 1;
  at = records.insert(at, reference("EXCEL")) + 1;      // the same name but for ASCII case
  at = records.insert(at, reference("exceL1")) + 1;     // a different length: kept
  at = records.insert(at, reference("\x82")) + 1;       // does not decode: passed over
  at = records.insert(at, DirRecord{0x0016, 3, "abc" + le16(0x003E) + le32(3) + "xyz"}) + 1;  // odd Unicode size
  records.insert(at, DirRecord{0x0016, 0, le16(0x003E) + le32(0)});                          // empty name
  DirStream dir = read(records);
  EXPECT_EQ(dir.references, (std::vector<std::string>{std::string(256, 'a'), "Excel", "exceL1"}));
}

TEST(DirStream, HeadersAreFoundByTheirBytesNotByTheRecords) {
  // A project name holding the bytes of a PROJECTMODULES header (count 1) and of a
  // PROJECTCOOKIE: the first occurrence counts, so the module records are looked
  // for right after the name, where PROJECTDOCSTRING stands.
  const std::string fake =
      std::string("\x0F\x00\x02\x00\x00\x00", 6) + le16(1) + le16(0x0013) + le32(2) + le16(0xFFFF);
  auto records = fixture::dir_records(two_modules());
  find_record(records, 0x0004)->body = fake;
  find_record(records, 0x0004)->size = static_cast<uint32_t>(fake.size());
  auto result = read_dir_stream(fixture::serialize(records), kDirLocation);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(display_ooxml_error(result.error()),
            "vba project parse failure in p#/VBA/dir: expected record 0x0019, found 0x0005");

  // With the module records right after those bytes, one module is read.
  records = fixture::dir_records(two_modules());
  std::string head = fixture::serialize({records.begin(), records.begin() + 4}) + fake;
  std::string modules = fixture::serialize({find_record(records, 0x0019), records.data() + records.size()});
  auto early = read_dir_stream(head + modules, kDirLocation);
  ASSERT_TRUE(early.ok()) << display_ooxml_error(early.error());
  EXPECT_EQ(early.value().modules, (std::vector<DirModule>{{"Module1", "Module1", 0}}));
}

TEST(DirStream, ModuleNamesComeFromTheUnicodeRecordsWhenTheyHoldText) {
  ProjectPlan plan = two_modules();
  plan.modules[0].unicode_name = fixture::utf16le("Модуль1");
  plan.modules[1].unicode_name = "";  // empty: the code-page name stays
  auto records = fixture::dir_records(plan);
  // The second module's stream name only in its Unicode part.
  DirRecord* stream_name = find_record(records, 0x001A, 1);
  std::string unicode = fixture::utf16le("Поток2");
  *stream_name = DirRecord{0x001A, 0, le16(0x0032) + le32(static_cast<uint32_t>(unicode.size())) + unicode};
  DirStream dir = read(records);
  ASSERT_EQ(dir.modules.size(), 2u);
  EXPECT_EQ(dir.modules[0].name, "Модуль1");
  EXPECT_EQ(dir.modules[0].stream_name, "Module1");
  EXPECT_EQ(dir.modules[1].name, "Module2");
  EXPECT_EQ(dir.modules[1].stream_name, "Поток2");
}

TEST(DirStream, TrailerRecordsComeInAnyNumberAndOrder) {
  ProjectPlan plan = two_modules();
  auto records = fixture::dir_records(plan);
  auto terminator = std::find_if(records.begin(), records.end(), [](const DirRecord& r) { return r.id == 0x002B; });
  records.insert(terminator, {DirRecord{0x0028, 0, ""}, DirRecord{0x0025, 0, ""}, DirRecord{0x0028, 0, ""}});
  EXPECT_EQ(read(records).modules.size(), 2u);
}

TEST(DirStream, CountsAndSizesNeverOutrunTheStream) {
  ProjectPlan plan = two_modules();
  // A count of 65535 with two modules present fails where the stream ends.
  auto records = fixture::dir_records(plan);
  find_record(records, 0x000F)->body = le16(0xFFFF);
  records.pop_back();  // the dir terminator
  std::string bytes = fixture::serialize(records);
  auto many = read_dir_stream(bytes, kDirLocation);
  ASSERT_FALSE(many.ok());
  const std::string n = std::to_string(bytes.size());
  EXPECT_EQ(display_ooxml_error(many.error()), "vba project parse failure in p#/VBA/dir: requested bytes [" + n + ".." +
                                                   std::to_string(bytes.size() + 2) + ") beyond decompressed stream length " + n);
  // A name size of four gigabytes is refused before anything is copied.
  records = fixture::dir_records(plan);
  find_record(records, 0x0019)->size = 0xFFFFFFFF;
  auto huge = read_dir_stream(fixture::serialize(records), kDirLocation);
  ASSERT_FALSE(huge.ok());
  EXPECT_NE(display_ooxml_error(huge.error()).find("requested bytes ["), std::string::npos);
  // No modules: nothing after the cookie is read.
  plan.modules.clear();
  records = fixture::dir_records(plan);
  records.resize(static_cast<size_t>(find_record(records, 0x0013) - records.data()) + 1);
  EXPECT_TRUE(read(records).modules.empty());
}

}  // namespace
}  // namespace slides::vba::project
