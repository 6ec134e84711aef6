#include "app/gui/spin_edit_widget.h"

#include <QLineEdit>

#include "app/gui/key_filter_object.h"

namespace hydro {

SpinEditWidget::SpinEditWidget(Events events, KeyFilterObject::Filter keyFilter, QWidget* parent)
    : QAbstractSpinBox(parent), events_(std::move(events)) {
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  setKeyboardTracking(true);
  // The keys come to the spin box, which hands them to its line edit directly.
  if (keyFilter) installEventFilter(new KeyFilterObject(keyFilter, this));
  connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!showing_ && events_.textChanged) events_.textChanged(text);
  });
}

void SpinEditWidget::ShowText(const std::string& text) {
  const QString shown = QString::fromStdString(text);
  if (lineEdit()->text() == shown) return;
  showing_ = true;
  const int cursor = lineEdit()->cursorPosition();
  lineEdit()->setText(shown);
  lineEdit()->setCursorPosition(std::min(cursor, static_cast<int>(shown.size())));
  showing_ = false;
}

void SpinEditWidget::stepBy(int steps) {
  if (events_.stepped) events_.stepped(steps);
  selectAll();
}

// Any text may stand while the user types; the model decides what it means.
QValidator::State SpinEditWidget::validate(QString&, int&) const {
  return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled SpinEditWidget::stepEnabled() const {
  return StepUpEnabled | StepDownEnabled;
}

void SpinEditWidget::focusOutEvent(QFocusEvent* event) {
  QAbstractSpinBox::focusOutEvent(event);
  if (events_.left) events_.left();
}

}  // namespace hydro
