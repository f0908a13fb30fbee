// zolbench: runs the function benchmarks, then prints each ratio that the
// speed targets are stated in, measured in the same run (the machines are
// noisy, so only ratios of neighbouring figures are trusted).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A target: numerator / denominator compared with a bound.
struct Ratio {
  const char* what;
  const char* numerator;
  const char* denominator;
  enum { kAtLeast, kAtMost } sense;
  double bound;
};

const Ratio kRatios[] = {
    {"look-up, record-by-record scan / in-memory index, last of 32000 slots",
     "BM_LookUpByFileScan/32000", "BM_LookUpInIndex/32000", Ratio::kAtLeast, 1000},
    {"look-up, in-memory index, 32000 slots / 100 slots", "BM_LookUpInIndex/32000",
     "BM_LookUpInIndex/100", Ratio::kAtMost, 2},
    {"look-up, in-memory index, 100 slots / 32000 slots", "BM_LookUpInIndex/100",
     "BM_LookUpInIndex/32000", Ratio::kAtMost, 2},
    {"history sort / read-and-rewrite floor, 32767 reversed records", "BM_SortHistoryFile/32767",
     "BM_HistoryReadRewriteFloor/32767", Ratio::kAtMost, 3},
    {"history sort / crash-safe replace floor, 32767 reversed records", "BM_SortHistoryFile/32767",
     "BM_HistoryReplaceFloor/32767", Ratio::kAtMost, 3},
    {"old restart-after-exchange sort / history sort, 100 reversed records",
     "BM_OldRestartSort/100", "BM_SortHistoryFile/100", Ratio::kAtLeast, 1},
    {"old restart-after-exchange sort / history sort, 200 reversed records",
     "BM_OldRestartSort/200", "BM_SortHistoryFile/200", Ratio::kAtLeast, 1},
    {"old restart-after-exchange sort / history sort, 300 reversed records",
     "BM_OldRestartSort/300", "BM_SortHistoryFile/300", Ratio::kAtLeast, 1},
    {"old restart-after-exchange sort, 300 / 100 reversed records (cubic: about 27)",
     "BM_OldRestartSort/300", "BM_OldRestartSort/100", Ratio::kAtLeast, 1},
    {"100 returns entered / the ticket entry's writes of the same 100 tickets",
     "BM_EnterWaitingReturns", "BM_TicketEntryHundredTickets", Ratio::kAtMost, 2},
};

// Targets in time itself, for what a person waits for.
struct Limit {
  const char* what;
  const char* name;
  double seconds;
};

const Limit kLimits[] = {
    {"a return recorded (checked, appended, synced), full data set", "BM_RecordReturn", 0.050},
    {"100 waiting returns entered under the drive's lock, full data set", "BM_EnterWaitingReturns",
     1.0},
};

// The console report as usual, and each run's real time kept by name.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so that a saved report reads plainly.
  RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With --benchmark_repetitions the median stands for the figure.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type != Run::RT_Iteration && !median) continue;
      std::string name = BaseName(run);
      if (!median && medians_.count(name)) continue;
      if (median) medians_.insert(name);
      seconds_[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }

  // Prints every ratio whose two figures were measured; returns how many
  // missed their target.
  int PrintRatios() const {
    int missed = 0;
    std::printf("\nRatios (targets hold as ratios measured in the same run)\n");
    for (const Ratio& ratio : kRatios) {
      auto top = seconds_.find(ratio.numerator);
      auto bottom = seconds_.find(ratio.denominator);
      if (top == seconds_.end() || bottom == seconds_.end() || bottom->second <= 0) continue;
      double value = top->second / bottom->second;
      bool holds = ratio.sense == Ratio::kAtLeast ? value >= ratio.bound : value <= ratio.bound;
      if (!holds) ++missed;
      std::printf("  %-74s %10.1f  (target %s %g: %s)\n", ratio.what, value,
                  ratio.sense == Ratio::kAtLeast ? "at least" : "at most", ratio.bound,
                  holds ? "holds" : "MISSED");
    }
    std::printf("\nTimes\n");
    for (const Limit& limit : kLimits) {
      auto found = seconds_.find(limit.name);
      if (found == seconds_.end()) continue;
      bool holds = found->second <= limit.seconds;
      if (!holds) ++missed;
      std::printf("  %-74s %8.1f ms  (target at most %g ms: %s)\n", limit.what,
                  found->second * 1000, limit.seconds * 1000, holds ? "holds" : "MISSED");
    }
    return missed;
  }

 private:
  // "BM_X/300" of "BM_X/300/iterations:1", "BM_X/300/real_time" or of
  // the aggregate "BM_X/300_median".
  static std::string BaseName(const Run& run) {
    const std::string& args = run.run_name.args;
    return run.run_name.function_name + (args.empty() ? "" : "/" + args);
  }

  std::map<std::string, double> seconds_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.PrintRatios() == 0 ? 0 : 1;
}
