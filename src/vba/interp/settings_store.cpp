/*
 * Keeps program settings in an ordered map whose lookups ignore case, and logs the changes.
 * Saving, reading, deleting and listing upper-case the names they are given first, so "App" and
 * "APP" reach one entry, while the key's latest spelling stays beside its text for listing. Saves
 * and deletions append to `writes` in the order they are applied; reads log nothing. While
 * `entries` is absent, changes are dropped and reads come back empty.
 */
#include "vba/interp/settings_store.h"

#include "vba/runtime/strings_case.h"

namespace slides::vba {

namespace {

SettingKey upper_key(std::string_view application, std::string_view section, std::string_view key) {
  return SettingKey{full_upper_text(application), full_upper_text(section), full_upper_text(key)};
}

}  // namespace

SettingsStore empty_settings_store() {
  SettingsStore store;
  // A default store has no map; this empty one is what lets later saves take effect.
  store.entries.emplace();
  return store;
}

void save_setting(SettingsStore& store, std::string_view application, std::string_view section,
                  std::string_view key, std::string_view setting) {
  if (!store.entries) return;
  SettingKey upper = upper_key(application, section, key);
  // The log copies the names before the next statement moves `upper` into the map; the other order
  // would log moved-from strings.
  store.writes.push_back(SettingWrite{upper.application, upper.section, upper.key, std::string(setting)});
  (*store.entries)[std::move(upper)] = SettingValue{std::string(key), std::string(setting)};
}

std::optional<std::string> get_setting(const SettingsStore& store, std::string_view application,
                                       std::string_view section, std::string_view key) {
  if (!store.entries || store.entries->empty()) return std::nullopt;
  auto it = store.entries->find(upper_key(application, section, key));
  if (it == store.entries->end()) return std::nullopt;
  return it->second.setting;
}

// An absent section or key matches any, so a key given without a section goes from every section
// of the application.
void delete_settings(SettingsStore& store, std::string_view application, std::optional<std::string_view> section,
                     std::optional<std::string_view> key) {
  if (!store.entries) return;
  const std::string upper_application = full_upper_text(application);
  const std::optional<std::string> upper_section =
      section ? std::optional<std::string>(full_upper_text(*section)) : std::nullopt;
  const std::optional<std::string> upper_item = key ? std::optional<std::string>(full_upper_text(*key)) : std::nullopt;
  // Matches are gathered first, since erasing inside the loop would invalidate its iterator.
  std::vector<SettingKey> selected;
  for (const auto& [entry_key, value] : *store.entries) {
    if (entry_key.application != upper_application) continue;
    if (upper_section && entry_key.section != *upper_section) continue;
    if (upper_item && entry_key.key != *upper_item) continue;
    selected.push_back(entry_key);
  }
  for (SettingKey& entry_key : selected) {
    store.entries->erase(entry_key);
    // The names are moved out only after the erase has looked them up. A deletion that matches
    // nothing logs nothing.
    store.writes.push_back(
        SettingWrite{std::move(entry_key.application), std::move(entry_key.section), std::move(entry_key.key), {}});
  }
}

std::vector<std::pair<std::string, std::string>> get_all_settings(const SettingsStore& store,
                                                                  std::string_view application,
                                                                  std::string_view section) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (!store.entries) return pairs;
  const std::string upper_application = full_upper_text(application);
  const std::string upper_section = full_upper_text(section);
  for (const auto& [entry_key, value] : *store.entries) {
    if (entry_key.application == upper_application && entry_key.section == upper_section) {
      pairs.emplace_back(value.key_name, value.setting);
    }
  }
  return pairs;
}

}  // namespace slides::vba
