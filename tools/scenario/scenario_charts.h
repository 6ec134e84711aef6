#pragma once

#include <nlohmann/json.hpp>

namespace hydro {

class TForm1;

// The "charts" part of the scenario runner's output: the two charts of the
// page "Графики" and the charts of the two chart windows, as the model holds
// them at the end of the scenario.
//
//   {"Chart1": CHART, "Chart2": CHART,
//    "FORM2": {"visible": BOOL, "caption": TEXT, "chart": CHART}, "FORM3": {...}}
//   CHART: {"title": TEXT,
//           "series": [{"name": TEXT, "color": [R, G, B] or null, "points": COUNT,
//                       "first": [X, Y] or null, "last": [X, Y] or null}, ...],
//           "legend": "series" (an entry per series) or "points" (the only
//                     series' points),
//           "bottomAxis": AXIS, "leftAxis": AXIS}
//   AXIS: {"minimum": X, "maximum": X, "automaticMinimum": BOOL,
//          "automaticMaximum": BOOL}
// Points are in ascending order of x, as the chart joins them.
nlohmann::json ChartsJson(const TForm1& form);

}  // namespace hydro
