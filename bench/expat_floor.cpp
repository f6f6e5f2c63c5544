// Links: slides_opc
// The expat floor of reading one package, as a program of its own, for
// counting instructions: run it and `slides snapshot` on the same file under
// callgrind (bench/snapshot_instructions does) and compare the two counts.
// Prints the bytes inflated.
#include <cstdio>
#include <fstream>
#include <string>

#include "expat_floor.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: expat_floor <package>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary | std::ios::ate);
  std::string zip(in ? static_cast<size_t>(in.tellg()) : 0, '\0');
  in.seekg(0);
  if (!in || !in.read(zip.data(), static_cast<std::streamsize>(zip.size()))) {
    std::fprintf(stderr, "expat_floor: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string buffer;
  const size_t inflated = slides::bench::inflate_and_parse_with_expat(zip, buffer);
  if (inflated == 0) {
    std::fprintf(stderr, "expat_floor: %s is no readable package\n", argv[1]);
    return 1;
  }
  std::printf("%zu\n", inflated);
  return 0;
}
