#pragma once

#include <QObject>
#include <functional>

#include "app/key_filter.h"

namespace hydro {

// Applies a character filter to what is typed into a widget: a character can
// pass, be replaced, or be dropped (with a beep when the filter says so). Keys
// that type no character (arrows, Enter, Tab) and shortcuts held with Ctrl or
// Alt pass untouched, so that copying and pasting keep working.
class KeyFilterObject : public QObject {
  Q_OBJECT
 public:
  // What to type instead of the key, if anything.
  using Filter = std::function<SpinKeyResult(char32_t)>;
  KeyFilterObject(Filter filter, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Filter filter_;
};

// A key typed into a table cell or eRM: the numeric key filter alone.
SpinKeyResult NumericKeyPress(char32_t key);

}  // namespace hydro
