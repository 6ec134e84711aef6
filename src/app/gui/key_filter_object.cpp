/*
 * Runs each typed character through a filter callable and acts on its answer: the key press goes
 * on unchanged, is swallowed, or is replaced by a press carrying the filter's character, sent to
 * the same widget.
 */
#include "app/gui/key_filter_object.h"

#include <QApplication>
#include <QKeyEvent>

namespace hydro {

KeyFilterObject::KeyFilterObject(Filter filter, QObject* parent)
    : QObject(parent), filter_(std::move(filter)) {}

bool KeyFilterObject::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = key->text();
  if (text.isEmpty()) return false;
  // toUcs4 joins a surrogate pair into one code, so a character outside the basic plane still
  // counts as one; longer texts, such as composed input, pass unfiltered.
  const QList<uint> codes = text.toUcs4();
  if (codes.size() != 1) return false;
  const char32_t typed = codes.front();
  // Keys that only move or finish (Enter, Tab, Escape) are no characters here.
  if (typed == U'\r' || typed == U'\n' || typed == U'\t' || typed == 0x1B) return false;
  const SpinKeyResult result = filter_(typed);
  if (result.beep) QApplication::beep();
  // Only an unchanged character lets the original event continue; an empty result swallows it,
  // anything else is swapped below.
  if (result.key == typed) return false;
  if (!result.key) return true;
  const char32_t replaced[1] = {*result.key};
  QKeyEvent substitute(QEvent::KeyPress, key->key(), key->modifiers(),
                       QString::fromUcs4(replaced, 1), key->isAutoRepeat(), key->count());
  QCoreApplication::sendEvent(watched, &substitute);
  return true;
}

SpinKeyResult NumericKeyPress(char32_t key) {
  return {NumericKeyFilter(key), false};
}

}  // namespace hydro
