// One CSV file given to the import: which of the exported files its header
// names (any subset of that file's columns, in any order) and its rows.
#ifndef ZOL_IMPORT_IMPORT_TABLE_H_
#define ZOL_IMPORT_IMPORT_TABLE_H_

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/csv.h"

namespace zol {

enum class TableKind { kEquipment, kParts, kHistory, kTrades };

// "FILE:LINE: what is wrong", the line of a refusal.
struct Refusal {
  std::string file;
  long line = 0;
  std::string what;
  std::string Text() const { return file + ":" + std::to_string(line) + ": " + what; }
};

struct ImportTable {
  std::string file;  // as named on the command line
  TableKind kind = TableKind::kEquipment;
  std::map<std::string, size_t, std::less<>> column_of;  // column name -> field position
  std::string bytes;                                     // the whole file

  // Every row after the header, in turn; a row with more or fewer fields
  // than the header is refused instead, and so are bytes that are no CSV.
  void ForEachRow(const std::function<void(const CsvRow&)>& each,
                  std::vector<Refusal>* refusals) const;

  bool Has(std::string_view column) const { return column_of.find(column) != column_of.end(); }
  // The field of a row under a column; nullptr when the file has no such
  // column. The column's name is a text that lives as long as the table
  // (the readers' names are constants): its place is looked up once.
  const std::string* Field(const CsvRow& row, const char* column) const;

 private:
  mutable std::unordered_map<const char*, long> place_of_;  // -1: no such column
};

// Takes a file's bytes as a table by its header line. False with the
// refusal when the header is no CSV or names no file the import takes.
bool ReadImportTable(const std::string& file, std::string bytes, ImportTable* table,
                     std::vector<Refusal>* refusals);

}  // namespace zol

#endif  // ZOL_IMPORT_IMPORT_TABLE_H_
