// The style sheet and the plot script, built into the program, and Chart.js
// read from where the Debian package libjs-chart.js puts it.
#ifndef ZOL_WEB_STATIC_ASSETS_H_
#define ZOL_WEB_STATIC_ASSETS_H_

#include <string>

namespace zol {
namespace web {

const std::string& StyleSheet();
const std::string& PlotScript();

// /usr/share/javascript/chart.js/chart.min.js, or the file named by
// $ZOL_WEB_CHART_JS (the tests name a missing one). Empty when it cannot
// be read.
std::string ReadChartJs();

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_STATIC_ASSETS_H_
