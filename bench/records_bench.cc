// The record codec on the hot paths: report 11 and the master file reports
// walk the whole parts file, decoding every record into one reused record,
// and encode a part and an order for every order they issue.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/dataset.h"
#include "storage/file_system.h"
#include "storage/record_file.h"
#include "storage/record_file_of.h"
#include "tests/testing.h"

namespace zol {
namespace bench {
namespace {

DatasetPlan FullPlan() { return DatasetPlan{}; }

void BM_DecodePartRecord(benchmark::State& state) {
  std::string bytes = MakePart(FullPlan(), 7).Encode();
  PartRecord part;
  for (auto _ : state) {
    PartRecord::Decode(bytes, &part);
    benchmark::DoNotOptimize(part);
  }
}
BENCHMARK(BM_DecodePartRecord);

void BM_EncodePartRecord(benchmark::State& state) {
  PartRecord part = MakePart(FullPlan(), 7);
  for (auto _ : state) benchmark::DoNotOptimize(part.Encode());
}
BENCHMARK(BM_EncodePartRecord);

void BM_DecodeEquipmentRecord(benchmark::State& state) {
  std::string bytes = MakeEquipment(FullPlan(), 7, 3).Encode();
  EquipmentRecord equipment;
  for (auto _ : state) {
    EquipmentRecord::Decode(bytes, &equipment);
    benchmark::DoNotOptimize(equipment);
  }
}
BENCHMARK(BM_DecodeEquipmentRecord);

// Every active part of a file of `parts` records, read and decoded in order.
void BM_WalkPartsFile(benchmark::State& state) {
  int parts = static_cast<int>(state.range(0));
  testing::TempDir dir;
  auto file = std::make_unique<RecordFile>(OpenPosixFile(dir.path() + "/PM$PARTS.DAT"),
                                           PartRecord::kLength);
  for (int k = 1; k <= parts; ++k) file->Write(k, MakePart(FullPlan(), k).Encode());
  for (auto _ : state) {
    long active = 0;
    RecordFileOf<PartRecord> records(*file);
    PartRecord part;
    for (long k = 1; records.Read(k, &part); ++k) {
      if (part.IsActive()) ++active;
    }
    benchmark::DoNotOptimize(active);
  }
}
BENCHMARK(BM_WalkPartsFile)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
}  // namespace zol
