// The number of records in PM$HISTY.DAT as zolwot counts it: a 16-bit
// integer, so the history holds at most 32767 records for this program.
#ifndef ZOL_PLANT_HISTORY_COUNT_H_
#define ZOL_PLANT_HISTORY_COUNT_H_

#include <cstdint>

namespace zol {

inline constexpr int16_t kHistoryCapacity = 32767;
// From this count on every ticket warns that the history should be archived.
inline constexpr int16_t kHistoryWarningCount = 2000;

// The file length divided by the record length, rounded to the nearest whole
// number; a file too long for 16 bits is condition 6.
int16_t HistoryCountOfLength(uint64_t length_bytes);

}  // namespace zol

#endif  // ZOL_PLANT_HISTORY_COUNT_H_
