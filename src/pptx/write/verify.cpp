#include "pptx/write/verify.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/format.h"
#include "base/texts.h"
#include "opc/part_name.h"
#include "opc/zip.h"
#include "pptx/read/presentation.h"

namespace slides::pptx {

namespace {

constexpr std::string_view kStillThere = "названа удалённой, но осталась";
constexpr std::string_view kMissing = "части нет";
constexpr std::string_view kBytesDiffer = "байты разошлись";
constexpr std::string_view kUnclaimedNewPart = "новая часть не названа";

using NameSet = std::set<std::string_view, std::less<>>;

// The part checks in the order they are made: every source part, in name
// order, is gone when removed, skipped when claimed, else back with its bytes;
// then every saved part the source lacks must be claimed. `saved_has` and
// `same_bytes` tell what the saved package holds; `new_parts` visits the saved
// parts that may be new, in name order.
template <class Has, class Same, class NewParts>
SaveResult<void> check_parts(const opc::Package& source, const PartNameSet& claimed, const NameSet& removed,
                             const Has& saved_has, const Same& same_bytes, const NewParts& new_parts) {
  // The source parts come in name order: the claimed names are gone through
  // alongside them, not searched for each (a save that patched thousands of
  // slides claimed as many).
  auto claimed_at = claimed.begin();
  const auto is_claimed = [&](const std::string& name) {
    while (claimed_at != claimed.end() && *claimed_at < name) ++claimed_at;
    return claimed_at != claimed.end() && *claimed_at == name;
  };
  for (const auto& [name, bytes] : source.parts) {
    if (removed.contains(name)) {
      if (saved_has(name)) return err(SaveError::would_lose_part(name, std::string(kStillThere)));
      continue;
    }
    if (is_claimed(name)) continue;
    if (!saved_has(name)) return err(SaveError::would_lose_part(name, std::string(kMissing)));
    if (!same_bytes(name, bytes)) return err(SaveError::would_lose_part(name, std::string(kBytesDiffer)));
  }
  std::optional<std::string> unclaimed;
  new_parts([&](const std::string& name) {
    if (!unclaimed && !opc::has_part(source, name) && !claimed.contains(name)) unclaimed = name;
  });
  if (unclaimed) return err(SaveError::would_lose_part(*unclaimed, std::string(kUnclaimedNewPart)));
  return {};
}

NameSet name_set(const std::vector<std::string>& names) { return NameSet(names.begin(), names.end()); }

SaveResult<void> read_back(const opc::Package& saved, const ReadOptions& options) {
  auto read = read_presentation(saved, "saved", options);
  if (!read.ok() && read.error().kind == ReadError::Kind::OverBudget) {
    return err(SaveError::refused(fill(texts::kSaveOverBudget, display_read_error(read.error()))));
  }
  if (!read.ok()) return err(SaveError::would_lose_part("", display_read_error(read.error())));
  return {};
}

// The whole verification over both packages opened whole. `source_reads` says
// that the source was read as a deck: reading depends on the parts alone, so a
// saved package with exactly the source's parts is not read again.
SaveResult<void> verify_opened(const opc::Package& source, bool source_reads, std::string_view saved_bytes,
                               const PartNameSet& claimed, const std::vector<std::string>& removed,
                               const opc::OpenLimits& limits) {
  auto opened = opc::open_package(saved_bytes, limits);
  if (!opened.ok()) return err(SaveError::would_lose_part("", opc::display_package_error(opened.error())));
  const opc::Package& saved = *opened;
  SLIDES_TRY(check_parts(
      source, claimed, name_set(removed), [&](std::string_view name) { return opc::has_part(saved, name); },
      [&](std::string_view name, const opc::PartBytes& bytes) { return saved.parts.find(name)->second == bytes; },
      [&](const auto& visit) {
        for (const auto& [name, bytes] : saved.parts) visit(name);
      }));
  if (source_reads && saved.parts == source.parts) return {};
  return read_back(saved, ReadOptions{});
}

// Looks names up in a part map (or a map with string keys and a comparator
// that takes views), for names asked in ascending order or nearly so, as the
// verification walks the parts: each look-up steps forward from where the one
// before ended, and searches the map only when the name went back or lies
// further ahead.
template <class Map>
class SortedLookup {
 public:
  explicit SortedLookup(const Map& map) : map_(map), at_(map.begin()) {}

