#include "app/gui/system_clock.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace hydro {

std::string SystemClock::ShortDate() {
  return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

// The locale's long time format, with seconds, without the time zone that
// some locales add to it.
std::string SystemClock::LongTime() {
  QString format = QLocale().timeFormat(QLocale::LongFormat);
  format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
  return QTime::currentTime().toString(format.trimmed()).toStdString();
}

}  // namespace hydro
