/*
 * Builds the two Qt charts of a planned day from one DayPlanDrawing and stacks them in a scene,
 * which is then either saved as a file or painted into a page rectangle. On the loads plot, each
 * unit's area lies between its own stack top and the top of the unit below, and the total flow is
 * a line on a right-hand axis. On the spells plot, each running spell is a filled band in its
 * unit's lane. Both plots use the same hours axis and unit colours.
 */
#include "charts/gui/day_plan_picture.h"

#include <QAreaSeries>
#include <QChart>
#include <QGraphicsScene>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "charts/gui/picture_parts.h"

namespace hydro {
namespace {

const QColor kUnitColors[] = {{214, 39, 40},   {44, 160, 44}, {31, 119, 180},  {255, 127, 14},
                              {148, 103, 189}, {140, 86, 75}, {227, 119, 194}, {127, 127, 127},
                              {188, 189, 34},  {23, 190, 207}};
const QColor kTotalFlowColor(0, 0, 0);
// More units than this list only the flow in the legend.
constexpr int kMostUnitsListed = 30;
// The loads' plot takes this part of the picture's height.
constexpr double kLoadsPart = 0.58;

// Units are numbered from 1, and colours repeat every ten units; for example, unit 11 takes unit
// 1's colour.
QColor UnitColor(int u) {
  return kUnitColors[(u - 1) % std::size(kUnitColors)];
}

// The area becomes the Qt parent of both of its lines. Its fill is the unit's colour, slightly
// transparent, edged with a darker shade of it.
QAreaSeries* Band(const std::vector<ChartPoint>& upperPoints,
                  const std::vector<ChartPoint>& lowerPoints, int u) {
  QLineSeries* upper = LineOf(upperPoints);
  QLineSeries* lower = LineOf(lowerPoints);
  auto* area = new QAreaSeries(upper, lower);
  upper->setParent(area);
  lower->setParent(area);
  QColor fill = UnitColor(u);
  area->setBorderColor(fill.darker(130));
  fill.setAlpha(200);
  area->setColor(fill);
  return area;
}

QChart* NewPlot(const QString& title) {
  auto* plot = new QChart;
  plot->setTitle(title);
  plot->setTitleFont(PictureFont(17, true));
  plot->setAnimationOptions(QChart::NoAnimation);
  return plot;
}

QValueAxis* HoursAxis(const DayPlanDrawing& d) {
  QValueAxis* x = PictureAxis(QStringLiteral("Время от начала суток, ч"), 0, d.hours);
  // A period shorter than an hour, including an empty one, still gets an axis one hour long.
  const double hours = std::max(d.hours, 1.0);
  x->setRange(0, hours);
  // Whole hours a tick: 2 over a day, more over a longer one.
  x->setTickType(QValueAxis::TicksDynamic);
  x->setTickAnchor(0);
  // At most about twelve ticks, each a whole number of hours: 36 hours give a tick every 3 hours,
  // and 6 hours give one every hour.
  x->setTickInterval(std::max(1.0, std::ceil(hours / 12)));
  x->setLabelFormat(QStringLiteral("%g"));
  return x;
}

}  // namespace

QChart* MakeDayLoadsPlot(const DayPlanDrawing& d) {
  QChart* plot = NewPlot(QStringLiteral("Суточный график: нагрузка агрегатов и расход"));
  // Past eight units, the legend moves to the right side with a smaller font, which keeps a long
  // list from taking the plot's height.
  plot->legend()->setAlignment(d.units > 8 ? Qt::AlignRight : Qt::AlignBottom);
  plot->legend()->setFont(PictureFont(d.units > 8 ? 11 : 13));
  QValueAxis* x = HoursAxis(d);
  QValueAxis* power = PictureAxis(QStringLiteral("Мощность P, кВт"), 0, d.greatestPower);
  QValueAxis* flow = PictureAxis(QStringLiteral("Q, м3/с"), 0, d.greatestFlow);
  plot->addAxis(x, Qt::AlignBottom);
  plot->addAxis(power, Qt::AlignLeft);
  plot->addAxis(flow, Qt::AlignRight);
  flow->setGridLineVisible(false);
  for (int u = 1; u <= d.units; ++u) {
    const std::vector<ChartPoint>& top = d.stackTop[u - 1];
    std::vector<ChartPoint> axis;
    // The first unit's area starts at zero power, at the same hours as its top line.
    for (const ChartPoint& p : top) axis.push_back({p.x, 0});
    // Each band spans from the previous unit's stack top to its own, so its thickness is that
    // unit's load alone.
    QAreaSeries* area = Band(top, u > 1 ? d.stackTop[u - 2] : axis, u);
    area->setName(QStringLiteral("Агрегат %1").arg(u));
    AttachSeries(*plot, area, x, power);
    // The area is still drawn; only its entry is hidden from the legend.
    if (d.units > kMostUnitsListed)
      for (QLegendMarker* marker : plot->legend()->markers(area)) marker->setVisible(false);
  }
  QLineSeries* total = LineOf(d.totalFlow);
  total->setName(QStringLiteral("Суммарный расход"));
  total->setPen(QPen(kTotalFlowColor, 2.5));
  AttachSeries(*plot, total, x, flow);
  return plot;
}

QChart* MakeDaySpellsPlot(const DayPlanDrawing& d) {
  QChart* plot = NewPlot(QStringLiteral("Работа агрегатов (высота полосы — нагрузка)"));
  plot->legend()->setVisible(false);
  QValueAxis* x = HoursAxis(d);
  auto* lanes = new QValueAxis;
  lanes->setTitleText(QStringLiteral("Агрегат"));
  lanes->setTitleFont(PictureFont(15, true));
  lanes->setLabelsFont(PictureFont(12));
  // Each lane is one unit high and centred on the unit's number, so unit 1 spans 0.5 to 1.5.
  lanes->setRange(0.5, d.units + 0.5);
  lanes->setTickType(QValueAxis::TicksDynamic);
  lanes->setTickAnchor(1);
  // Past 20 units, lanes are labelled every fifth unit counting from the anchor: 1, 6, 11 and so
  // on.
  lanes->setTickInterval(d.units > 20 ? 5 : 1);
  lanes->setLabelFormat(QStringLiteral("%d"));
  plot->addAxis(x, Qt::AlignBottom);
  plot->addAxis(lanes, Qt::AlignLeft);
  for (const DayPlanDrawing::Spell& spell : d.spells)
    AttachSeries(*plot, Band(spell.top, spell.bottom, spell.unit), x, lanes);
  return plot;
}

namespace {

// The picture's scene: both plots, one above the other.
void LayOutScene(QGraphicsScene& scene, const DayResult& result, const DayProfile& profile) {
  // The drawing is computed once and shared by both plots, so they show the same hours and units.
  const DayPlanDrawing drawing = DrawDayPlan(result, profile);
  LayOutPlots(scene, MakeDayLoadsPlot(drawing), MakeDaySpellsPlot(drawing), kLoadsPart,
              kDayPlanWidth, kDayPlanHeight);
}

}  // namespace

void SaveDayPlanPicture(const DayResult& result, const DayProfile& profile,
                        const std::string& fileName) {
  // Each call builds its own scene on the stack, and that scene lasts only until the picture has
  // been written.
  QGraphicsScene scene;
  LayOutScene(scene, result, profile);
  SaveScenePicture(scene, kDayPlanWidth, kDayPlanHeight, fileName);
}

void PaintDayPlan(QPainter& painter, const QRectF& target, const DayResult& result,
                  const DayProfile& profile) {
  // The same layout as the saved picture, drawn at the picture's size and fitted into the target
  // rectangle.
  QGraphicsScene scene;
  LayOutScene(scene, result, profile);
  PaintScene(painter, scene, target, kDayPlanWidth, kDayPlanHeight);
}

}  // namespace hydro
