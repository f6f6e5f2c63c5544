/*
 * Lists what is wrong with a package as lines of text, and which of those lines a save brought in.
 * package_faults reads the content types once into a lookup, then checks the parts, their
 * relationships and the slide list in that order, each pass adding to one list. Markup is scanned
 * as plain text rather than parsed, so the ids it names are found by way of the prefixes it binds.
 * new_package_faults runs the whole check on both packages and compares the texts, so the wording
 * of a fault is also its identity.
 */
#include "support/package_faults.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "base/text.h"
#include "opc/content_types.h"
#include "opc/part_name.h"
#include "opc/relationships.h"
#include "opc/xml.h"

namespace slides::testing {

namespace {

constexpr std::string_view kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kSlideType = "application/vnd.openxmlformats-officedocument.presentationml.slide+xml";
// The attributes through which markup names a relationship.
constexpr std::string_view kRelationshipAttributes[] = {"id", "embed", "link", "pict", "dm", "lo", "qs", "cs"};

// The content types part as a lookup: the first Override of each part name
// and the first Default of each extension, both folded to ASCII lower case.
struct ContentTypes {
  // Stays false when the part is missing or does not parse; package_faults then reports that once
  // instead of a fault for every part.
  bool present = false;
  // An entry holding nullopt is an element without a ContentType, which differs from no entry:
  // such an Override still hides the Default of its extension.
  std::map<std::string, std::optional<std::string>> overrides;
  std::map<std::string, std::optional<std::string>> defaults;

