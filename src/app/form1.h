#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/actual_page.h"
#include "app/availability.h"
#include "app/chart_picture_commands.h"
#include "app/clock.h"
#include "app/day_schedule_page.h"
#include "app/dialogs.h"
#include "app/operating_chart_page.h"
#include "app/progress.h"
#include "app/results_freshness.h"
#include "app/spin_edit.h"
#include "charts/characteristic_family.h"
#include "charts/chart.h"
#include "charts/chart_image_export.h"
#include "charts/chart_window.h"
#include "charts/series_color_draw.h"
#include "compute/chart/heads_chart.h"
#include "compute/net_head/net_head_inputs.h"
#include "compute/pass/backward_pass.h"
#include "compute/pass/forward_arrays.h"
#include "compute/pass/forward_pass.h"
#include "compute/station/head_family.h"
#include "compute/station/station.h"
#include "tables/owner.h"
#include "tables/text_table.h"

namespace hydro {

enum class Spin { seNA, seKRV, seSHVC };
enum class InputTable { SG_1, SG_O, SG_Nap, SG_Z };

// Pages of PageControl1, by index.
// TabSheet5 "Зоны и ремонт": the forbidden zones and the units in repair.
// TabSheet6 "Режимная карта": the operating chart of the last forward pass.
// TabSheet7 "Суточный график": the day's schedule.
enum Page {
  TabSheet1 = 0,
  TabSheet2 = 1,
  TabSheet3 = 2,
  TabSheet4 = 3,
  TabSheet5 = 4,
  TabSheet6 = 5,
  TabSheet7 = 6
};

// The main window without widgets: its controls' values, its tables, which
// commands are available, and the handlers bound to its controls. The window
// on screen shows this state and forwards the user's events to it; tests and
// the scenario runner drive it directly. A handler throws at its first error;
// the caller reports it (RunHandler).
class TForm1 {
 public:
  TForm1(Dialogs& dialogs, Clock& clock, ChartPictures& pictures,
         Progress& progress = NoProgressWindow());
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // The window is shown with its first page active: TabSheet1Show runs.
  void Start();

  // --- events as the user makes them ---------------------------------------
  // The text of a spin edit becomes `text`; its change handler runs when the
  // text changed. False when the control refused the text (too many digits).
  bool SetSpinText(Spin spin, std::string_view text);
  // The focus leaves a spin edit: a value out of range becomes the nearer bound.
  void LeaveSpin(Spin spin);
  // The focus leaves an input table.
  void LeaveTable(InputTable table);
  // The user edits one cell of an input table (no handler runs).
  void EditCell(InputTable table, int col, int row, std::string_view text);
  void SetPowerText(std::string_view text);  // eRM
  void ChooseLimitsMode(int itemIndex);      // rbKO
  void SetCheckBox(bool checked);
  // The repair mark of unit u (1 ... N) is set or taken off.
  void SetRepairMark(int u, bool inRepair);
  // A blank row is appended to SG_Z; row `row` (1 ... RowCount - 1) is taken
  // out, the rows below it moving up (the only row left is blanked instead).
  void AddZoneRow();
  void DeleteZoneRow(int row);
  void ShowPage(int page);
  // Runs the button's handler; false (nothing done) when it is unavailable.
  bool Click(Button button);

  // --- controls --------------------------------------------------------------
  Owner owner;  // every table, design-time ones and stage tables alike
  TextTable& SG_1;
  TextTable& SG_O;
  TextTable& SG_Nap;
  TextTable& SG_2;
  TextTable& SG_3;
  TextTable& STG_P;
  TextTable& STG_Q;
  // Forbidden zones, a row a zone: unit, from, to (kW); row 0 the headings,
  // at least one row below them (a blank row is no zone).
  TextTable& SG_Z;

  SpinEdit seNA{0, 100, 0};
  SpinEdit seKRV{0, 10000, 0};
  SpinEdit seSHVC{1, 10000, 1};
  int rbKO = -1;  // ItemIndex: 0 "одинаковые", 1 "разные", -1 none
  std::string eRM;
  // "в ремонте": entry u - 1 for unit u, as many as seNA says.
  std::vector<bool> RepairMarks;
  bool CheckBox = false;
  std::string CheckBoxCaption = "Загрузить из файла";
  std::string StaticText1 =
      " Расход воды Q(м3/с) в зависимости от мощности агрегатов (ГЭС) P(МВт\\кВт)";
  int ActivePage = TabSheet1;
  std::array<std::string, 4> StatusBar;  // panel texts
  Availability buttons;

