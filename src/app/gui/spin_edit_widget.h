#pragma once

#include <QAbstractSpinBox>
#include <functional>
#include <string>

#include "app/gui/key_filter_object.h"

namespace hydro {

// A spin edit that leaves its rules to the model: every change of the text
// is handed on as typed (no range check while typing), the arrows ask the
// model for the next text, and leaving the control is reported so the model
// can bring the value into range.
class SpinEditWidget : public QAbstractSpinBox {
  Q_OBJECT
 public:
  struct Events {
    std::function<void(const QString& text)> textChanged;
    std::function<void(int steps)> stepped;
    std::function<void()> left;
  };
  SpinEditWidget(Events events, KeyFilterObject::Filter keyFilter, QWidget* parent);

  // Shows the model's text without reporting it as a change.
  void ShowText(const std::string& text);

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;

 protected:
  StepEnabled stepEnabled() const override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  Events events_;
  bool showing_ = false;
};

}  // namespace hydro
