#pragma once

#include <map>
#include <string>

namespace hydro {

// What the windows keep between sessions: a few texts under keys. The
// program keeps them in the user's settings file; tests keep them in memory,
// never in the user's file.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // Empty when nothing was kept under the key.
  virtual std::string Value(const std::string& key) const = 0;
  virtual void SetValue(const std::string& key, const std::string& value) = 0;
};

// Settings that live as long as the object.
class MemorySettings : public SettingsStore {
 public:
  std::string Value(const std::string& key) const override {
    const auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
  }
  void SetValue(const std::string& key, const std::string& value) override { values[key] = value; }

  std::map<std::string, std::string> values;
};

}  // namespace hydro
