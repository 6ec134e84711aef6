#include "app/gui/qt_settings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace hydro {

QtSettingsStore::QtSettingsStore()
    : settings_(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("hydroload"),
                QStringLiteral("hydroload")) {}

std::string QtSettingsStore::Value(const std::string& key) const {
  return settings_.value(QString::fromStdString(key)).toString().toStdString();
}

void QtSettingsStore::SetValue(const std::string& key, const std::string& value) {
  settings_.setValue(QString::fromStdString(key), QString::fromStdString(value));
}

QTranslator* InstallQtTranslations() {
  // The whole interface is Russian, whatever the session's language.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_ru"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return nullptr;
  }
  QCoreApplication::installTranslator(translator);
  return translator;
}

}  // namespace hydro
