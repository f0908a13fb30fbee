#include "import/import_table.h"

#include <set>

#include "base/csv_columns.h"

namespace zol {
namespace {

struct KindInfo {
  TableKind kind;
  const char* file_name;
  const std::vector<std::string>& columns;
  std::vector<std::string> needed;  // the columns without which no row is taken
};

const std::vector<KindInfo>& Kinds() {
  static const std::vector<KindInfo> kKinds = {
      {TableKind::kEquipment, "equipment.csv", EquipmentColumns(), {"equipment_id"}},
      {TableKind::kParts, "parts.csv", PartColumns(), {"part_id"}},
      {TableKind::kHistory,
       "history.csv",
       HistoryColumns(),
       {"equipment_id", "part_id", "pm_date", "pm_type"}},
      {TableKind::kTrades, "trades.csv", TradeColumns(), {"trade"}},
  };
  return kKinds;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool HoldsAll(const std::vector<std::string>& columns, const std::vector<std::string>& header) {
  std::set<std::string> known(columns.begin(), columns.end());
  for (const std::string& name : header) {
    if (!known.count(name)) return false;
  }
  return true;
}

// The file a header names: of the files whose columns hold every column of
// the header, the one the file is named after, else the first of equipment,
// parts, history, trades. False when none holds them all.
bool KindOfHeader(const std::string& file, const std::vector<std::string>& header,
                  TableKind* kind) {
  // The first fit is kept unless a later one matches the file's name. A header of equipment_id and
  // description fits equipment first, but in a file named parts.csv the parts entry then takes
  // over.
  bool found = false;
  for (const KindInfo& info : Kinds()) {
    if (!HoldsAll(info.columns, header)) continue;
    if (!found || BaseName(file) == info.file_name) *kind = info.kind;
    found = true;
  }
  return found;
}

// Column names as a refusal lists them: control characters as "?", a long
// name cut after 40 bytes.
std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    std::string shown = name.size() > 40 ? name.substr(0, 40) + "..." : name;
    for (char& c : shown) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    text += (text.empty() ? "" : ", ") + shown;
  }
  return text;
}

// Why a header names no file: the file its columns come nearest to (the
// most of them known, the file it is named after on a tie), the columns
// that file does not have and those it needs that the header misses; and
// a hint when the fields seem to be separated by ';' or a tab, as some
// spreadsheets write them.
std::string HeaderMismatch(const std::string& file, const std::vector<std::string>& header) {
  std::string text =
      "the header is that of none of equipment.csv, parts.csv, history.csv or trades.csv";
  if (header.size() == 1 && header[0].find(';') != std::string::npos)
    return text + "; its fields seem to be separated by ';': zolimport reads commas";
  if (header.size() == 1 && header[0].find('\t') != std::string::npos)
    return text + "; its fields seem to be separated by tabs: zolimport reads commas";
  const KindInfo* nearest = nullptr;
  size_t most = 0;
  for (const KindInfo& info : Kinds()) {
    std::set<std::string> known(info.columns.begin(), info.columns.end());
    size_t count = 0;
    for (const std::string& name : header) count += known.count(name);
    if (count > most || (count == most && count > 0 && BaseName(file) == info.file_name)) {
      nearest = &info;
      most = count;
    }
  }
  if (!nearest) return text + "; none of its columns (" + Listed(header) + ") is one of theirs";
  std::set<std::string> known(nearest->columns.begin(), nearest->columns.end());
  std::set<std::string> given(header.begin(), header.end());
  std::vector<std::string> unexpected, missed;
  for (const std::string& name : header) {
    if (!known.count(name)) unexpected.push_back(name);
  }
  for (const std::string& name : nearest->needed) {
    if (!given.count(name)) missed.push_back(name);
  }
  text += "; nearest is " + std::string(nearest->file_name) + ": unexpected column(s) " +
          Listed(unexpected);
  if (!missed.empty()) text += "; missing column(s) " + Listed(missed);
  return text;
}

}  // namespace

const std::string* ImportTable::Field(const CsvRow& row, const char* column) const {
  // The key is the address of the name, not its text, so a buffer reused for another name would
  // find the old place.
  auto cached = place_of_.find(column);
  if (cached == place_of_.end()) {
    auto found = column_of.find(std::string_view(column));
    long place = found == column_of.end() ? -1 : static_cast<long>(found->second);
    cached = place_of_.emplace(column, place).first;
  }
  if (cached->second < 0) return nullptr;
  // In range for rows from ForEachRow, which passes on only those with as many fields as the
  // header.
  return &row.fields[static_cast<size_t>(cached->second)];
}

void ImportTable::ForEachRow(const std::function<void(const CsvRow&)>& each,
                             std::vector<Refusal>* refusals) const {
  bool header = true;
  long line = 0;
  std::string error;
  auto row_of_table = [&](const CsvRow& row) {
    if (header) {
      header = false;
      return true;
    }
    size_t fields = row.fields.size();
    // The map's size is the header's field count, because a column named twice was refused
    // earlier.
    if (fields != column_of.size()) {
      refusals->push_back({file, row.line,
                           std::to_string(fields) + (fields == 1 ? " field" : " fields") +
                               " where the header has " + std::to_string(column_of.size())});
    } else {
      each(row);
    }
    // Reading goes on after a bad row, so one run reports them all.
    return true;
  };
  // Rows before the broken place have already been handed to the caller by then.
  if (!ReadCsvRows(bytes, row_of_table, &line, &error)) refusals->push_back({file, line, error});
}

bool ReadImportTable(const std::string& file, std::string bytes, ImportTable* table,
                     std::vector<Refusal>* refusals) {
  table->file = file;
  CsvRow header;
  bool read = false;
  long line = 0;
  std::string error;
  auto first_row = [&](const CsvRow& row) {
    header = row;
    read = true;
    return false;
  };
  if (!ReadCsvRows(bytes, first_row, &line, &error)) {
    refusals->push_back({file, line, error});
    return false;
  }
  if (!read) {
    refusals->push_back({file, 1, "the file is empty: it has no header line"});
    return false;
  }
  for (size_t i = 0; i < header.fields.size(); ++i) {
    if (!table->column_of.emplace(header.fields[i], i).second) {
      refusals->push_back(
          {file, 1, "the column " + header.fields[i] + " stands twice in the header"});
      return false;
    }
  }
  if (!KindOfHeader(file, header.fields, &table->kind)) {
    refusals->push_back({file, 1, HeaderMismatch(file, header.fields)});
    return false;
  }
  table->bytes = std::move(bytes);
  return true;
}

}  // namespace zol
