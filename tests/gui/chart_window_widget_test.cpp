/*
 * Tests the chart window built around a TFORM2. Opening the window shows it at a fixed size with
 * one series, and closing it hides it and empties the chart. Its picture button saves to whatever
 * file the dialogs answer, or reports the error. The fixture builds a two-row table, scripted
 * dialogs whose file answer each test sets, and a freshness check that reads the `results` field.
 * A test changes that field and then calls RefreshMark.
 */
#include "app/gui/chart_window_widget.h"

#include <gtest/gtest.h>

#include <QChart>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "app/results_freshness.h"
#include "tables/number_text.h"
#include "tables/owner.h"

namespace hydro {
namespace {

// Refuses every question, cancels every three-way question, records each error text and returns
// whatever file choice the test stored in `answer`.
class AnsweringDialogs : public Dialogs {
 public:
  std::optional<FileChoice> answer;
  std::vector<std::string> reports;

  bool Confirm(const std::string&) override { return false; }
  Answer AskYesNoCancel(const std::string&) override { return Answer::Cancel; }
  void Information(const std::string&, const std::string&) override {}
  void ErrorReport(const std::string& text, const std::string&) override {
    reports.push_back(text);
  }
  std::optional<FileChoice> ChooseFile(FileDialog) override { return answer; }
  void SetBusyCursor(bool) override {}
};

struct ChartWindowOnScreen : ::testing::Test {
  Owner owner;
  TextTable& SG_1 = owner.CreateTable();
  AnsweringDialogs dialogs;
  TFORM2 form2;
  ResultsState results = ResultsState::Current;  // what TForm1 would say
  // Both lambdas read `results` when called, not when the window is built, so a later change to
  // the field reaches the window's refusal and its note.
  ChartWindowWidget window{
      form2,
      dialogs,
      {[this] { RefuseUnlessCurrent(results); }, [this] { return ResultsNote(results); }}};
  QTemporaryDir dir;

  void SetUp() override {
    SG_1.SetColCount(4);
    SG_1.SetRowCount(2);
    for (int c = 1; c < 4; ++c) {
      // Row 0 gets 10, 20, 30 and row 1 gets 1, 4, 9 in columns 1 to 3; column 0 stays empty.
      SG_1.SetCell(c, 0, NumberText(c * 10));
      SG_1.SetCell(c, 1, NumberText(c * c));
    }
  }
};

TEST_F(ChartWindowOnScreen, OpeningShowsClosingEmptiesAndHides) {
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("График расходных характеристик"));
  form2.Open(1, 10, SG_1, owner);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.size(), QSize(987, 654));
  EXPECT_EQ(form2.Chart1.SeriesCount(), 1);
  // The window's typeface is the one its chart draws its texts in.
  EXPECT_EQ(window.font().family(), QStringLiteral("Courier New"));
  EXPECT_EQ(window.font().pixelSize(), 19);
  EXPECT_TRUE(window.font().bold());
  EXPECT_EQ(window.chartWidget().chart()->titleFont().family(), QStringLiteral("Courier New"));
  EXPECT_EQ(window.chartWidget().chart()->titleFont().pixelSize(), 19);
  EXPECT_TRUE(window.close());
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(form2.Visible());
  EXPECT_EQ(form2.Chart1.SeriesCount(), 0);
}

TEST_F(ChartWindowOnScreen, ThePictureButtonSavesTheWindowChartOrReportsTheError) {
  form2.Open(1, 10, SG_1, owner);
  const QString base = dir.filePath(QStringLiteral("flow"));
  // The name has no suffix; the saved file appears as the base name plus ".jpeg", so the choice's
  // second field decides the format.
  dialogs.answer = FileChoice{base.toStdString(), 3};
  window.SpeedButton1().click();
  QImage picture;
  ASSERT_TRUE(picture.load(base + ".jpeg", "JPEG"));  // the format its name says
  EXPECT_EQ(picture.size(), QSize(987, 654));

  // The folder "missing" is never created, so the save fails and exactly one report beginning
  // "Cannot create file" is expected.
  dialogs.answer = FileChoice{dir.filePath(QStringLiteral("missing/flow")).toStdString(), 4};
  window.SpeedButton1().click();
  ASSERT_EQ(dialogs.reports.size(), 1u);
  EXPECT_EQ(dialogs.reports[0].rfind("Cannot create file \"", 0), 0u) << dialogs.reports[0];
}

TEST_F(ChartWindowOnScreen, ThePictureButtonRefusesAChartOfOutdatedResults) {
  form2.Open(1, 10, SG_1, owner);
  const QString name = dir.filePath(QStringLiteral("flow.png"));
  dialogs.answer = FileChoice{name.toStdString(), 1};
  EXPECT_TRUE(window.StaleMark().isHidden());
  results = ResultsState::Changed;  // an input changed after the pass
  window.RefreshMark();
  EXPECT_TRUE(window.StaleMark().isVisible());
  EXPECT_EQ(window.StaleMark().text().toStdString(), kInputsChangedNote);
  window.SpeedButton1().click();
  ASSERT_EQ(dialogs.reports.size(), 1u);
  EXPECT_EQ(dialogs.reports[0].rfind(kInputsChangedText, 0), 0u) << dialogs.reports[0];
  // A refused save writes no file and leaves the window open.
  EXPECT_FALSE(QFile::exists(name));
  EXPECT_TRUE(window.isVisible());  // the chart stays on screen

  results = ResultsState::Current;  // computed again
  window.RefreshMark();
  EXPECT_TRUE(window.StaleMark().isHidden());
  window.SpeedButton1().click();
  // With current results the same click saves the file and adds no report.
  EXPECT_EQ(dialogs.reports.size(), 1u);
  EXPECT_TRUE(QFile::exists(name));
}

}  // namespace
}  // namespace hydro
