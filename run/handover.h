// The SharedState and the hand-over by which zolmnu, zolrpt and zolwot start
// one another: the running program is replaced by its sibling executable,
// found beside its own, and the state travels in the environment.
#ifndef ZOL_RUN_HANDOVER_H_
#define ZOL_RUN_HANDOVER_H_

#include <cstdint>
#include <string>

namespace zol {

struct SharedState {
  float today = 0;  // DayNumber
  float today_month = 0;
  float today_day = 0;
  float today_year = 0;    // two-digit
  int16_t start_flag = 0;  // 1 when started by another program of the system
  char drive_letter = 0;
};

inline constexpr const char* kMainProgram = "zolmnu";
inline constexpr const char* kReportsProgram = "zolrpt";
inline constexpr const char* kWorkOrderProgram = "zolwot";

// The state handed over to this program, if any.
bool ReceiveSharedState(SharedState* state);

// Text form of the state as it travels; exposed for tests. A text that is
// malformed, or holds a state no start-up can have produced (see handover.cc),
// decodes to nothing: the program takes itself as started by hand.
std::string EncodeSharedState(const SharedState& state);
bool DecodeSharedState(const std::string& text, SharedState* state);

// Replaces the running program by `program` with the state. Returns only
// when the program cannot be started (condition 53 is thrown).
[[noreturn]] void StartProgram(const std::string& program, const SharedState& state);

// The folder of the running executable (its siblings live there).
std::string ProgramFolder();

}  // namespace zol

#endif  // ZOL_RUN_HANDOVER_H_
