// Any bytes as a CSV file given to the import: read, checked against the
// small files of one plant, never a crash; a plan with no refusal holds
// only records the dialogues could have made. And any fields written as a
// CSV row read back as the same fields.
#include <string>
#include <vector>

#include "base/csv.h"
#include "base/field_codec.h"
#include "fuzz/fuzz_support.h"
#include "import/import_plan.h"
#include "storage/index.h"

namespace zol {
namespace {

CurrentData Plant() {
  CurrentData current;
  IndexRecord slot;
  slot.part_id = "PA001";
  slot.equipment_id = "EQ001";
  current.index = {slot};
  EquipmentRecord e;
  e.record_marker = "PM$";
  e.equipment_id = "EQ001";
  e.parts_attached = 1;
  current.equipment = {e};
  PartRecord p;
  p.record_marker = "PM$";
  p.part_id = "PA001";
  p.equipment_id = "EQ001";
  current.parts = {p};
  return current;
}

// A decoded text field: its width, and no comma anywhere in it.
bool Storable(const std::string& text, size_t width) {
  return text.size() == width && text.find(',') == std::string::npos;
}

void CheckImport(const std::string& bytes) {
  for (const char* name : {"equipment.csv", "parts.csv", "history.csv", "trades.csv"}) {
    std::vector<Refusal> refusals;
    ImportTable table;
    if (!ReadImportTable(name, bytes, &table, &refusals)) continue;
    ImportOptions options;
    options.today = 91173;
    options.replace = bytes.size() % 2 == 0;
    ImportPlan plan;
    if (!PlanImport({table}, Plant(), options, &plan).empty()) continue;
    for (const PlannedRecord& planned : plan.new_equipment) {
      EquipmentRecord e = EquipmentRecord::Decode(planned.bytes);
      ZOL_FUZZ_EXPECT(planned.bytes.size() == EquipmentRecord::kLength);
      ZOL_FUZZ_EXPECT(Storable(e.equipment_id, 5) && !ComparesBelowZero(e.equipment_id));
      ZOL_FUZZ_EXPECT(e.equipment_id == FitText(planned.id, 5));
      ZOL_FUZZ_EXPECT(Storable(e.equipment_description, 20) && Storable(e.department, 6));
      ZOL_FUZZ_EXPECT(e.purchase_date <= 91173);
    }
    for (const PlannedRecord& planned : plan.new_parts) {
      PartRecord p = PartRecord::Decode(planned.bytes);
      ZOL_FUZZ_EXPECT(planned.bytes.size() == PartRecord::kLength);
      ZOL_FUZZ_EXPECT(Storable(p.part_id, 5) && !ComparesBelowZero(p.part_id));
      ZOL_FUZZ_EXPECT(p.equipment_id == "EQ001");  // the only equipment there is
      ZOL_FUZZ_EXPECT(p.part_id == FitText(planned.id, 5));
      ZOL_FUZZ_EXPECT(Storable(p.part_description, 20) && Storable(p.trade_craft, 6));
    }
    for (const HistoryRecord& h : plan.history) {
      ZOL_FUZZ_EXPECT(h.pm_type == "I" || h.pm_type == "L" || h.pm_type == "R");
      ZOL_FUZZ_EXPECT(h.man_hours >= 0 && h.man_hours < 1000);
      ZOL_FUZZ_EXPECT(h.pm_date > 0 && h.pm_date <= 91173);
    }
  }
}

// The input cut into fields at its zero bytes, written as a row, read back.
void CheckRowRoundTrip(const std::string& bytes) {
  std::vector<std::string> fields(1);
  for (char c : bytes) {
    if (c == '\0') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  std::string row;
  AppendCsvRow(fields, &row);
  std::vector<CsvRow> rows;
  long line = 0;
  std::string error;
  ZOL_FUZZ_EXPECT(ReadCsv(row, &rows, &line, &error));
  ZOL_FUZZ_EXPECT(rows.size() == 1 && rows[0].fields == fields);
}

}  // namespace
}  // namespace zol

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes = zol::fuzz::Text(data, size);
  zol::CheckImport(bytes);
  zol::CheckRowRoundTrip(bytes);
  return 0;
}
