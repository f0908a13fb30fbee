// The returned work orders at the system's capacity (32000 parts, 32000
// history records): recording one return (checked, appended, synced) and
// entering 100 waiting returns under the drive's lock, side by side with
// the ticket entry's own writes of the same records (one ticket, and 100
// tickets, each a group of writes synced as zolwot syncs it).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/dataset.h"
#include "plant/completed_ticket.h"
#include "storage/data_files.h"
#include "storage/snapshot.h"
#include "tests/testing.h"
#include "web/returns_desk.h"

namespace zol {
namespace bench {
namespace {

constexpr int kOpenOrders = 4000;  // parts 1..4000 with an inspection order open
constexpr int kBatch = 100;
// The history has room for 767 more records: the log starts afresh sooner.
constexpr int kMostWaiting = 700;

// A full data set whose first parts have an order open, in a folder of its
// own; its files as they were, to be put back between runs.
class FullPlant {
 public:
  FullPlant() {
    DatasetPlan plan;
    plan.size.history = 32000;  // room for the batches beyond it
    WriteDataset(Folder(), plan);
    {
      DataFiles files(Folder(), PosixFileSystem());
      files.Open({DataFile::kParts});
      for (int k = 1; k <= kOpenOrders; ++k) {
        PartRecord part = files.parts().Read(k);
        part.inspection_cycle = 30;
        part.inspection_flag = static_cast<int16_t>(1000 + k);
        files.parts().Write(k, part);
      }
      files.CloseAll();
    }
    parts_ = testing::ReadFileBytes(Folder() + "/" + kPartsFile);
    history_ = testing::ReadFileBytes(Folder() + "/" + kHistoryFile);
  }
  std::string Folder() const { return dir_ / "C"; }
  void PutBack() const {
    testing::WriteFileBytes(Folder() + "/" + kPartsFile, parts_);
    testing::WriteFileBytes(Folder() + "/" + kHistoryFile, history_);
    std::remove((Folder() + "/" + kReturnsFile).c_str());
  }
  std::shared_ptr<web::Plant> Load() const {
    Snapshot snapshot;
    std::string why;
    TakeSnapshot(Folder(), &snapshot, &why);
    return std::make_shared<web::Plant>(std::move(snapshot), 91173);
  }
  static web::ReturnForm Form(int k) {
    return {PartIdentifier(k), "I", std::to_string(1000 + k), "20JUN91", "2:30", ""};
  }

 private:
  testing::TempDir dir_;
  std::string parts_, history_;
};

FullPlant& Plant() {
  static FullPlant* plant = new FullPlant;
  return *plant;
}

void BM_RecordReturn(benchmark::State& state) {
  FullPlant& full = Plant();
  full.PutBack();
  std::shared_ptr<web::Plant> plant = full.Load();
  web::ReturnsDesk desk(full.Folder(), 91173);
  int k = 0;
  for (auto _ : state) {
    if (++k > kMostWaiting) {
      state.PauseTiming();
      full.PutBack();
      k = 1;
      state.ResumeTiming();
    }
    web::ReturnOutcome outcome = desk.Record(*plant, FullPlant::Form(k), {"bench", "127.0.0.1"});
    if (!outcome.recorded) {
      state.SkipWithError(("a return was refused: " + outcome.refusal.why).c_str());
      break;
    }
  }
}
BENCHMARK(BM_RecordReturn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EnterWaitingReturns(benchmark::State& state) {
  FullPlant& full = Plant();
  for (auto _ : state) {
    state.PauseTiming();
    full.PutBack();
    {
      std::shared_ptr<web::Plant> plant = full.Load();
      web::ReturnsDesk recording(full.Folder(), 91173);
      for (int k = 1; k <= kBatch; ++k) {
        recording.Record(*plant, FullPlant::Form(k), {"bench", "127.0.0.1"});
      }
    }
    web::ReturnsDesk desk(full.Folder(), 91173);
    state.ResumeTiming();
    if (!desk.EnterWaiting()) state.SkipWithError("the drive was in use");
  }
}
BENCHMARK(BM_EnterWaitingReturns)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ticket entry's writes of `count` tickets: each one group, the files
// synced after it, as zolwot leaves each ticket.
void TicketEntryWrites(benchmark::State& state, int count) {
  FullPlant& full = Plant();
  for (auto _ : state) {
    state.PauseTiming();
    full.PutBack();
    DataFiles files(full.Folder(), PosixFileSystem());
    files.Open({DataFile::kParts, DataFile::kEquipment, DataFile::kControl, DataFile::kHistory,
                DataFile::kIndex});
    int16_t history = HistoryCountOfLength(files.history().LengthBytes());
    state.ResumeTiming();
    for (int k = 1; k <= count; ++k) {
      CompletedTicket ticket;
      ticket.part_id = PartIdentifier(k);
      ticket.part_number = k;
      ticket.part = files.parts().Read(k);
      ticket.maintenance_date = 91171;
      ticket.man_hours = 2.5f;
      EnterCompletedTicket(files, ticket, ++history);
      files.SyncAll();
    }
    state.PauseTiming();
    files.CloseAll();
    state.ResumeTiming();
  }
}
void BM_TicketEntryOneTicket(benchmark::State& state) { TicketEntryWrites(state, 1); }
void BM_TicketEntryHundredTickets(benchmark::State& state) { TicketEntryWrites(state, kBatch); }
BENCHMARK(BM_TicketEntryOneTicket)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TicketEntryHundredTickets)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bench
}  // namespace zol
