// Writes the operations document to the file named by its one argument, or
// names on standard error what keeps the notes from describing the operations
// and writes nothing.
#include <cstdio>
#include <fstream>
#include <string>

#include "protocol/catalogue.h"
#include "tools/operations_doc/operations_doc.h"

int main(int argc, char** argv) {
  using namespace slides::tools;
  if (argc != 2) {
    std::fprintf(stderr, "operations_doc <docs/operations.md>\n");
    return 2;
  }
  const auto families = program_operations();
  const Notes& notes = operation_notes();
  auto problems = catalogue_gaps(families);
  for (std::string& problem : check_notes(families, notes)) problems.push_back(std::move(problem));
  for (std::string& problem : check_refusal_notes(slides::protocol::refusal_codes(), notes)) {
    problems.push_back(std::move(problem));
  }
  if (!problems.empty()) {
    for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    std::fprintf(stderr, "tools/operations_doc/operation_notes.cpp: %zu problem(s); %s was not written\n",
                 problems.size(), argv[1]);
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << render_document(families, notes);
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: could not be written\n", argv[1]);
    return 1;
  }
  return 0;
}
