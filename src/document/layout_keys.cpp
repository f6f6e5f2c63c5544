/*
 * Pairs a slide's placeholders with those of another layout. The keys are collected once per
 * layout, then matched one placeholder at a time, with the caller's used list carrying the idx
 * values taken so far from call to call.
 */
#include "document/layout_keys.h"

#include <algorithm>

namespace slides::document {

bool is_matched_kind(model::PlaceholderKind kind) {
  using K = model::PlaceholderKind;
  return kind == K::Title || kind == K::Subtitle || kind == K::Body || kind == K::Picture;
}

std::vector<PlaceholderKey> collect_placeholder_keys(const std::vector<model::Placeholder>& placeholders) {
  std::vector<PlaceholderKey> keys;
  for (const model::Placeholder& placeholder : placeholders) {
    if (placeholder.kind && is_matched_kind(*placeholder.kind)) keys.push_back({placeholder.idx, *placeholder.kind});
  }
  return keys;
}

std::optional<PlaceholderKey> match_layout_placeholder(const std::vector<PlaceholderKey>& keys,
                                                       std::vector<uint32_t>& used, model::PlaceholderKind kind,
                                                       std::optional<uint32_t> idx) {
  const auto take = [&](const PlaceholderKey& key) {
    used.push_back(key.idx);
    return std::optional<PlaceholderKey>(key);
  };
  // With Body keys 1 and 2 and nothing used, a Body asking for idx 7 takes 1, the next takes 2,
  // and a third gets none.
  if (idx) {
    for (const PlaceholderKey& key : keys) {
      if (key.kind == kind && key.idx == *idx) return take(key);
    }
  }
  for (const PlaceholderKey& key : keys) {
    if (key.kind == kind && std::find(used.begin(), used.end(), key.idx) == used.end()) return take(key);
  }
  return std::nullopt;
}

}  // namespace slides::document
