// What the tests that run the README's and docs/operations.md's examples read
// of them: the fenced blocks that hold the examples, and texts shown
// shortened, "…" standing for what is left out (a long reply, a document key,
// the base64 of a package).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace slides::testing {

// The lines of the first fenced block (between lines of ```) after `marker`;
// empty when there is none.
std::vector<std::string> fenced_block_after(std::string_view text, std::string_view marker);

// Whether `text` is `shown` with each "…" standing for any run of characters.
bool matches_shortened(std::string_view shown, std::string_view text);

// Replaces each JSON string of `line` that ends in "…" by the text of `whole`
// that it begins; false, with the shortened text in `unknown`, when none does.
bool fill_shortened(std::string& line, const std::vector<std::string>& whole, std::string& unknown);

// The texts of the string literals that calls in C++ source pass as their
// argument at `index` (from 0): `call` is the name with its opening bracket,
// as "note(" or "LoadNote{", matched where no letter, digit or underscore
// stands before it. An argument that is no single literal is passed over.
std::vector<std::string> literal_arguments(std::string_view source, std::string_view call, size_t index);

// The text of every .cpp and .h file of the folder (not of its subfolders), in name order.
std::vector<std::string> source_files(const std::string& folder);

}  // namespace slides::testing
