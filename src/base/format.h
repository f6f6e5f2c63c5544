// Fills the "{}" placeholders of a fixed text in order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace slides {

namespace detail {
inline void append_arg(std::string& out, std::string_view s) { out.append(s); }
inline void append_arg(std::string& out, const std::string& s) { out.append(s); }
inline void append_arg(std::string& out, const char* s) { out.append(s); }
template <class T, class = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
void append_arg(std::string& out, T v) {
  out.append(std::to_string(v));
}
inline void append_arg(std::string& out, char c) { out.push_back(c); }

inline void fill_from(std::string& out, std::string_view pattern) { out.append(pattern); }
template <class A, class... Rest>
void fill_from(std::string& out, std::string_view pattern, const A& a, const Rest&... rest) {
  size_t at = pattern.find("{}");
  if (at == std::string_view::npos) {
    out.append(pattern);
    return;
  }
  out.append(pattern.substr(0, at));
  append_arg(out, a);
  fill_from(out, pattern.substr(at + 2), rest...);
}
}  // namespace detail

// fill("a {} b {}", x, y): each "{}" in turn takes the next argument; texts go in
// as they are, integers in decimal. Extra placeholders stay as written.
template <class... Args>
std::string fill(std::string_view pattern, const Args&... args) {
  std::string out;
  out.reserve(pattern.size() + 16 * sizeof...(Args));
  detail::fill_from(out, pattern, args...);
  return out;
}

}  // namespace slides
