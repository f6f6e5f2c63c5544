// Our XML reader against expat, both building a tree with element byte ranges,
// over every XML part of the corpus decks (read with libzip). Expat resolves
// namespaces too; its tree copies names, attributes and text into strings as a
// plain DOM would.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "opc/xml.h"

namespace {


// Loads the parts once, on the first call, and keeps them for the life of the process. Both
// benchmarks call it before their timed loops, so the unzipping is not measured and both parse the
// same bytes.
const std::vector<std::string>& corpus_parts() {
  static const std::vector<std::string> parts = [] {
    std::vector<std::string> out;
    std::filesystem::path decks = std::filesystem::path(slides::bench::shared_dir()) / "corpus/decks";
    std::error_code ec;
    std::vector<std::string> files;
    // With the error code, a missing directory gives an empty range instead of an exception; the
    // list stays empty and the benchmarks skip.
    for (const auto& entry : std::filesystem::directory_iterator(decks, ec)) files.push_back(entry.path().string());
    // Directory iteration has no specified order; sorting fixes the order in which parts are
    // parsed.
    std::sort(files.begin(), files.end());
    for (const std::string& path : files) {
      int error = 0;
      zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
      if (!archive) continue;
      for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, i, 0, &st) != 0) continue;
        std::string_view name = st.name;
        if (!name.ends_with(".xml") && !name.ends_with(".rels")) continue;
        zip_file_t* file = zip_fopen_index(archive, i, 0);
        if (!file) continue;
        std::string bytes(st.size, '\0');
        // A failed or short read drops the part, so no truncated XML reaches the parsers.
        if (zip_fread(file, bytes.data(), st.size) == static_cast<zip_int64_t>(st.size)) out.push_back(std::move(bytes));
        zip_fclose(file);
      }
      zip_close(archive);
    }
    return out;
  }();
  return parts;
}

size_t corpus_bytes() {
  size_t total = 0;
  for (const std::string& p : corpus_parts()) total += p.size();
  return total;
}

void BM_OurReader(benchmark::State& state) {
  const auto& parts = corpus_parts();
  if (parts.empty()) {
    state.SkipWithError("no corpus (set SLIDES_SHARED_DIR)");
    return;
  }
  for (auto _ : state) {
    size_t nodes = 0;
    for (const std::string& part : parts) {
      // The document lives for one pass of the inner loop, so the time covers tearing it down as
      // well as building it.
      auto doc = slides::opc::parse_xml(part);
      if (!doc.ok()) {
        state.SkipWithError(doc.error().text().c_str());
        return;
      }
      nodes += doc->node_count();
    }
    benchmark::DoNotOptimize(nodes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus_bytes()));
}
BENCHMARK(BM_OurReader)->Unit(benchmark::kMillisecond);

// A tree as a DOM over expat would build it, with element ranges.
struct ExpatNode {
  std::string name;  // "uri local" as expat resolves it
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;
  // An index into the tree's nodes. The root element also has 0 here, which is its own index.
  size_t parent = 0;
  size_t start = 0;
  size_t end = 0;
  bool is_text = false;
};

struct ExpatTree {
  XML_Parser parser = nullptr;
  std::vector<ExpatNode> nodes;
  // Indices of the elements not yet closed, innermost last. Indices stay valid when the nodes
  // vector reallocates; pointers would not.
  std::vector<size_t> open;
};

void XMLCALL on_start(void* user, const XML_Char* name, const XML_Char** attrs) {
  auto* tree = static_cast<ExpatTree*>(user);
  ExpatNode node;
  node.name = name;
  // Expat passes names and values alternately, ending with a null pointer.
  for (size_t i = 0; attrs[i]; i += 2) node.attributes.emplace_back(attrs[i], attrs[i + 1]);
  node.parent = tree->open.empty() ? 0 : tree->open.back();
  node.start = static_cast<size_t>(XML_GetCurrentByteIndex(tree->parser));
  // Must come before the node is appended: the current size is the index the node is about to get.
  tree->open.push_back(tree->nodes.size());
  tree->nodes.push_back(std::move(node));
}

void XMLCALL on_end(void* user, const XML_Char*) {
  auto* tree = static_cast<ExpatTree*>(user);
  ExpatNode& node = tree->nodes[tree->open.back()];
  // One past the last byte of the end tag. For <a>x</a> at offset 0 the end tag starts at 4 and is
  // 4 bytes long, so the range is 0 to 8.
  node.end = static_cast<size_t>(XML_GetCurrentByteIndex(tree->parser) + XML_GetCurrentByteCount(tree->parser));
  tree->open.pop_back();
}

void XMLCALL on_text(void* user, const XML_Char* s, int len) {
  auto* tree = static_cast<ExpatTree*>(user);
  // Expat may deliver one run of text in several calls, which are joined here. In
  // <a>x<b>y</b>z</a> the last node before z is y, whose parent is b and not a, so z gets its own
  // node.
  if (!tree->nodes.empty() && tree->nodes.back().is_text && !tree->open.empty() &&
      tree->nodes.back().parent == tree->open.back()) {
    tree->nodes.back().text.append(s, static_cast<size_t>(len));
    return;
  }
  ExpatNode node;
  node.is_text = true;
  node.text.assign(s, static_cast<size_t>(len));
  node.parent = tree->open.empty() ? 0 : tree->open.back();
  node.start = static_cast<size_t>(XML_GetCurrentByteIndex(tree->parser));
  tree->nodes.push_back(std::move(node));
}

void BM_Expat(benchmark::State& state) {
  const auto& parts = corpus_parts();
  if (parts.empty()) {
    state.SkipWithError("no corpus (set SLIDES_SHARED_DIR)");
    return;
  }
  for (auto _ : state) {
    size_t nodes = 0;
    for (const std::string& part : parts) {
      ExpatTree tree;
      tree.parser = XML_ParserCreateNS("UTF-8", ' ');
      // The handlers get the tree through this pointer, and through it the parser they ask for
      // byte positions.
      XML_SetUserData(tree.parser, &tree);
      XML_SetElementHandler(tree.parser, on_start, on_end);
      XML_SetCharacterDataHandler(tree.parser, on_text);
      // The final 1 marks the input as complete, so an element left open is reported as an error.
      if (XML_Parse(tree.parser, part.data(), static_cast<int>(part.size()), 1) != XML_STATUS_OK) {
        state.SkipWithError(XML_ErrorString(XML_GetErrorCode(tree.parser)));
        XML_ParserFree(tree.parser);
        return;
      }
      // The tree does not free its parser, so both this path and the error path do. The nodes hold
      // copies and can still be counted afterwards.
      XML_ParserFree(tree.parser);
      nodes += tree.nodes.size();
    }
    benchmark::DoNotOptimize(nodes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus_bytes()));
}
BENCHMARK(BM_Expat)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
