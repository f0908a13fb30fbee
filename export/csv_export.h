// The CSV files of an export, built from the decoded data files: one text
// per file, and a line for every stored value that is no date or no number.
#ifndef ZOL_EXPORT_CSV_EXPORT_H_
#define ZOL_EXPORT_CSV_EXPORT_H_

#include <string>
#include <vector>

#include "common/plant_data.h"

namespace zol {

struct CsvFile {
  std::string name;  // equipment.csv, ...
  std::string bytes;
  long rows = 0;  // without the header
};

struct CsvExport {
  std::vector<CsvFile> files;  // equipment, parts, history, trades, work orders
  // "parts.csv record 17: inspection_last 99999 is no date", in file order.
  std::vector<std::string> problems;
};

CsvExport ExportCsv(const PlantData& data);

}  // namespace zol

#endif  // ZOL_EXPORT_CSV_EXPORT_H_