  // The entry of the name, or the map's end.
  typename Map::const_iterator find(std::string_view name) {
    // Stepping forward finds the first key not below the name only while
    // every key before the start is below it.
    if (at_ != map_.begin() && !(std::string_view(std::prev(at_)->first) < name)) {
      at_ = map_.lower_bound(name);
    } else {
      for (int steps = 0; at_ != map_.end() && std::string_view(at_->first) < name; ++at_) {
        if (++steps > kSteps) {
          at_ = map_.lower_bound(name);
          break;
        }
      }
    }
    return at_ != map_.end() && std::string_view(at_->first) == name ? at_ : map_.end();
  }

  bool contains(std::string_view name) { return find(name) != map_.end(); }

 private:
  static constexpr int kSteps = 8;
  const Map& map_;
  typename Map::const_iterator at_;
};

// The slide parts read from the source that come back as they were, with
// their relationships. The parts are looked up in name order, and then their
// relationships parts in the same order, which is theirs but where a name
// ends otherwise than in an extension: a list of thousands of slides walks
// the saved package's maps once rather than searching them for every slide.
std::unordered_set<std::string_view> slides_as_read(const opc::Package& source, const opc::Package& saved,
                                                    const opc::PartlyOpenedPackage& opened,
                                                    const std::vector<std::string>& slide_parts) {
  std::vector<std::string_view> parts(slide_parts.begin(), slide_parts.end());
  std::sort(parts.begin(), parts.end());
  parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
  // An unclaimed source part is checked against its record; any other is compared.
  SortedLookup listed(opened.listed);
  std::vector<std::pair<std::string, std::string_view>> rels;  // each kept part's relationships part, and the part
  rels.reserve(parts.size());
  for (std::string_view part : parts) {
    if (listed.contains(part) || opc::same_part(source, saved, part)) {
      rels.emplace_back(opc::rels_part_name(part), part);
    }
  }
  SortedLookup listed_rels(opened.listed);
  std::unordered_set<std::string_view> kept;
  kept.reserve(rels.size());
  for (const auto& [name, part] : rels) {
    if (listed_rels.contains(name) || opc::same_part(source, saved, name)) kept.insert(part);
  }
  return kept;
}

// The CRC-32 of what a save writes for a source part it leaves unchanged (its
// saved form: the bytes it was read from, for a part that opening
// re-encoded). Those bytes of their entry's size are the entry's whole data
// (see PartBytes::saved_form_may_be_entry), and reading that data checked it
// against the entry's CRC-32: the record gives it without going over the
// bytes again.
uint32_t source_crc(const opc::PackageZip* zip, std::string_view name, const opc::PartBytes& part) {
  const opc::zip::StoredEntry* entry = zip != nullptr ? zip->entry_of(name) : nullptr;
  if (entry != nullptr && entry->recorded && entry->size == part.saved_size() && part.saved_form_may_be_entry()) {
    return entry->crc;
  }
  return opc::zip::crc32_of(part.saved_form());
}

}  // namespace

SaveResult<void> verify_saved_package(std::string_view source_bytes, std::string_view saved_bytes,
                                      const PartNameSet& claimed, const std::vector<std::string>& removed) {
  opc::Package source = SLIDES_TRY(package_step(opc::open_package(source_bytes)));
  return verify_opened(source, false, saved_bytes, claimed, removed, opc::OpenLimits{});
}

SaveResult<void> verify_saved_package(SavedPackage saved, const PartNameSet& claimed,
                                      const std::vector<std::string>& removed) {
  const opc::Package& source = saved.source;
  // Only the parts a writer changed and those the source lacks are inflated;
  // every other one is a source part that comes back unchanged or not at all.
  // A part claimed but stored with the source's bytes is one of those: the
  // archive holds it as the source's, checked below against its record.
  SortedLookup in_source(source.parts);
  const NameSet changed = saved.changed != nullptr ? name_set(*saved.changed) : NameSet();
  auto partly = opc::open_package_partly(
      saved.bytes,
      [&](std::string_view name) {
        // The parts that changed are fewer than those claimed: they are asked first.
        const bool claimed_changed =
            saved.changed == nullptr ? claimed.contains(name) : changed.contains(name) && claimed.contains(name);
        return claimed_changed || !in_source.contains(name);
      },
      saved.limits);
  // What this way cannot settle as the whole verification would, the whole
  // verification settles: bytes that do not open, entries that name one part
  // twice or other parts than the output's, and a package that declares itself
  // Strict, whose parts the opening rewrites.
  auto whole = [&] { return verify_opened(source, true, saved.bytes, claimed, removed, saved.limits); };
  if (!partly.ok() || partly->repeated_names) return whole();
  opc::PartlyOpenedPackage& opened = *partly;
  if (opened.package.parts.size() + opened.listed.size() != saved.output.parts.size()) return whole();
  SortedLookup listed_output(opened.listed);
  for (const auto& [name, bytes] : saved.output.parts) {
    if (!listed_output.contains(name) && !opc::has_part(opened.package, name)) return whole();
  }

  // The saved package as a reader of the bytes sees it: the output with the
  // parts read from the bytes in place of the writers' own. Every other part
  // is an unclaimed part, equal to the source's; its record is checked below.
  opc::Package reread = std::move(saved.output);
  bool same_as_source = reread.parts.size() == source.parts.size();
  for (auto& [name, bytes] : opened.package.parts) {
    if (same_as_source) {
      auto it = source.parts.find(name);
      same_as_source = it != source.parts.end() && it->second == bytes;
    }
    reread.parts.insert_or_assign(name, std::move(bytes));
  }
  if (opc::is_strict_package(reread)) return whole();

  // The checks ask for the source parts in name order.
  SortedLookup in_reread(reread.parts);
  SortedLookup listed_source(opened.listed);
  // A claimed part left uninflated must be in the archive as the output holds
  // it, for the read below reads the output's bytes in its place. Such a part
  // holds the source's bytes (the changed parts were inflated), and is
  // written as the source read it.
  SortedLookup claimed_in_reread(reread.parts);
  SortedLookup claimed_in_source(source.parts);
  for (const auto& [name, record] : opened.listed) {
    if (!claimed.contains(name)) continue;
    auto held = claimed_in_reread.find(name);
    auto read = claimed_in_source.find(name);
    if (held == reread.parts.end() || read == source.parts.end() || !(held->second == read->second) ||
        record.size != read->second.saved_size() ||
        record.crc != source_crc(saved.source_zip, name, read->second)) {
      return whole();
    }
  }
  SLIDES_TRY(check_parts(
      source, claimed, name_set(removed), [&](std::string_view name) { return in_reread.contains(name); },
      [&](std::string_view name, const opc::PartBytes& bytes) {
        auto listed = listed_source.find(name);
        if (listed == opened.listed.end()) return in_reread.find(name)->second == bytes;
        return listed->second.size == bytes.saved_size() &&
               listed->second.crc == source_crc(saved.source_zip, name, bytes);
      },
      [&](const auto& visit) {
        for (const auto& [name, bytes] : opened.package.parts) visit(name);
      }));
  // Reading depends on the parts alone: the source's parts read as the source did.
  if (same_as_source) return {};

  const std::unordered_set<std::string_view> kept = slides_as_read(source, reread, opened, saved.source_slide_parts);
  ReadOptions options;
  options.skip_slide = [&](std::string_view part) { return kept.contains(part); };
  // A slide part the save wrote reads or ends the read from its part and
  // relationships part alone: they are parsed, and no slide is built of them.
  options.check_slide = [](std::string_view) { return true; };
  // The source was read: what the saved package holds as the source does reads as it did.
  options.read_before = [&](std::string_view name) {
    auto held = reread.parts.find(name);
    auto read = source.parts.find(name);
    return held != reread.parts.end() && read != source.parts.end() && held->second == read->second;
  };
  options.relationships = saved.relationships;
  return read_back(reread, options);
}

}  // namespace slides::pptx
