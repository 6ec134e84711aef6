// The window is Russian whatever the system's language: the status bar's date
// and the toolkit's own texts (the kinds of files in the file dialogs).
#include <gtest/gtest.h>

#include <QAbstractFileIconProvider>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>

#include "app/gui/qt_settings.h"
#include "app/gui/system_clock.h"

namespace hydro {
namespace {

TEST(RussianWindow, DatesAndTheToolkitsTextsAreRussianUnderAnEnglishSystem) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));  // LANG=en_US.UTF-8
  SystemClock clock;
  ASSERT_NE(clock.ShortDate().find('/'), std::string::npos) << clock.ShortDate();

  QTranslator* translations = InstallQtTranslations();
  ASSERT_NE(translations, nullptr) << "qtbase_ru.qm (qt6-translations-l10n)";
  const QString date = QString::fromStdString(clock.ShortDate());
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}$")).match(date).hasMatch())
      << date.toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                  .match(QString::fromStdString(clock.LongTime()))
                  .hasMatch())
      << clock.LongTime();
  QTemporaryDir folder;
  EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(folder.path())), QStringLiteral("Папка"));
  QCoreApplication::removeTranslator(translations);
  QLocale::setDefault(QLocale::system());
}

}  // namespace
}  // namespace hydro
