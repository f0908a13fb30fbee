/*
 * Converts the history file's length into a record count, fractions rounded by ToInt16.
 */
#include "workorder/history_count.h"

#include "common/number_format.h"
#include "common/records.h"

namespace zol {

int16_t HistoryCountOfLength(uint64_t length_bytes) {
  return ToInt16(static_cast<double>(length_bytes) / static_cast<double>(HistoryRecord::kLength));
}

}  // namespace zol
