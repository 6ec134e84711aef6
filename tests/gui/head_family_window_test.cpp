// The family of characteristics on screen: "Загрузить семейство…" beside the
// station commands; SG_1 shows the family at the heads typed into SG_Nap once
// the focus leaves it; the line above SG_1 says what the family is doing.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <set>

#include "app/gui/heads_chart_view.h"
#include "app/gui/operating_chart_view.h"
#include "main_window_fixture.h"
#include "tables/number_text.h"

namespace hydro::testing {
namespace {

using FamilyOnScreen = MainWindowOnScreen;

const std::string kFamily = std::string(HYDRO_SOURCE_DIR) + "/examples/sample_family.xlsx";

TEST_F(FamilyOnScreen, DerivedAtTheTypedHeadsAndToldAboveTheFlows) {
  auto* load = window.findChild<QPushButton*>(QStringLiteral("btFamily"));
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->text().toStdString(), "Загрузить семейство…");
  // Under the station commands.
  EXPECT_GT(load->mapTo(&window, QPoint(0, 0)).y(),
            window.ButtonWidget(Button::Button14)->mapTo(&window, QPoint(0, 0)).y());
  auto* told = window.findChild<QLabel*>(QStringLiteral("FamilyText"));
  ASSERT_NE(told, nullptr);
  EXPECT_FALSE(told->isVisible());

  ClickRadio(QStringLiteral("разные"));
  dialogs.ChooseFileName(kFamily);
  load->click();
  ASSERT_TRUE(dialogs.errorReports.empty()) << dialogs.errorReports.front();
  EXPECT_EQ(Shown("SG_1", 16, 0), "150000");
  EXPECT_EQ(Shown("SG_1", 12, 1), "");
  EXPECT_TRUE(told->isVisible());
  EXPECT_NE(told->toolTip().toStdString().find("Агрегат 1: напор не указан"), std::string::npos);

  const char* heads[] = {"85", "78", "80", "92"};
  for (int u = 1; u <= 4; ++u) TypeIntoCell("SG_Nap", 1, u, QString::fromUtf8(heads[u - 1]));
  FocusElsewhere();
  EXPECT_EQ(Shown("SG_1", 12, 1), "151,22");  // unit 1 at 85 m: the station's own flow
  EXPECT_EQ(Shown("SG_1", 12, 2),
            form.family->Sheets()[0].flows[1][11]
                ? NumberText(static_cast<long double>(*form.family->Sheets()[0].flows[1][11]))
                : "");
  EXPECT_EQ(told->toolTip().toStdString(),
            "Семейство «sample_family.xlsx», напоры 78; 85; 92 м. Агрегат 1: 85 м — лист «85»; "
            "агрегат 2: 78 м — лист «78»; агрегат 3: 80 м — между листами «78» и «85»; "
            "агрегат 4: 92 м — лист «92».");
  Snapshot("family_derived");

  TypeIntoCell("SG_1", 12, 1, QStringLiteral("150"));
  FocusElsewhere();
  EXPECT_EQ(told->toolTip().toStdString(),
            "Семейство «sample_family.xlsx» не используется: расходы изменены вручную.");
  Snapshot("family_dropped");
}

// The chart over heads on the page "Режимная карта": its button waits for a
// family; the range typed into its fields; the workbook and the picture saved.
TEST_F(FamilyOnScreen, TheChartOverHeadsFromTheOperatingChartPage) {
  QTemporaryDir folder;
  ClickTab(TabSheet6);
  auto* build = window.findChild<QPushButton*>(QStringLiteral("HeadsChartBuild"));
  auto* save = window.findChild<QPushButton*>(QStringLiteral("HeadsChartSave"));
  ASSERT_NE(build, nullptr);
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(build->text().toStdString(), "По напорам…");
  EXPECT_FALSE(build->isEnabled());

  ClickTab(TabSheet1);
  ClickRadio(QStringLiteral("одинаковые"));
  TypeInto("seSHVC", QStringLiteral("10000"));
  FocusElsewhere();
  dialogs.ChooseFileName(kFamily);
  window.findChild<QPushButton*>(QStringLiteral("btFamily"))->click();
  TypeIntoCell("SG_O", 1, 1, QStringLiteral("0"));
  TypeIntoCell("SG_O", 2, 1, QStringLiteral("150000"));
  TypeIntoCell("SG_Nap", 1, 1, QStringLiteral("85"));
  FocusElsewhere();
  ClickTab(TabSheet6);
  EXPECT_TRUE(build->isEnabled());
  EXPECT_FALSE(save->isEnabled());
  HeadsChartView& shown = *window.OperatingChartPageView()->HeadsView();
  EXPECT_TRUE(shown.Picture().isNull());
  TypeInto("HeadsFrom", QStringLiteral("78"));
  TypeInto("HeadsTo", QStringLiteral("92"));
  TypeInto("HeadsStep", QStringLiteral("0.5"));
  EXPECT_EQ(form.HeadsStep, "0.5");
  const QString book = folder.filePath(QStringLiteral("по напорам.xlsx"));
  const QString picture = folder.filePath(QStringLiteral("по напорам.png"));
  dialogs.ChooseFileName(book.toStdString());
  dialogs.ChooseFileName(picture.toStdString());
  build->click();
  ASSERT_TRUE(dialogs.errorReports.empty()) << dialogs.errorReports.front();
  ASSERT_TRUE(form.headsChart);
  EXPECT_EQ(form.headsChart->heads.size(), 29u);
  EXPECT_TRUE(QFileInfo::exists(book));
  EXPECT_TRUE(QFileInfo::exists(picture));
  EXPECT_TRUE(save->isEnabled());
  auto* told = window.findChild<QLabel*>(QStringLiteral("HeadsChartText"));
  ASSERT_NE(told, nullptr);
  EXPECT_TRUE(told->isVisible());
  EXPECT_EQ(told->text().toStdString().rfind("Режимная карта по напорам: напоры 78 … 92 м (29)", 0),
            0u)
      << told->text().toStdString();
  // The chart comes to the front of its page, drawn at the view's size: the
  // regions of the counts running in several colours.
  EXPECT_EQ(window.OperatingChartPageView()->Views()->currentWidget(), &shown);
  EXPECT_TRUE(shown.isVisible());
  const QImage& drawn = shown.Picture();
  ASSERT_EQ(drawn.size(), shown.size());
  std::set<QRgb> colours;
  for (int y = 0; y < drawn.height(); y += 8)
    for (int x = 0; x < drawn.width(); x += 8) colours.insert(drawn.pixel(x, y));
  EXPECT_GE(colours.size(), 6u);
  Snapshot("heads_chart_page");
}

}  // namespace
}  // namespace hydro::testing
