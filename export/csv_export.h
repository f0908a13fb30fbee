// The CSV files of an export, built from the data files: one text per file,
// and a line for every stored value that is no date or no number.
#ifndef ZOL_EXPORT_CSV_EXPORT_H_
#define ZOL_EXPORT_CSV_EXPORT_H_

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/records.h"
#include "export/csv_sink.h"

namespace zol {

struct CsvFile {
  std::string name;  // equipment.csv, ...
  long rows = 0;     // without the header
};

// The names of the five files, in the order they are written.
const std::vector<std::string>& CsvFileNames();

struct CsvExport {
  std::vector<CsvFile> files;  // equipment, parts, history, trades, work orders
  // "parts.csv record 17: inspection_last 99999 is no date", in file order.
  std::vector<std::string> problems;
};

// From the data files of a consistent copy of the folder (a Snapshot's
// files: name -> bytes), a record at a time.
// Each file's bytes go to the sink `sink_for` gives for its name. Text cells
// are guarded against spreadsheet formulas unless `guard_formulas` is false.
CsvExport ExportCsv(const std::map<std::string, std::string>& files,
                    const std::function<CsvSink&(const std::string& name)>& sink_for,
                    bool guard_formulas = true);

}  // namespace zol

#endif  // ZOL_EXPORT_CSV_EXPORT_H_
