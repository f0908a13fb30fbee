// The history sort on files in reverse date order (the worst order there
// is): against one plain read and rewrite of the same file, the floor of
// any sort that leaves the file on disk, and on small files against the old
// sort that exchanged records on disk pair by pair and started its scan
// again after every exchange. That one grows with the cube of the records
// out of order: 300 records take it seconds here, 1000 would take minutes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/records.h"
#include "bench/dataset.h"
#include "console/console.h"
#include "reports/history_sort.h"
#include "storage/data_files.h"
#include "storage/file_system.h"
#include "storage/record_file.h"
#include "tests/testing.h"

namespace zol {
namespace bench {
namespace {

// The benchmarks' data drive; its folder is set for each benchmark.
constexpr char kDrive = 'Q';

// The bytes of a history file of `count` records, newest first.
std::string ReversedHistory(int count) {
  DatasetPlan plan;
  plan.size.history = count;
  std::string bytes;
  bytes.reserve(static_cast<size_t>(count) * HistoryRecord::kLength);
  for (int n = 1; n <= count; ++n) bytes += MakeHistory(plan, n).Encode();
  return bytes;
}

// Synced, so that the next sync measured does not pay for this write.
void WriteWhole(const std::string& path, const std::string& bytes) {
  std::unique_ptr<RawFile> file = OpenPosixFile(path);
  file->Truncate(0);
  file->WriteAt(0, bytes);
  file->Sync();
}

bool InDateOrder(const std::string& bytes) {
  float previous = 0;
  for (size_t at = 0; at < bytes.size(); at += HistoryRecord::kLength) {
    float date = HistoryRecord::Decode(bytes.substr(at, HistoryRecord::kLength)).pm_date;
    if (date < previous) return false;
    previous = date;
  }
  return true;
}

// A console whose screen goes nowhere: the sort shows its message.
std::unique_ptr<Console> SilentConsole() {
  return std::make_unique<Console>(
      MakeLineFrontend([](std::string*) { return false; }, [](const std::string&) {}));
}

// The old sort, step by step, one read or write of the file a record: read
// record i and keep it, read record i + 1; when i's date is later, write
// them back exchanged and start again at 1.
void OldRestartSort(RawFile& file) {
  const size_t length = HistoryRecord::kLength;
  auto read = [&file, length](uint64_t n) { return file.ReadAt((n - 1) * length, length); };
  uint64_t i = 1;
  for (;;) {
    std::string kept = read(i);
    if (kept.size() < length) return;
    std::string next = read(i + 1);
    if (next.size() < length) return;
    if (HistoryRecord::Decode(kept).pm_date > HistoryRecord::Decode(next).pm_date) {
      file.WriteAt((i - 1) * length, next);
      file.WriteAt(i * length, kept);
      i = 1;
    } else {
      ++i;
    }
  }
}

void BM_SortHistoryFile(benchmark::State& state) {
  testing::TempDir dir;
  ::setenv("ZOL_DRIVE_Q", dir.path().c_str(), 1);
  std::string reversed = ReversedHistory(static_cast<int>(state.range(0)));
  std::string path = dir / kHistoryFile;
  auto console = SilentConsole();
  for (auto _ : state) {
    state.PauseTiming();
    WriteWhole(path, reversed);
    DataFiles files(kDrive);
    files.Open({DataFile::kHistory});
    state.ResumeTiming();
    SortHistoryFile(*console, files);
    state.PauseTiming();
    files.CloseAll();
    state.ResumeTiming();
  }
  if (!InDateOrder(testing::ReadFileBytes(path))) state.SkipWithError("not in date order");
  ::unsetenv("ZOL_DRIVE_Q");
}
BENCHMARK(BM_SortHistoryFile)
    ->Arg(100)
    ->Arg(200)
    ->Arg(300)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The sort's work in memory alone, without the file's read and replace.
void BM_SortHistoryBytes(benchmark::State& state) {
  std::string reversed = ReversedHistory(static_cast<int>(state.range(0)));
  std::string bytes;
  for (auto _ : state) {
    state.PauseTiming();
    bytes = reversed;
    state.ResumeTiming();
    SortHistoryBytes(&bytes);
  }
  if (!InDateOrder(bytes)) state.SkipWithError("not in date order");
}
BENCHMARK(BM_SortHistoryBytes)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Reads the whole file and writes it back whole, synced as the sort syncs.
void BM_HistoryReadRewriteFloor(benchmark::State& state) {
  testing::TempDir dir;
  std::string path = dir / kHistoryFile;
  WriteWhole(path, ReversedHistory(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::unique_ptr<RawFile> file = OpenPosixFile(path);
    std::string bytes = file->ReadAt(0, static_cast<size_t>(file->Size()));
    file->WriteAt(0, bytes);
    file->Sync();
  }
}
BENCHMARK(BM_HistoryReadRewriteFloor)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Reads the whole file and puts a copy in its place that a crash cannot
// tear: a new file in the same folder, synced, renamed over the old one,
// the folder synced. The floor of any sort that must leave either the old
// file or the sorted one whole; a new file's first sync costs about twice
// the sync of pages rewritten in place.
void BM_HistoryReplaceFloor(benchmark::State& state) {
  testing::TempDir dir;
  std::string path = dir / kHistoryFile;
  WriteWhole(path, ReversedHistory(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::string bytes;
    {
      std::unique_ptr<RawFile> file = OpenPosixFile(path);
      bytes = file->ReadAt(0, static_cast<size_t>(file->Size()));
    }
    {
      std::unique_ptr<RawFile> copy = OpenPosixFile(path + ".new");
      copy->WriteAt(0, bytes);
      copy->Sync();
    }
    if (std::rename((path + ".new").c_str(), path.c_str()) != 0) state.SkipWithError("rename");
    int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(folder);
    ::close(folder);
  }
}
BENCHMARK(BM_HistoryReplaceFloor)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_OldRestartSort(benchmark::State& state) {
  testing::TempDir dir;
  std::string path = dir / kHistoryFile;
  std::string reversed = ReversedHistory(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    WriteWhole(path, reversed);
    std::unique_ptr<RawFile> file = OpenPosixFile(path);
    state.ResumeTiming();
    OldRestartSort(*file);
  }
  if (!InDateOrder(testing::ReadFileBytes(path))) state.SkipWithError("not in date order");
}
BENCHMARK(BM_OldRestartSort)->Arg(100)->Arg(200)->Arg(300)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace bench
}  // namespace zol
