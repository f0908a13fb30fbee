// Each program's handler of run-time failures: the condition's message on
// the current screen, the bells, and then either a resume (printer out of
// paper, device unavailable) or the end of the interrupted work.
#ifndef ZOL_COMMON_ERROR_TRAP_H_
#define ZOL_COMMON_ERROR_TRAP_H_

#include <string>

#include "common/console.h"
#include "common/printer.h"

namespace zol {

enum class ProgramKind { kMainMenu, kReports, kWorkOrder };

class ErrorTrap : public DeviceTrouble {
 public:
  ErrorTrap(ProgramKind program, Console& console) : program_(program), console_(console) {}

  // Conditions 27 and 68: the message, then the operator readies the device
  // and presses Enter; the caller retries.
  void AwaitDevice(int code) override;

  // Every other condition: the message, the termination line with the code
  // and the Enter-key pause. The caller then ends its work as its program
  // does (shutdown, or the return to the main menu).
  void ShowTermination(int code);

  // The message line of a condition in this program, empty when it has none.
  std::string MessageOf(int code) const;

 private:
  void Open();
  ProgramKind program_;
  Console& console_;
};

}  // namespace zol

#endif  // ZOL_COMMON_ERROR_TRAP_H_
