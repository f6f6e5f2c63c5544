// The program settings of a run (SaveSetting, GetSetting, GetAllSettings,
// DeleteSetting): an in-memory ordered map and the log of every change. A run
// works on a copy of its environment's store and hands the copy back in its
// outcome; nothing reaches a registry, a file or the host.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace slides::vba {

// Application, section and key, each in the full Unicode upper-case mapping of
// the text a macro passed; ordered by their UTF-8 bytes in that order.
struct SettingKey {
  std::string application;
  std::string section;
  std::string key;
  auto operator<=>(const SettingKey&) const = default;
  bool operator==(const SettingKey&) const = default;
};

struct SettingValue {
  std::string key_name;  // the key as the latest save of the entry wrote it
  std::string setting;
  bool operator==(const SettingValue&) const = default;
};

// One change: the upper-cased triple and the new text, or no text for a deletion.
struct SettingWrite {
  std::string application;
  std::string section;
  std::string key;
  std::optional<std::string> setting;
  bool operator==(const SettingWrite&) const = default;
};

struct SettingsStore {
  // Absent: the run has no settings store.
  std::optional<std::map<SettingKey, SettingValue>> entries;
  std::vector<SettingWrite> writes;
  bool operator==(const SettingsStore&) const = default;
};

// A store that exists and holds nothing.
SettingsStore empty_settings_store();

void save_setting(SettingsStore& store, std::string_view application, std::string_view section,
                  std::string_view key, std::string_view setting);
std::optional<std::string> get_setting(const SettingsStore& store, std::string_view application,
                                       std::string_view section, std::string_view key);
// Removes every entry of the application, of one section, or one key.
void delete_settings(SettingsStore& store, std::string_view application, std::optional<std::string_view> section,
                     std::optional<std::string_view> key);
// The (key name as saved, setting) pairs of one section, in key order.
std::vector<std::pair<std::string, std::string>> get_all_settings(const SettingsStore& store,
                                                                  std::string_view application,
                                                                  std::string_view section);

}  // namespace slides::vba
