#pragma once

namespace hydro {

class Chart;

// One axis of a chart. An automatic end takes its value from the points each
// time the chart draws; a manual end keeps the value last set, unless drawn
// points lie beyond it: it never hides them.
class ChartAxis {
 public:
  explicit ChartAxis(Chart& chart) : chart_(chart) {}
  ChartAxis(const ChartAxis&) = delete;
  ChartAxis& operator=(const ChartAxis&) = delete;

  bool AutomaticMinimum() const { return automaticMinimum_; }
  bool AutomaticMaximum() const { return automaticMaximum_; }
  void SetAutomaticMinimum(bool automatic);
  void SetAutomaticMaximum(bool automatic);

  double Minimum() const { return minimum_; }
  double Maximum() const { return maximum_; }
  // Throws EChartException when the new end would pass the other one.
  void SetMinimum(double value);
  void SetMaximum(double value);

 private:
  friend class Chart;
  // Automatic ends take the least and greatest drawn value; a manual end that
  // would leave a drawn value outside moves just far enough to take it in.
  void FitEnds(double least, double greatest);
  // With nothing drawn the automatic ends become 0; manual ones stay.
  void FitNothing();

  Chart& chart_;
  bool automaticMinimum_ = true;
  bool automaticMaximum_ = true;
  double minimum_ = 0;
  double maximum_ = 0;
};

}  // namespace hydro
