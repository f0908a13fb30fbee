/*
 * Divides in doubles so that ToInt16 receives the fraction and can round it.
 */
#include "plant/history_count.h"

#include "base/number_format.h"
#include "base/records.h"

namespace zol {

int16_t HistoryCountOfLength(uint64_t length_bytes) {
  return ToInt16(static_cast<double>(length_bytes) / static_cast<double>(HistoryRecord::kLength));
}

}  // namespace zol
