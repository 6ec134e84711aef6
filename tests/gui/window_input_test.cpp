// On screen: a count typed over another keeps what the tables show, powers
// are captioned in kW, and the recovery copy is offered back in a real
// question box that restores the window.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "app/gui/qt_dialogs.h"
#include "app/settings_store.h"
#include "app/station_recovery.h"
#include "main_window_fixture.h"

namespace hydro::testing {
namespace {

using WindowInput = MainWindowOnScreen;

TEST_F(WindowInput, ACountTypedOverAnotherKeepsWhatTheTablesShow) {
  TypeSmallStation();
  TypeInto("seNA", QStringLiteral("32"));  // passes through 3
  FocusElsewhere();
  EXPECT_EQ(Shown("SG_1", 1, 1), "5");
  EXPECT_EQ(Shown("SG_1", 2, 2), "12");
  EXPECT_EQ(Shown("SG_1", 3, 2), "16");
  EXPECT_EQ(Shown("SG_1", 2, 3), "");
  EXPECT_EQ(Heading("SG_O", Qt::Vertical, 31), "32");
  EXPECT_EQ(Heading("SG_2", Qt::Horizontal, 0), "P32э");  // one heading row before a pass
  EXPECT_EQ(Shown("SG_2", 0, 1), "кВт");
  Snapshot("count_32_keeps_values");
}

TEST_F(WindowInput, TheRecoveryCopyComesBackThroughARussianQuestion) {
  TypeSmallStation();
  QTemporaryDir folder;
  StationRecovery(form, folder.path().toStdString()).Keep();

  // The next start, in a window of its own with the real message boxes.
  MemorySettings settings;
  QtDialogs boxes(QStringLiteral("test"), {}, settings);
  TForm1 next{boxes, clock, pictures, progress};
  Form1View nextWindow{next, pictures};
  boxes.SetParentWindow(&nextWindow);
  nextWindow.Dispatch([&next] { next.Start(); });
  nextWindow.show();
  QString asked;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    asked = box->text();
    const QString shots = qEnvironmentVariable("HYDRO_SCREENSHOTS");
    if (!shots.isEmpty()) box->grab().save(QDir(shots).filePath(QStringLiteral("restore.png")));
    box->button(QMessageBox::Yes)->click();
  });
  StationRecovery recovery(next, folder.path().toStdString());
  nextWindow.Dispatch([&] { recovery.OfferAtStart(); });
  EXPECT_EQ(asked.toStdString(), "Восстановить несохранённые данные станции от 01.02.2024 10:20?");
  for (int u = 0; u <= 2; ++u)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(next.SG_1.Cell(j, u), form.SG_1.Cell(j, u));
  EXPECT_TRUE(next.inputsChanged);
}

}  // namespace
}  // namespace hydro::testing
