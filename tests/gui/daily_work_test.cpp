// The window for daily work: Qt's own texts in Russian, file dialogs that
// start where the user was, results that say when they are out of date,
// progress for "График" on a large station, every stage table reachable, and
// the power row of a large characteristics table always in view.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <functional>

#include "app/gui/form1_view.h"
#include "app/gui/grid_view.h"
#include "app/gui/qt_dialogs.h"
#include "app/gui/qt_progress.h"
#include "app/gui/qt_settings.h"
#include "app/pass_progress.h"
#include "app/results_freshness.h"
#include "charts/gui/chart_bitmap.h"
#include "support/fake_clock.h"
#include "support/scripted_dialogs.h"
#include "support/station.h"
#include "support/window_station.h"

namespace hydro::testing {
namespace {

// A picture of the screen (of the widget on the offscreen platform) into the
// folder HYDRO_SCREENSHOTS names; nothing without it.
void ScreenShot(QWidget* widget, const char* name) {
  const QString folder = qEnvironmentVariable("HYDRO_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QCoreApplication::processEvents();
  QPixmap picture;
  if (QGuiApplication::platformName() == QStringLiteral("xcb"))
    picture = QGuiApplication::primaryScreen()->grabWindow(0);
  else
    picture = widget->grab();
  EXPECT_TRUE(picture.save(QDir(folder).filePath(QString::fromLatin1(name) + ".png"))) << name;
}

// Runs `inside` once a modal dialog is open, with that dialog; unless told
// that it stays open until its command ends, the dialog must be closed by then.
void WhenModalOpens(std::function<void(QWidget*)> inside, bool closes = true) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, inside, closes] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      QTest::qWait(50);
      QPointer<QWidget> open(modal);
      inside(modal);
      // A failed check must not leave the test waiting on the dialog.
      if (closes && open && open->isVisible()) {
        ADD_FAILURE() << "the dialog stayed open: " << open->metaObject()->className();
        if (auto* dialog = qobject_cast<QDialog*>(open.data())) dialog->reject();
      }
    }
  });
  timer->start();
}

QString Plain(QString text) {
  return text.remove(QLatin1Char('&'));
}

// Qt's Russian texts while the test runs.
struct RussianQt : ::testing::Test {
  RussianQt() : translator(InstallQtTranslations()) {}
  ~RussianQt() override {
    if (translator != nullptr) QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  QTranslator* translator;
  MemorySettings settings;
  QtDialogs dialogs{QStringLiteral("Распределение нагрузки ГЭС"), {}, settings};
};

TEST_F(RussianQt, TheQuestionBoxHasRussianButtonsAndKeepsItsTitle) {
  ASSERT_NE(translator, nullptr) << "Qt's translations (qt6-translations-l10n) are missing";
  QStringList buttons;
  QString title;
  WhenModalOpens([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    for (QAbstractButton* b : box->buttons()) buttons << Plain(b->text());
    ScreenShot(box, "russian_question_box");
    box->button(QMessageBox::No)->click();
  });
  EXPECT_FALSE(dialogs.Confirm("Вы действительно хотите сохранить результаты в таблице EXCEL?"));
  EXPECT_EQ(title, QStringLiteral("Confirm"));
  buttons.sort();
  EXPECT_EQ(buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
}

TEST_F(RussianQt, TheOpenDialogSaysOpenAndCancelInRussian) {
  ASSERT_NE(translator, nullptr);
  QStringList buttons;
  WhenModalOpens([&](QWidget* modal) {
    auto* box = modal->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons()) buttons << Plain(b->text());
    ScreenShot(modal, "russian_open_dialog");
    qobject_cast<QDialog*>(modal)->reject();
  });
  EXPECT_EQ(dialogs.ChooseFile(FileDialog::ODlg), std::nullopt);
  EXPECT_TRUE(buttons.contains(QStringLiteral("Открыть"))) << buttons.join(",").toStdString();
  EXPECT_TRUE(buttons.contains(QStringLiteral("Отмена"))) << buttons.join(",").toStdString();
}

TEST(FileDialogFolders, StartWhereTheUserWasLastAndAreKeptForTheNextSession) {
  QTemporaryDir last, chosen;
  MemorySettings settings;  // never the user's own settings file
  settings.SetValue(FolderKey(FileDialog::SDlg), last.path().toStdString());
  QtDialogs dialogs(QStringLiteral("t"), {}, settings);
  QString startedIn;
  WhenModalOpens([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    startedIn = dialog->directory().absolutePath();
    // The user types a name in another folder and presses Enter.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QDir(chosen.path()).filePath(QStringLiteral("results.xlsx")));
    QTest::keyClick(name, Qt::Key_Return);
  });
  const std::optional<FileChoice> choice = dialogs.ChooseFile(FileDialog::SDlg);
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(startedIn, QDir(last.path()).absolutePath());
  EXPECT_EQ(settings.Value(FolderKey(FileDialog::SDlg)),
            QDir(chosen.path()).absolutePath().toStdString());
  // The load starts there too; the pictures keep a folder of their own.
  EXPECT_EQ(FolderKey(FileDialog::ODlg), FolderKey(FileDialog::SDlg));
  EXPECT_NE(FolderKey(FileDialog::SPDlg), FolderKey(FileDialog::SDlg));
}

// The main window over a model whose progress window shows at once.
struct WindowWithProgress : ::testing::Test {
  WindowWithProgress() {
    progress.SetParentWindow(&window);
    window.Dispatch([this] { form.Start(); });
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  ~WindowWithProgress() override { window.hide(); }
  // `units` units of 0 … 10 with one level a unit, computed.
  void Compute(int units) {
    window.Dispatch([&] { EnterStation(form, SmoothStation(units, 10, 10, 10)); });
    window.Dispatch([&] { form.Click(Button::Button1); });
    ASSERT_TRUE(dialogs.errorReports.empty());
  }

  ScriptedDialogs dialogs;
  FakeClock clock;
  ChartPictureWriter pictures;
  QtProgress progress{[this](bool running) { window.SetLongCommandRunning(running); },
                      ProgressTiming{std::chrono::milliseconds(0), std::chrono::milliseconds(1)}};
  TForm1 form{dialogs, clock, pictures, progress};
  Form1View window{form, pictures};
};

TEST_F(WindowWithProgress, ChangedInputsAreShownAndTheChartsRefused) {
  Compute(4);
  window.Dispatch([&] { form.EditCell(InputTable::SG_O, 2, 1, "100000"); });
  EXPECT_EQ(window.findChild<QGroupBox*>(QStringLiteral("GroupBox4"))->title(),
            QStringLiteral("Результаты: устарели"));
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("StatusPanel2"))->text().toStdString(),
            kInputsChangedNote);
  window.Dispatch([&] { form.Click(Button::Button4); });
  ASSERT_EQ(dialogs.errorReports.size(), 1u);
  EXPECT_EQ(dialogs.errorReports[0], std::string(kInputsChangedText) + ".");
  EXPECT_EQ(form.ActivePage, TabSheet1);