  std::optional<std::string> of(std::string_view part) const {
    if (auto found = overrides.find(text::ascii_lowercase(part)); found != overrides.end()) return found->second;
    auto found = defaults.find(text::ascii_lowercase(opc::part_name_extension(part)));
    return found != defaults.end() ? found->second : std::nullopt;
  }
};

// Copies the value into a string of its own, since the lookup built from it outlives the parsed
// document.
std::optional<std::string> attribute(opc::XmlNode node, std::string_view name) {
  auto value = node.attribute(name);
  return value ? std::optional<std::string>(std::string(*value)) : std::nullopt;
}

ContentTypes content_types_of(const opc::Package& package) {
  ContentTypes out;
  auto text = opc::part_text(package, opc::CONTENT_TYPES_PART);
  if (!text.ok()) return out;
  auto document = opc::parse_xml(text.value());
  if (!document.ok()) return out;
  out.present = true;
  for (uint32_t i = 0; i < document.value().node_count(); ++i) {
    const opc::XmlNode node = document.value().node(i);
    if (node.has_name(opc::CONTENT_TYPES_NAMESPACE, "Override")) {
      if (auto name = node.attribute("PartName")) {
        // emplace leaves an existing key alone, which is what makes the first of two equal names
        // win.
        out.overrides.emplace(text::ascii_lowercase(*name), attribute(node, "ContentType"));
      }
    } else if (node.has_name(opc::CONTENT_TYPES_NAMESPACE, "Default")) {
      if (auto extension = node.attribute("Extension")) {
        out.defaults.emplace(text::ascii_lowercase(*extension), attribute(node, "ContentType"));
      }
    }
  }
  return out;
}

// The cast matters: isalnum is undefined for a negative char, which a byte of UTF-8 text can be.
bool word_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The prefixes the text binds to the relationships namespace.
std::set<std::string> relationship_prefixes(std::string_view text) {
  std::set<std::string> out;
  for (size_t at = text.find("xmlns:"); at != std::string_view::npos; at = text.find("xmlns:", at + 1)) {
    // 6 is the length of "xmlns:". In xmlns:r="..." found at 0, end stops at 7 on the equals sign,
    // the quote is at 8 and the value starts at 9, end + 2.
    size_t end = at + 6;
    while (end < text.size() && word_character(text[end])) ++end;
    if (end == at + 6 || end + 2 >= text.size() || text[end] != '=') continue;
    const char quote = text[end + 1];
    if (quote != '"' && quote != '\'') continue;
    const size_t close = text.find(quote, end + 2);
    if (close == std::string_view::npos) continue;
    if (text.substr(end + 2, close - end - 2) == kRelationshipsNamespace) {
      out.emplace(text.substr(at + 6, end - at - 6));
    }
  }
  return out;
}

// The relationship ids the text's markup names through the prefixes.
std::set<std::string> named_relationship_ids(std::string_view text, const std::set<std::string>& prefixes) {
  std::set<std::string> out;
  for (const std::string& prefix : prefixes) {
    const std::string start = prefix + ":";
    for (size_t at = text.find(start); at != std::string_view::npos; at = text.find(start, at + 1)) {
      // A word character before the match means the tail of a longer prefix: with prefix r, the
      // "r:" inside "attr:id" is passed over.
      if (at > 0 && word_character(text[at - 1])) continue;
      const size_t name = at + start.size();
      for (std::string_view attribute_name : kRelationshipAttributes) {
        const size_t equals = name + attribute_name.size();
        // The equals sign must follow the name at once, so "id" does not match a longer name that
        // begins with it.
        if (text.substr(name, attribute_name.size()) != attribute_name || equals + 1 >= text.size() ||
            text[equals] != '=' || (text[equals + 1] != '"' && text[equals + 1] != '\'')) {
          continue;
        }
        // In r:id="rId2" found at 0, name is 2, equals 4 and close 10, which gives the four
        // characters from 6. An empty value names no relationship and is left out.
        const size_t close = text.find(text[equals + 1], equals + 2);
        if (close != std::string_view::npos && close > equals + 2) {
          out.emplace(text.substr(equals + 2, close - equals - 2));
        }
        break;
      }
    }
  }
  return out;
}

bool in_relationships_folder(std::string_view name) { return name.find("/_rels/") != std::string_view::npos; }

// The internal targets of the part's relationships, fragments left out; none
// when they do not read.
std::optional<std::vector<opc::Relationship>> relationships_of(const opc::Package& package, std::string_view part) {
  auto read = opc::read_relationships(package, part);
  if (!read.ok()) return std::nullopt;
  // External relationships come back too, and targets keep their fragments; the callers sort these
  // out. Nullopt means unreadable, while an empty list is a valid answer.
  return std::move(read).value();
}

}  // namespace

std::vector<std::string> package_faults(const opc::Package& package) {
  std::vector<std::string> faults;
  const ContentTypes types = content_types_of(package);
  if (!types.present) faults.push_back("[Content_Types].xml: missing or not XML");
  for (const auto& [name, bytes] : package.parts) {
    if (name == opc::CONTENT_TYPES_PART) continue;
    if (types.present && !types.of(name)) faults.push_back(name + ": no content type");
  }
  // Relationships: each internal target a part, each id the markup names held.
  std::vector<std::string> sources{std::string(opc::PACKAGE_ROOT)};
  for (const auto& [name, bytes] : package.parts) {
    // Relationship parts are not sources themselves; they are reached through the part they belong
    // to.
    if (name != opc::CONTENT_TYPES_PART && !in_relationships_folder(name)) sources.push_back(name);
  }
  for (const std::string& part : sources) {
    const std::string rels = opc::rels_part_name(part);
    std::optional<std::vector<opc::Relationship>> relationships;
    // A part without a relationships part goes on with no ids held, so any id its markup names is
    // still reported.
    if (opc::has_part(package, rels)) {
      relationships = relationships_of(package, part);
      if (!relationships) {
        faults.push_back(rels + ": does not read");
        // Without the ids, every one the markup names would be reported as well; the one fault
        // stands for them.
        continue;
      }
    }
    std::set<std::string> held;
    for (const opc::Relationship& r : relationships.value_or(std::vector<opc::Relationship>{})) {
      // Held before the external ones are skipped, because markup may name an external
      // relationship as well.
      held.insert(r.id);
      if (r.target_mode == opc::TargetMode::External) continue;
      // Cuts the fragment before the look-up; with no '#', find gives npos and the whole target
      // stays.
      const std::string target = r.target.substr(0, r.target.find('#'));
      if (r.target_mode == opc::TargetMode::Unresolved || !opc::has_part(package, target)) {
        faults.push_back(rels + ": " + r.id + " names no part (" + r.target + ")");
      }
    }
    // The root has no markup of its own. The other sources are keys of package.parts, so the find
    // below succeeds.
    if (part == opc::PACKAGE_ROOT || !part.ends_with(".xml")) continue;
    const std::string_view text = package.parts.find(part)->second;
    for (const std::string& id : named_relationship_ids(text, relationship_prefixes(text))) {
      if (!held.contains(id)) faults.push_back(part + ": " + id + " is in no relationship");
    }
  }
  // A slide part that the presentation's slide list leaves out: a
  // presentation program repairs the file.
  auto main = opc::relationship_target_by_type(package, opc::PACKAGE_ROOT, "/officeDocument");
  if (main.ok() && main.value()) {
    std::set<std::string> listed;
    for (const opc::Relationship& r : relationships_of(package, **main).value_or(std::vector<opc::Relationship>{})) {
      // The slash keeps out longer type names such as "/slideLayout". Being listed here means
      // being the target of such a relationship of the main part.
      if (r.target_mode == opc::TargetMode::Internal && r.type.ends_with("/slide")) listed.insert(r.target);
    }
    for (const auto& [name, bytes] : package.parts) {
      if (types.of(name) == kSlideType && !listed.contains(name)) {
        faults.push_back(name + ": a slide outside the slide list");
      }
    }
  }
  return faults;
}

std::vector<std::string> new_package_faults(const opc::Package& source, const opc::Package& saved) {
  std::vector<std::string> faults = package_faults(saved);
  if (faults.empty()) return faults;
  const std::vector<std::string> before = package_faults(source);
  // A target the source already names without holding it stays missing in a
  // copy of what names it (a duplicated frame keeps its origin's link): the
  // save made no new fault there, whichever part now holds the link.
  const auto missing_target = [](const std::string& fault) -> std::string {
    const size_t at = fault.find(" names no part (");
    // Keeps the text from " names no part (" on, dropping the relationships part and the id, so
    // the same missing target compares equal wherever it is named. Empty for other kinds of fault.
    return at == std::string::npos ? std::string() : fault.substr(at);
  };
  std::vector<std::string> missing_before;
  for (const std::string& fault : before) {
    if (std::string target = missing_target(fault); !target.empty()) missing_before.push_back(std::move(target));
  }
  // A fault goes when the source has the very same text, or when it names a target already missing
  // there. Other faults carry their part's name, so one that turns up under another part counts as
  // new.
  std::erase_if(faults, [&](const std::string& fault) {
    if (std::find(before.begin(), before.end(), fault) != before.end()) return true;
    const std::string target = missing_target(fault);
    return !target.empty() && std::find(missing_before.begin(), missing_before.end(), target) != missing_before.end();
  });
  return faults;
}

}  // namespace slides::testing
