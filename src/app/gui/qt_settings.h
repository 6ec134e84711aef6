#pragma once

#include <QSettings>

class QTranslator;

#include "app/settings_store.h"

namespace hydro {

// The user's settings file of the program (QSettings, organisation and
// application "hydroload").
class QtSettingsStore : public SettingsStore {
 public:
  QtSettingsStore();
  std::string Value(const std::string& key) const override;
  void SetValue(const std::string& key, const std::string& value) override;

 private:
  mutable QSettings settings_;
};

// Makes Russian the default locale (dates, times, the toolkit's own texts)
// whatever the system's, and loads Qt's own Russian texts (standard buttons,
// file dialogs: "Да", "Нет", "Открыть", "Отмена") from the toolkit's
// translations folder, owned by the application; null when they are not
// installed.
QTranslator* InstallQtTranslations();

}  // namespace hydro
