/*
 * Builds the window for one chart: a fixed-size frame whose chart fills the whole client area,
 * with a save button and a stale mark lying over its top edge. The constructor registers
 * ShowOrRaise as the model's show listener, and the destructor clears it. A click on the button
 * runs SpeedButton1Click through RunHandler, passing the freshness check and the picture writer
 * that holds the chart. Closing only tells the model and accepts the event, so the widget stays
 * alive for the next show.
 */
#include "app/gui/chart_window_widget.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "app/chart_picture_commands.h"
#include "app/gui/window_parts.h"
#include "app/run_handler.h"

namespace hydro {
namespace {

constexpr int kClientWidth = 987;
constexpr int kClientHeight = 654;
constexpr int kWindowFontPixels = 19;

// A small diskette: the picture of the save button.
QIcon SaveIcon() {
  // 24 x 24 is the icon size set on the button, so the picture is shown without scaling.
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(0, 0, 96));
  p.setBrush(QColor(40, 60, 160));
  p.drawRect(2, 2, 19, 19);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRect(6, 3, 11, 7);  // label
  p.setBrush(QColor(192, 192, 192));
  p.drawRect(7, 14, 9, 7);  // shutter
  p.setBrush(QColor(40, 60, 160));
  p.drawRect(13, 15, 2, 5);
  p.end();
  return QIcon(pixmap);  // the unavailable image is derived by the style
}

}  // namespace

ChartWindowWidget::ChartWindowWidget(TChartWindow& model, Dialogs& dialogs, Freshness freshness,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      model_(model),
      dialogs_(dialogs),
      freshness_(std::move(freshness)) {
  setWindowTitle(QString::fromStdString(model_.Caption()));
  setFixedSize(kClientWidth, kClientHeight);
  const ChartLook look{model_.LegendFontPixels(), false, CourierNew(kWindowFontPixels)};
  setFont(look.font);

  // The chart is created before the button and the mark, so those later siblings are painted above
  // it.
  chart_ = new ChartWidget(model_.Chart1, look, this);
  chart_->setGeometry(0, 0, kClientWidth, kClientHeight);
  // The writer holds the chart so that SpeedButton1Click can save its picture.
  pictures_.Add(*chart_);

  speedButton1_ = new QToolButton(this);
  speedButton1_->setObjectName(QStringLiteral("SpeedButton1"));
  speedButton1_->setGeometry(8, 8, 33, 33);
  speedButton1_->setIcon(SaveIcon());
  speedButton1_->setIconSize(QSize(24, 24));
  speedButton1_->setAutoRaise(true);
  connect(speedButton1_, &QToolButton::clicked, this, [this] {
    RunHandler(dialogs_,
               [this] { SpeedButton1Click(model_, freshness_.require, dialogs_, pictures_); });
  });
  staleMark_ = NewStaleMark(this, "StaleMark");
  // The mark starts right of the button, which spans 8 to 41. It leaves 8 pixels at the right: 48
  // + 931 = 979 = 987 - 8.
  staleMark_->setGeometry(48, 8, kClientWidth - 56, 26);
  RefreshMark();

  model_.SetShowListener([this] { ShowOrRaise(); });
}

ChartWindowWidget::~ChartWindowWidget() {
  // Without this, the model would keep a listener that captures a destroyed widget.
  model_.SetShowListener(nullptr);
}

void ChartWindowWidget::RefreshMark() {
  // A missing mark function counts as an empty mark, meaning none.
  ShowStaleMark(*staleMark_, freshness_.mark ? freshness_.mark() : std::string());
}

void ChartWindowWidget::ShowOrRaise() {
  // The mark is refreshed on every show because the state may have changed while the window was
  // hidden.
  RefreshMark();
  if (!placed_) {
    // Centred the first time; later where the user left it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
    placed_ = true;
  }
  show();
  // Raising and activating bring a window that is already visible to the front.
  raise();
  activateWindow();
}

void ChartWindowWidget::closeEvent(QCloseEvent* event) {
  model_.FormClose();
  event->accept();  // the window hides; it lives on
}

}  // namespace hydro
