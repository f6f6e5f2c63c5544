/*
 * Cuts, matches and completes text by plain searching, with no Markdown, JSON or C++ parser behind
 * it. Shortened texts are compared or filled in with one shared ellipsis constant. Literals are
 * taken from C++ source in steps: the call's name is found, its bracket is split into arguments,
 * and an argument is kept only if it is one string literal. The functions share no changing state,
 * so they may be called in any order.
 */
#include "support/doc_text.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace slides::testing {

namespace {
// Several bytes long in UTF-8, so positions move past it by its size(), not by one.
constexpr std::string_view kEllipsis = "\u2026";
}

std::vector<std::string> fenced_block_after(std::string_view text, std::string_view marker) {
  std::vector<std::string> lines;
  size_t at = text.find(marker);
  // A search that failed stays npos through the next steps, so one check after them covers a
  // missing marker, fence or line end.
  at = at == std::string_view::npos ? at : text.find("```", at);
  at = at == std::string_view::npos ? at : text.find('\n', at);
  if (at == std::string_view::npos) return lines;
  // Only lines closed by a line feed are taken; a last line without one is dropped. A fence that
  // is never closed yields the lines up to there.
  for (size_t begin = at + 1, end = text.find('\n', begin); end != std::string_view::npos;
       begin = end + 1, end = text.find('\n', begin)) {
    const std::string_view line = text.substr(begin, end - begin);
    if (line.starts_with("```")) break;
    lines.emplace_back(line);
  }
  return lines;
}

bool matches_shortened(std::string_view shown, std::string_view text) {
  // Glob matching with "…" as the star: on a mismatch the last star takes one
  // more character.
  size_t s = 0, t = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    // Tested before the plain comparison, so an ellipsis in `shown` is a star even where `text`
    // holds one too.
    if (shown.substr(s).starts_with(kEllipsis)) {
      star = s;
      s += kEllipsis.size();
      resume = t;
    } else if (s < shown.size() && shown[s] == text[t]) {
      ++s;
      ++t;
    } else if (star != std::string_view::npos) {
      // For "a…c" against "abcc", the star first gives up "b", then the first "c" when text is
      // left over, and the last "c" matches.
      s = star + kEllipsis.size();
      t = ++resume;
    } else {
      return false;
    }
  }
  while (shown.substr(s).starts_with(kEllipsis)) s += kEllipsis.size();
  return s == shown.size();
}

bool fill_shortened(std::string& line, const std::vector<std::string>& whole, std::string& unknown) {
  const std::string end = std::string(kEllipsis) + "\"";
  for (size_t at = line.find(end); at != std::string::npos; at = line.find(end)) {
    const size_t start = line.rfind('"', at);
    if (start == std::string::npos) break;
    const std::string prefix = line.substr(start + 1, at - start - 1);
    // The first text in the order of `whole` wins. A string that is only an ellipsis has an empty
    // prefix, which would begin any text, so it counts as unknown.
    auto found = std::find_if(whole.begin(), whole.end(),
                              [&](const std::string& text) { return !prefix.empty() && text.starts_with(prefix); });
    if (found == whole.end()) {
      unknown = prefix + std::string(kEllipsis);
      return false;
    }
    // The range covers the prefix and the ellipsis but not the quotes: "ab…" with the text abcd
    // becomes "abcd".
    line.replace(start + 1, at + kEllipsis.size() - (start + 1), *found);
  }
  return true;
}

namespace {

bool is_name_letter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The top-level arguments of the bracket at `open`, each as written; the
// brackets and string literals inside an argument are part of it.
std::vector<std::string_view> call_arguments(std::string_view source, size_t open) {
  std::vector<std::string_view> out;
  int depth = 0;
  size_t begin = open + 1;
  // Starts on the bracket itself, which brings the depth to 1; commas split only at that depth.
  for (size_t i = open; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '"' || c == '\'') {
      // Skips to the closing quote, so brackets and commas inside a literal don't count; a
      // backslash takes the next character with it.
      for (++i; i < source.size() && source[i] != c; ++i) {
        if (source[i] == '\\') ++i;
      }
    } else if (c == '(' || c == '{' || c == '[') {
      ++depth;
    } else if (c == ')' || c == '}' || c == ']') {
      if (--depth == 0) {
        // An empty pair of brackets gives one empty argument, not none.
        out.push_back(source.substr(begin, i - begin));
        return out;
      }
    } else if (c == ',' && depth == 1) {
      out.push_back(source.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  return out;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) text.remove_suffix(1);
  return text;
}

}  // namespace

std::vector<std::string> literal_arguments(std::string_view source, std::string_view call, size_t index) {
  std::vector<std::string> out;
  for (size_t at = source.find(call); at != std::string_view::npos; at = source.find(call, at + 1)) {
    // Keeps "note(" from matching inside "footnote(".
    if (at > 0 && is_name_letter(source[at - 1])) continue;
    // The last character of `call` has to be the opening bracket, since splitting starts there.
    const std::vector<std::string_view> arguments = call_arguments(source, at + call.size() - 1);
    if (index >= arguments.size()) continue;
    const std::string_view argument = trimmed(arguments[index]);
    if (argument.size() < 2 || argument.front() != '"' || argument.back() != '"') continue;
    const std::string_view inner = argument.substr(1, argument.size() - 2);
    // An inner quote means adjacent literals, as "a" "b", or an escaped quote; both are passed
    // over.
    if (inner.find('"') != std::string_view::npos) continue;
    out.emplace_back(inner);
  }
  return out;
}

std::vector<std::string> source_files(const std::string& folder) {
  std::vector<std::filesystem::path> paths;
  std::error_code error;
  // With the error code, a folder that can't be opened gives an empty list instead of an exception
  // here.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) paths.push_back(entry.path());
  }
  // Directory iteration has no set order, so sorting makes the result repeatable.
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> texts;
  for (const auto& path : paths) {
    std::ifstream in(path, std::ios::binary);
    texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return texts;
}

}  // namespace slides::testing
