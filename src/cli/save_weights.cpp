#include "cli/save_weights.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "base/json/write.h"
#include "opc/part_name.h"
#include "opc/relationships.h"

namespace slides::cli {

namespace {

// The factors of the estimate, each above what the corpus's decks and the
// edits tried on them took (the measure of a tried save stays within two
// thirds of the estimate on every one):
// - the markup a save writes of a slide, per byte of the slide's compact
//   JSON form (a read slide's part is some twice its form, one in a hundred
//   five times; the shapes a save writes anew some four times);
constexpr uint64_t kMarkupPerFormByte = 5;
// - what reading back the parts every save reads takes, per byte of them
//   (their trees, and the records of masters and layouts);
constexpr uint64_t kReadBackPerSharedByte = 25;
// - what the largest part written takes while it is patched and read back,
//   per byte of its markup (its tree, twice);
constexpr uint64_t kTreesPerLargestByte = 25;
// - what any save takes whatever it writes: the archive's and the
//   verification's own working room.
constexpr uint64_t kFixedRoom = uint64_t{3} << 19;
// - the bytes a package written anew may come to beyond the estimate of its
//   parts, besides a sixty-fourth of them.
constexpr uint64_t kPackageSlack = uint64_t{64} << 10;

uint64_t saturating_sum(uint64_t a, uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }
uint64_t saturating_product(uint64_t a, uint64_t b) { return a != 0 && b > UINT64_MAX / a ? UINT64_MAX : a * b; }

bool is_shared_part(std::string_view name) {
  if (name == "/ppt/presentation.xml") return true;
  if (!name.ends_with(".xml")) return false;
  for (std::string_view folder :
       {"/ppt/slideMasters/", "/ppt/slideLayouts/", "/ppt/theme/", "/ppt/notesMasters/", "/ppt/handoutMasters/"}) {
    if (name.starts_with(folder) && name.find('/', folder.size()) == std::string_view::npos) return true;
  }
  return false;
}

uint64_t bytes_of_part(const opc::Package& package, std::string_view name) {
  auto part = package.parts.find(name);
  return part == package.parts.end() ? 0 : part->second.size();
}

// Whether a copy of markup relating a part of this type shares the part
// rather than copying it: pictures, sounds and videos, slides jumped to, the
// layout; a notes slide is written anew.
bool shared_by_copies(std::string_view type) {
  for (std::string_view end :
       {"/image", "/video", "/audio", "/media", "/slide", "/slideLayout", "/notesSlide", "/hyperlink"}) {
    if (type.ends_with(end)) return true;
  }
  return false;
}

// The bytes of the parts (with their relationships parts) that the source
// slide relates and that a copy of its markup gets copies of.
uint64_t carried_parts(const opc::Package& package, std::string_view slide_part) {
  auto relationships = opc::read_relationships(package, slide_part);
  if (!relationships.ok()) return 0;
  uint64_t bytes = 0;
  std::set<std::string_view> counted;
  for (const opc::Relationship& relationship : *relationships) {
    if (relationship.target_mode != opc::TargetMode::Internal || shared_by_copies(relationship.type)) continue;
    if (!counted.insert(relationship.target).second) continue;
    bytes = saturating_sum(bytes, bytes_of_part(package, relationship.target));
    bytes = saturating_sum(bytes, bytes_of_part(package, opc::rels_part_name(relationship.target)));
  }
  return bytes;
}

// What a copy of an element carries along (see
// SaveWeights::carried_by_origin): for an opaque element copied from an
// element of a source slide, what a copy of that slide's markup carries.
uint64_t carried_by_copy(SaveWeights& weights, const document::CoreDocument& document, const opc::Package& source,
                         const json::Value& element) {
  const json::Value* kind = element.get("kind");
  const json::Value* id = element.get("id");
  if (kind == nullptr || !kind->is_string() || kind->as_string() != "opaque" || id == nullptr || !id->is_string()) {
    return 0;
  }
  auto origin = document.element_origins.find(id->as_string());
  if (origin == document.element_origins.end()) return 0;
  const std::string origin_slide = origin->second.substr(0, origin->second.rfind('-'));
  auto carried = weights.carried_by_origin.find(origin_slide);
  if (carried == weights.carried_by_origin.end()) {
    auto part = weights.source_slides.find(origin_slide);
    const uint64_t of_origin = part == weights.source_slides.end() ? 0 : carried_parts(source, part->second);
    carried = weights.carried_by_origin.emplace(origin_slide, of_origin).first;
  }
  return carried->second;
}

// The markup a save writes of an element or a slide, as its JSON form weighs it.
uint64_t markup_bytes(const json::Value& value) {
  return saturating_product(kMarkupPerFormByte, json::compact_size(value));
}

}  // namespace

SaveWeights source_weights(const opc::Package& package, uint64_t package_bytes,
                           const std::vector<std::string>& slide_ids, const std::vector<std::string>& slide_parts) {
  SaveWeights weights;
  weights.package = package_bytes;
  for (const auto& [name, bytes] : package.parts) {
    weights.inflated += bytes.size();
    if (is_shared_part(name)) weights.shared_parts += bytes.size();
  }
  for (size_t i = 0; i < slide_ids.size() && i < slide_parts.size(); ++i) {
    if (package.parts.contains(slide_parts[i])) weights.source_slides.emplace(slide_ids[i], slide_parts[i]);
  }
  return weights;
}

void weigh_changes(SaveWeights& weights, const document::CoreDocument& document, const opc::Package* source,
                   const json::Object& changed, UndoLog* log) {
  using Elements = std::unordered_map<std::string, uint64_t>;
  if (log != nullptr) {
    log->add([&weights, shared = weights.shared_dirty, sum = weights.dirty_sum, largest = weights.dirty_largest,
              growth = weights.dirty_growth] {
      weights.shared_dirty = shared;
      weights.dirty_sum = sum;
      weights.dirty_largest = largest;
      weights.dirty_growth = growth;
    });
  }
  if (const json::Value* fields = changed.find("deck"); fields != nullptr && !fields->is_null()) {
    weights.shared_dirty = std::max(weights.shared_dirty, markup_bytes(*fields));
  }
  const auto source_bytes = [&](const std::string& id) -> uint64_t {
    auto part = weights.source_slides.find(id);
    return part == weights.source_slides.end() || source == nullptr ? 0 : bytes_of_part(*source, part->second);
  };
  const auto carried = [&](const json::Value& element) -> uint64_t {
    return source == nullptr ? 0 : carried_by_copy(weights, document, *source, element);
  };
  // The slide's record, made as the source holds it where it is first touched.
  const auto record = [&](const std::string& id) -> SaveWeights::DirtySlide& {
    auto found = weights.dirty.find(id);
    if (found == weights.dirty.end()) {
      if (log != nullptr) log->add([&weights, id] { weights.dirty.erase(id); });
      found = weights.dirty.try_emplace(id).first;
      found->second.base = source_bytes(id);
    } else if (log != nullptr) {
      // Put back last, once the elements are: the buckets the elements put
      // since asked for go too, or a refused paste of many would leave its
      // room for them behind.
      const SaveWeights::DirtySlide& was = found->second;
      log->add([&weights, id, weight = was.weight, base = was.base, sum = was.elements_sum,
                buckets = was.elements.bucket_count()] {
        if (auto slide = weights.dirty.find(id); slide != weights.dirty.end()) {
          slide->second.weight = weight;
          slide->second.base = base;
          slide->second.elements_sum = sum;
          if (slide->second.elements.bucket_count() > buckets) slide->second.elements.rehash(buckets);
        }
      });
    }
    return found->second;
  };
  // An element's weight in the slide's record (none: taken out), the old one
  // logged first.
  const auto weigh_element = [&](const std::string& slide_id, SaveWeights::DirtySlide& slide, const std::string& id,
                                 std::optional<uint64_t> bytes) {
    auto found = slide.elements.find(id);
    const std::optional<uint64_t> was =
        found != slide.elements.end() ? std::optional<uint64_t>(found->second) : std::nullopt;
    if (!was && !bytes) return;
    if (log != nullptr) {
      log->add([&weights, slide_id, id, was] {
        auto entry = weights.dirty.find(slide_id);
        if (entry == weights.dirty.end()) return;
        if (was)
          entry->second.elements.insert_or_assign(id, *was);
        else
          entry->second.elements.erase(id);
      });
    }
    slide.elements_sum -= was.value_or(0);
    if (bytes) {
      slide.elements_sum += *bytes;
      slide.elements.insert_or_assign(id, *bytes);
    } else {
      slide.elements.erase(found);
    }
  };
  // What a slide's record weighs now, into the sums.
  const auto settle = [&](const std::string& id, SaveWeights::DirtySlide& slide) {
    const uint64_t in_source = source_bytes(id);
    const uint64_t weight = std::max(saturating_sum(slide.base, slide.elements_sum), in_source);
    const uint64_t was = slide.weight;
    weights.dirty_sum = weights.dirty_sum - was + weight;
    weights.dirty_growth = weights.dirty_growth - (was - std::min(was, in_source)) + (weight - in_source);
    weights.dirty_largest = std::max(weights.dirty_largest, weight);
    slide.weight = weight;
  };
  // Slides put whole are weighed whole, with what their copies carry.
  if (const json::Value* slides = changed.find("slides"); slides != nullptr && slides->is_array()) {
    for (const json::Value& slide : slides->as_array()) {
      const json::Value* id = slide.get("id");
      if (id == nullptr || !id->is_string()) continue;
      SaveWeights::DirtySlide& entry = record(id->as_string());
      if (!entry.elements.empty()) {
        auto kept = std::make_shared<Elements>();
        if (log != nullptr) {
          log->add([&weights, id = id->as_string(), kept] {
            if (auto slide = weights.dirty.find(id); slide != weights.dirty.end()) {
              slide->second.elements = std::move(*kept);
            }
          });
        }
        kept->swap(entry.elements);
      }
      entry.elements_sum = 0;
      entry.base = markup_bytes(slide);
      if (const json::Value* elements = slide.get("elements"); elements != nullptr && elements->is_array()) {
        for (const json::Value& element : elements->as_array())
          entry.base = saturating_sum(entry.base, carried(element));
      }
      settle(id->as_string(), entry);
    }
  }
  // Elements put weigh what their JSON forms give (in place of what they weighed
  // when put before); elements removed weigh nothing more.
  if (const json::Value* lists = changed.find("elements"); lists != nullptr && lists->is_array()) {
    for (const json::Value& list : lists->as_array()) {
      const json::Value* id = list.get("slideId");
      if (id == nullptr || !id->is_string()) continue;
      SaveWeights::DirtySlide& entry = record(id->as_string());
      if (const json::Value* put = list.get("put"); put != nullptr && put->is_array()) {
        for (const json::Value& element : put->as_array()) {
          const json::Value* element_id = element.get("id");
          if (element_id == nullptr || !element_id->is_string()) continue;
          weigh_element(id->as_string(), entry, element_id->as_string(),
                        saturating_sum(markup_bytes(element), carried(element)));
        }
      }
      if (const json::Value* removed = list.get("removed"); removed != nullptr && removed->is_array()) {
        for (const json::Value& element_id : removed->as_array()) {
          if (element_id.is_string()) weigh_element(id->as_string(), entry, element_id.as_string(), std::nullopt);
        }
      }
      settle(id->as_string(), entry);
    }
  }
  // A slide whose revision rose otherwise (its notes, its transition) is
  // written at least as its part.
  if (const json::Value* revisions = changed.find("revisions"); revisions != nullptr && revisions->is_object()) {
    for (const auto& [id, revision] : revisions->as_object()) {
      if (weights.dirty.contains(id)) continue;
      settle(id, record(id));
    }
  }
}

SaveEstimate estimate_save(const SaveWeights& weights, uint64_t new_media) {
  SaveEstimate out;
  // A part written anew may deflate less well than the source's did: what the
  // package and its parts come to is given some slack.
  const auto with_slack = [](uint64_t bytes) { return saturating_sum(bytes, bytes / 64 + kPackageSlack); };
  out.package = with_slack(saturating_sum(saturating_sum(weights.package, new_media), weights.dirty_growth));
  out.inflated = with_slack(saturating_sum(saturating_sum(weights.inflated, new_media), weights.dirty_growth));
  // The archive written and its reply (its base64, twice), what is read back,
  // the parts written held together, and the largest of them worked on.
  uint64_t room = saturating_sum(kFixedRoom, saturating_sum(out.package, saturating_sum(out.package / 3 * 8, 8)));
  room = saturating_sum(
      room, saturating_product(kReadBackPerSharedByte, std::max(weights.shared_parts, weights.shared_dirty)));
  room = saturating_sum(room, weights.dirty_sum);
  room = saturating_sum(room, saturating_product(kTreesPerLargestByte, weights.dirty_largest));
  out.room = room;
  return out;
}

uint64_t new_media_bytes(const document::CoreDocument& document) {
  uint64_t bytes = 0;
  for (const document::MediaItem& item : document.media) {
    if (item.data) bytes = saturating_sum(bytes, item.data->size());
  }
  return bytes;
}

}  // namespace slides::cli
