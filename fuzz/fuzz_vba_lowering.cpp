// Parses arbitrary bytes as a VBA module's text and lowers it. Nothing may
// crash, and every procedure of the result keeps the lowering's promises:
// block numbers in range, each temporary defined once before it is read,
// spans inside their blocks.
//
// Links: slides_vba_ir
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tests/vba/ir/invariants.h"
#include "vba/frontend/module_parser.h"
#include "vba/ir/lower.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  slides::vba::IrModule module = slides::vba::lower_module(slides::vba::parse_module(text));
  std::vector<std::string> broken = slides::vba::test::broken_invariants(module);
  if (!broken.empty()) {
    std::fprintf(stderr, "%s\n", broken.front().c_str());
    std::abort();
  }
  return 0;
}