  SpinEdit& SpinOf(Spin spin);
  TextTable& TableOf(InputTable table);
  // The zones of SG_Z and the repair marks for the present seNA, as the
  // passes take them; a bad zone throws EZoneError naming its row.
  std::vector<UnitRestriction> Restrictions() const;
  // What the passes read from the controls, the restrictions among it (a
  // bad zone throws as above). The backward pass's power text is eRM.
  ForwardPassSettings ForwardSettings() const;
  BackwardPassSettings BackwardSettings() const;

  // --- handlers ---------------------------------------------------------------
  void TabSheet1Show();
  void TabSheet2Show();
  void TabSheet4Show() {}
  void seNAChange();
  void seKRVChange();
  void seSHVCChange();
  // The unit rows of SG_1, SG_O and SG_Nap become blank, those out of view
  // too, and the rows in view are numbered: another station takes the window.
  void ForgetUnitRows();
  void rbKOClick();
  void SG_1Exit();
  void SG_OExit();
  void SG_NapExit();
  void SG_ZExit();
  void eRMChange();
  void CheckBoxClick();
  void Button1Click();   // forward pass
  void Button2Click();   // clear everything
  void Button5Click();   // backward pass
  void Button6Click();   // clear the distribution
  void Button3Click();   // save the forward results to a workbook
  void Button7Click();   // save the distribution to a workbook
  void Button8Click();   // load the characteristics from a workbook
  void Button4Click();   // draw the characteristics
  void Button9Click();   // save both chart pictures
  void Button10Click();  // widen the chart axes
  void Button11Click();  // window of the flow characteristics
  void Button12Click();  // window of the working characteristics
  void Button13Click();  // save the station to a file
  void Button14Click();  // open a station file
  void TimerTimer();
  // The user closes the window: false keeps it open (the question whether to
  // save the station first was cancelled, or its save failed).
  bool FormCloseQuery();

  // --- the station file ---------------------------------------------------------
  std::string stationFile;     // saved or opened last; empty while there is none
  bool inputsChanged = false;  // since the start, or the last save or open of a station
  // The window's title: the program's, with the station file's name.
  std::string Caption() const;
  // Asks whether to save the station when its inputs changed since the last
  // save or open (Yes, No, Cancel); false when the user cancelled or the
  // station was not saved.
  bool SaveStationFirst();
  // The page "Режимная карта" (TabSheet6): build, save as a workbook, save
  // as a picture. Nothing happens while the page's model says the command
  // cannot run.
  void OperatingChartBuildClick();
  void OperatingChartSaveClick();
  void OperatingChartPictureClick();

  // --- the family of characteristics at several heads -------------------------
  // While a family is in use, SG_1 holds its flows at the heads of SG_Nap,
  // derived again whenever the focus leaves SG_Nap; an edit of SG_1 or a load
  // into it takes the family out of use. FamilyText says which (empty before
  // any family was loaded).
  std::optional<HeadFamily> family;
  std::string familyFile;
  // The upstream level, tailwater curve and penstocks of the open station
  // file: the window does not edit them yet, but keeps them for its saves.
  std::optional<NetHeadInputs> netHead;
  std::string FamilyText;
  // The decimals the family's sheets give their flows (up to 6), with which
  // the window shows the flows derived from it; SG_1 keeps every digit for
  // the passes. -1 while no family is in use.
  int familyDecimals = -1;
  // What the window shows of a cell of SG_1: its text, or a derived flow
  // rounded ("7,75714285714286" as "7,76").
  std::string ShownFlowText(int col, int row) const;
  void btFamilyClick();  // "Загрузить семейство…"
  void DeriveFromFamily();
  void DropFamily(const std::string& why);

  // --- the operating chart over heads (page "Режимная карта") -----------------
  // The range's fields as typed (metres), and the chart last built. "По
  // напорам…" works while a family is in use: it builds the chart at every
  // head of the range (progress with "Отмена"), then asks where to save its
  // workbook and its picture; "Сохранить по напорам…" asks again, refused
  // (EResultsOutOfDate) once an input changed since the build.
  std::string HeadsFrom;
  std::string HeadsTo;
  std::string HeadsStep = "1";
  std::optional<HeadsChart> headsChart;
  std::string HeadsChartText;          // what was built, for the page
  std::uint64_t headsChartBuilds = 0;  // counts the charts built: the page draws a new one
  void HeadsChartBuildClick();
  void HeadsChartSaveClick();