  // What the user sees: the application's error report over the window.
  MemorySettings settings;
  QtDialogs real(QStringLiteral("Распределение нагрузки ГЭС"), {}, settings);
  real.SetParentWindow(&window);
  WhenModalOpens([&](QWidget* modal) {
    ScreenShot(modal->window() == modal ? &window : modal, "stale_results_refused");
    qobject_cast<QDialog*>(modal)->accept();
  });
  real.ErrorReport(dialogs.errorReports[0], "");
}

TEST_F(WindowWithProgress, ChartsOfAHundredUnitsShowProgressWithCancel) {
  Compute(100);
  QString title;
  WhenModalOpens(
      [&](QWidget* modal) {
        title = modal->windowTitle();
        ScreenShot(modal, "charts_of_100_units_progress");
        auto* cancel = modal->findChild<QPushButton*>(QStringLiteral("progressCancel"));
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("Отмена"));
        cancel->click();
      },
      /*closes=*/false);
  window.Dispatch([&] { form.Click(Button::Button4); });
  EXPECT_EQ(title, QString::fromUtf8(kChartsTitle));
  ASSERT_EQ(dialogs.errorReports.size(), 1u);
  EXPECT_EQ(dialogs.errorReports[0], "Построение графиков прервано пользователем.");
  EXPECT_LT(static_cast<int>(form.Chart1.SeriesCount()), 100);
  EXPECT_EQ(form.ActivePage, TabSheet1);

  // Not stopped, all hundred are drawn.
  window.Dispatch([&] { form.Click(Button::Button4); });
  EXPECT_EQ(dialogs.errorReports.size(), 1u);
  EXPECT_EQ(form.Chart1.SeriesCount(), 100);
  EXPECT_EQ(form.ActivePage, TabSheet4);
}

TEST_F(WindowWithProgress, EveryStageTableOfAHundredUnitsCanBeReached) {
  Compute(100);
  window.Dispatch([&] { form.ShowPage(TabSheet3); });
  auto* box = window.findChild<QScrollArea*>(QStringLiteral("ScrollBox"));
  ASSERT_NE(box, nullptr);
  QWidget* last = box->widget()->findChild<GridView*>(QStringLiteral("STG99"));
  ASSERT_NE(last, nullptr);
  const auto wholeInView = [&](QWidget* table) {
    const QRect inBox(table->mapTo(box->viewport(), QPoint(0, 0)), table->size());
    return box->viewport()->rect().contains(inBox);
  };
  // To the end of the scroll: the last table whole.
  box->horizontalScrollBar()->setValue(box->horizontalScrollBar()->maximum());
  box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
  QCoreApplication::processEvents();
  EXPECT_TRUE(wholeInView(last));

  // Straight to a stage.
  auto* choice = window.findChild<QSpinBox*>(QStringLiteral("StageChoice"));
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->maximum(), 100);
  for (int n : {2, 57, 100}) {
    choice->setValue(n);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("StageGo")), Qt::LeftButton);
    QCoreApplication::processEvents();
    auto* table = box->widget()->findChild<GridView*>(QStringLiteral("STG%1").arg(n - 1));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(wholeInView(table)) << n;
  }
  ScreenShot(&window, "last_stage_table_of_99");
}

}  // namespace
}  // namespace hydro::testing
