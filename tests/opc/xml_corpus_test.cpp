// Every XML part of every corpus deck parses, and its ranges are consistent.
#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <vector>

#include "opc/xml.h"
#include "support/test_support.h"

namespace slides::opc {
namespace {

struct Part {
  std::string name;
  std::string bytes;
};

// Collects the entries whose names end in .xml or .rels, in archive order. An archive that cannot
// be opened adds a non-fatal failure and gives an empty list, so the calling test goes on with the
// next deck.
std::vector<Part> xml_parts(const std::string& path) {
  std::vector<Part> parts;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) {
    ADD_FAILURE() << "cannot open " << path;
    return parts;
  }
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (zip_stat_index(archive, i, 0, &st) != 0) continue;
    std::string name = st.name;
    auto ends_with = [&](std::string_view s) { return name.size() >= s.size() && name.ends_with(s); };
    if (!ends_with(".xml") && !ends_with(".rels")) continue;
    zip_file_t* file = zip_fopen_index(archive, i, 0);
    if (!file) continue;
    // The buffer takes the uncompressed size from the entry's stat, so one read can fill it; a
    // short or failed read shows up in the size check below.
    std::string bytes(st.size, '\0');
    zip_int64_t got = zip_fread(file, bytes.data(), st.size);
    zip_fclose(file);
    EXPECT_EQ(got, static_cast<zip_int64_t>(st.size)) << path << " " << name;
    parts.push_back(Part{name, std::move(bytes)});
  }
  zip_close(archive);
  return parts;
}

// Ranges lie in the text, children lie inside their parents in order, and
// element ranges start with "<" and end with ">".
void check_ranges(const XmlDocument& doc, const std::string& where) {
  const std::string_view text = doc.text();
  // Node 0 is left out because each node checked here must have a parent.
  for (uint32_t i = 1; i < doc.node_count(); ++i) {
    XmlNode n = doc.node(i);
    XmlNode p = n.parent();
    ASSERT_TRUE(p) << where;
    ASSERT_LE(n.end(), text.size()) << where;
    // Strict, so no node may be empty; this also keeps n.end() - 1 below inside the node.
    ASSERT_LT(n.start(), n.end()) << where;
    ASSERT_LE(p.start(), n.start()) << where;
    ASSERT_LE(n.end(), p.end()) << where;
    if (XmlNode prev = n.prev_sibling()) {
      ASSERT_LE(prev.end(), n.start()) << where;
    }
    if (n.is_element()) {
      ASSERT_EQ(text[n.start()], '<') << where;
      ASSERT_EQ(text[n.end() - 1], '>') << where;
      // Equality is allowed: with nothing between the start and end tags, both offsets are the
      // same.
      ASSERT_LE(n.open_end(), n.close_start()) << where;
      ASSERT_EQ(text.substr(n.start() + 1, n.qualified_name().size()), n.qualified_name()) << where;
      if (p.is_element()) {
        ASSERT_LE(p.open_end(), n.start()) << where;
      }
      for (const XmlAttribute& a : n.attributes()) {
        ASSERT_LT(n.start(), a.start) << where;
        ASSERT_LT(a.end, n.open_end()) << where;
        ASSERT_EQ(text.substr(a.start, a.name_length), a.qualified_name) << where;
        // The value range includes its quotes, so its first character is the opening quote, and
        // the byte before a.end must be the same one.
        char q = text[a.value_range().start];
        ASSERT_TRUE(q == '"' || q == '\'') << where;
        ASSERT_EQ(text[a.end - 1], q) << where;
      }
    }
  }
}

TEST(XmlCorpus, EveryXmlPartOfEveryDeckParses) {
  auto decks = slides::testing::corpus_decks();
  if (decks.empty()) GTEST_SKIP() << "no corpus";
  size_t parsed = 0;
  for (const std::string& deck : decks) {
    for (const Part& part : xml_parts(deck)) {
      std::string where = deck + " " + part.name;
      auto doc = parse_xml(part.bytes);
      ASSERT_TRUE(doc.ok()) << where << ": " << doc.error().text();
      check_ranges(doc.value(), where);
      ++parsed;
    }
  }
  // Without this, decks that yield no parts at all would let the test pass having checked nothing.
  EXPECT_GT(parsed, 0u);
}

}  // namespace
}  // namespace slides::opc
