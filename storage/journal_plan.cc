/*
 * Reduces a group's held writes to a few large ones without touching a file.
 * KeepLastWriteOfEachRecord looks across the whole group, clears included, while PlanRuns treats
 * each clear as a boundary for all files and sorts and joins only the writes between two clears.
 * Both sort light keys or positions instead of the writes, which own their record bytes.
 */
#include "storage/journal_plan.h"

#include <algorithm>
#include <functional>

namespace zol {
namespace {

// Files go by address, not by name; std::less orders unrelated pointers, where a plain < need not.
bool InFileOrder(const HeldWrite& x, const HeldWrite& y) {
  if (x.file != y.file) return std::less<const JournaledFile*>()(x.file, y.file);
  return x.record < y.record;
}

// The steps for writes[begin, end), none of them a clear.
void PlanWrites(std::vector<HeldWrite>& writes, size_t begin, size_t end,
                std::vector<ApplyStep>* steps) {
  std::vector<size_t> order(end - begin);
  for (size_t i = 0; i < order.size(); ++i) order[i] = begin + i;
  std::stable_sort(order.begin(), order.end(),
                   [&writes](size_t a, size_t b) { return InFileOrder(writes[a], writes[b]); });
  for (size_t i = 0; i < order.size();) {
    HeldWrite& head = writes[order[i]];
    ApplyStep step{head.file, false, head.record, std::move(head.bytes)};
    size_t next = i + 1;
    for (; next < order.size(); ++next) {
      HeldWrite& write = writes[order[next]];
      // A run starting at record 1 expects 2, then 3. A repeated record breaks it and becomes a
      // later step, so its last bytes win.
      if (write.file != head.file || write.record != head.record + static_cast<long>(next - i))
        break;
      step.records += write.bytes;
    }
    steps->push_back(std::move(step));
    i = next;
  }
}

}  // namespace

void KeepLastWriteOfEachRecord(std::vector<HeldWrite>* writes) {
  struct Key {
    const JournaledFile* file;
    long record;
    size_t at;
  };
  std::vector<Key> keys;
  keys.reserve(writes->size());
  for (size_t i = 0; i < writes->size(); ++i) {
    const HeldWrite& write = (*writes)[i];
    if (!write.clear) keys.push_back({write.file, write.record, i});
  }
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.file != b.file) return std::less<const JournaledFile*>()(a.file, b.file);
    if (a.record != b.record) return a.record < b.record;
    return a.at < b.at;
  });
  std::vector<bool> superseded(writes->size(), false);
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    // Holds across a clear too: of A1x, A-, A1y the first goes, as the clear would wipe it anyway.
    superseded[keys[i].at] =
        keys[i].file == keys[i + 1].file && keys[i].record == keys[i + 1].record;
  }
  size_t kept = 0;
  for (size_t i = 0; i < writes->size(); ++i) {
    if (superseded[i]) continue;
    // Skips moving a string onto itself, which could lose its bytes.
    if (kept != i) (*writes)[kept] = std::move((*writes)[i]);
    ++kept;
  }
  writes->resize(kept);
}

std::vector<ApplyStep> PlanRuns(std::vector<HeldWrite>&& writes) {
  std::vector<ApplyStep> steps;
  for (size_t begin = 0; begin < writes.size();) {
    if (writes[begin].clear) {
      steps.push_back({writes[begin].file, true, 0, std::string()});
      ++begin;
      continue;
    }
    size_t end = begin;
    while (end < writes.size() && !writes[end].clear) ++end;
    PlanWrites(writes, begin, end, &steps);
    begin = end;
  }
  return steps;
}

}  // namespace zol