  Dialogs& dialogs;
  Clock& clock;
  ChartPictures& pictures;  // writes the chart pictures of "Сохранить график"
  Progress& progress;       // of the forward pass and the saves
  ForwardArrays arrays;     // the forward pass's arrays, kept between passes

  // The charts of the page "Графики", and the colours drawn for their series
  // all through the run.
  Chart Chart1{FamilyTitles(Family::Flow)};
  Chart Chart2{FamilyTitles(Family::Working)};
  SeriesColorDraw colorDraw;
  // The chart windows; they live as long as the main window.
  TFORM2 FORM2;
  TFORM3 FORM3;
  // The operating chart of the last forward pass, on its own page.
  OperatingChartPage operatingChart;
  // The page "Суточный график" (TabSheet7): the day's inputs and its plan.
  // Its units' table follows seNA (DayUnitsFollowStation); the plan is made
  // from the station as the window holds it, and refused for the saves once
  // the day's inputs or the station changed since.
  DaySchedulePage daySchedule;
  void DayUnitsFollowStation();
  void DayLoadProfileClick();  // "Загрузить график…"
  void DayPlanClick();         // "Составить график"
  void DaySaveClick();         // "Сохранить книгу"
  void DayPictureClick();      // "Сохранить рисунок"
  // The page "Анализ работы" (TabSheet8): a log of the station's actual
  // operation against the least flow of the station as the window holds it.
  ActualPage actual;
  void ActualOpenClick();     // "Открыть журнал…"
  void ActualRepeatClick();   // "Пересчитать": the same log, the station as it stands
  void ActualSaveClick();     // "Сохранить книгу…"
  void ActualPictureClick();  // "Сохранить рисунок…"

  // --- results that belong to their inputs (app/results_freshness.h) ------
  // The state of the forward results against the inputs as they stand.
  ResultsState ResultsNow();
  // The one check of every command that reads the forward results (the
  // backward pass, both saves, the charts): throws EResultsOutOfDate with
  // kInputsChangedText when an input the last forward pass read has changed
  // since, or with kPassUnfinishedText when that pass did not end.
  void RequireCurrentResults();
  // Shows the state: status-bar panel 2 and ResultsCaption.
  void ShowResultsState();
  std::string ResultsCaption = "Результаты";  // of SG_2's group
  // How many levels of the last pass no allowed loads reach, for panel 2 while
  // the results are current; empty when every level is reached.
  std::string unreachableNote;
  ResultsFreshness freshness;
  // Each view made from a pass or from the inputs (View) is stamped when it is
  // made (ViewMade) and forgotten when it goes (ViewCleared). ViewNow tells
  // where it stands, ViewMarkNow what it shows while out of date, and
  // RequireCurrentView is the check of its saves: RequireCurrentResults for a
  // view of a pass, then the view's own stamp (EResultsOutOfDate).
  void ViewMade(View view);
  void ViewCleared(View view) { viewStamps_[static_cast<int>(view)] = {}; }
  bool ViewIsMade(View view) const { return viewStamps_[static_cast<int>(view)].made; }
  ViewState ViewNow(View view);
  void RequireCurrentView(View view);
  std::string ViewMarkNow(View view) { return ViewMark(view, ViewNow(view)); }
  std::string DistributionCaption = "Результаты";  // of SG_3's group, as ResultsCaption
  // Another station comes into the window: every result and view of the
  // one before is cleared (the chart windows, left open, are marked).
  void ClearViewsOfStation();
  int resultTableStage = 0;  // the stage whose levels SG_2 holds
  // The text of eRM that SG_3 holds the split of (its pass: View::Distribution).
  std::optional<std::string> distributed;
  std::string calculatedAt;  // the date and time the last forward pass ended

 private:
  void RunSpinChange(Spin spin);
  bool SaveStation();
  void SaveHeadsChart();
  PassInputs Inputs() const;
  std::uint64_t InputPrintNow();
  struct {
    std::array<std::uint64_t, 4> revisions{};
    std::vector<bool> repairMarks;
    std::array<int, 4> settings{};
    std::uint64_t print = 0;
    bool valid = false;
  } printCache_;
  std::uint64_t OwnRevision(View view) const;
  std::array<ViewStamp, kViewCount> viewStamps_{};
  std::vector<bool> repairMarksAside_;  // of units beyond seNA, kept for their return
};

}  // namespace hydro
