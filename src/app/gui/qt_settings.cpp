#include "app/gui/qt_settings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace hydro {
namespace {

// Texts of the toolkit that its Russian translations lack (the kind of a
// folder in the file dialogs, named by the file-icon provider since Qt 6).
class MissingRussianTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
    if (qstrcmp(sourceText, "Folder") == 0) return QStringLiteral("Папка");
    if (qstrcmp(sourceText, "Drive") == 0) return QStringLiteral("Диск");
    return {};
  }
};

}  // namespace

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
  // The whole interface is Russian, whatever the session's language: the
  // formats of dates and times too, and the texts the toolkit takes from the
  // default locale (the kinds of files in the file dialogs).
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  QCoreApplication::installTranslator(new MissingRussianTexts(QCoreApplication::instance()));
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
