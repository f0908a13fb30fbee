// Identifier look-up of the last slot of an index: the in-memory index
// against the record-by-record scan of PM$INDEX.DAT that the old programs
// made on every look-up, and the index on 100 slots against 32000.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/dataset.h"
#include "storage/file_system.h"
#include "storage/index.h"
#include "storage/record_file.h"
#include "storage/record_file_of.h"
#include "tests/testing.h"

namespace zol {
namespace bench {
namespace {

// An index file of `slots` slots, each naming part k and equipment k.
std::unique_ptr<RecordFile> WriteIndexFile(const std::string& path, int slots) {
  auto file = std::make_unique<RecordFile>(OpenPosixFile(path), IndexRecord::kLength);
  file->Clear();
  RecordFileOf<IndexRecord> records(*file);
  for (int k = 1; k <= slots; ++k) {
    records.Write(k, IndexRecord{PartIdentifier(k), EquipmentIdentifier(k), ""});
  }
  return file;
}

// The old look-up: read record k = 1, 2, ... from the file, one read of 15
// bytes each, until the part column holds the identifier or the file ends.
int FindByFileScan(RawFile& file, const std::string& part_id) {
  for (uint64_t k = 1;; ++k) {
    std::string record = file.ReadAt((k - 1) * IndexRecord::kLength, IndexRecord::kLength);
    if (record.empty()) return 0;
    if (record.compare(0, 5, part_id) == 0) return static_cast<int>(k);
  }
}

void BM_LookUpInIndex(benchmark::State& state) {
  int slots = static_cast<int>(state.range(0));
  testing::TempDir dir;
  auto file = WriteIndexFile(dir / kIndexFile, slots);
  IdentifierIndex index(*file);
  std::string part_id = PartIdentifier(slots), equipment_id, inventory_id;
  // The first look-up of a column makes its tables; the figure is of the
  // look-ups after it.
  int found = index.FindRecordNumber(part_id, equipment_id, inventory_id);
  for (auto _ : state) {
    found = index.FindRecordNumber(part_id, equipment_id, inventory_id);
    benchmark::DoNotOptimize(found);
  }
  if (found != slots) state.SkipWithError("the last slot was not found");
}
BENCHMARK(BM_LookUpInIndex)->Arg(100)->Arg(32000)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LookUpByFileScan(benchmark::State& state) {
  int slots = static_cast<int>(state.range(0));
  testing::TempDir dir;
  WriteIndexFile(dir / kIndexFile, slots)->Close();
  std::unique_ptr<RawFile> file = OpenPosixFile(dir / kIndexFile);
  std::string part_id = PartIdentifier(slots);
  int found = 0;
  for (auto _ : state) {
    found = FindByFileScan(*file, part_id);
    benchmark::DoNotOptimize(found);
  }
  if (found != slots) state.SkipWithError("the last slot was not found");
}
BENCHMARK(BM_LookUpByFileScan)
    ->Arg(32000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace bench
}  // namespace zol
