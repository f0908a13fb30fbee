// Each program's handler of run-time failures: the condition's message on
// the current screen, the bells, and then either a resume (printer out of
// paper, device unavailable) or the end of the interrupted work.
#ifndef ZOL_RUN_ERROR_TRAP_H_
#define ZOL_RUN_ERROR_TRAP_H_

#include <string>
#include <vector>

#include "console/console.h"
#include "printer/printer.h"

namespace zol {

enum class ProgramKind { kMainMenu, kReports, kWorkOrder };

class ErrorTrap : public DeviceTrouble {
 public:
  ErrorTrap(ProgramKind program, Console& console) : program_(program), console_(console) {}

  // Conditions 27 and 68: the message and the notes, then the operator
  // readies the device and presses Enter; the caller retries.
  void AwaitDevice(int code, const std::vector<std::string>& notes) override;

  // Every other condition: the message, the termination line with the code,
  // the notes of the condition (see SetNotes) and the Enter-key pause. The
  // caller then ends its work as its program does (shutdown, or the return
  // to the main menu).
  void ShowTermination(int code);
  // The lines the next termination shows under the trap's lines (what the
  // failed printer command said, the file that failed); shown once.
  void SetNotes(std::vector<std::string> notes) { notes_ = std::move(notes); }

  // The message line of a condition in this program, empty when it has none.
  std::string MessageOf(int code) const;

 private:
  void Open();
  void ShowNotes(const std::vector<std::string>& notes);
  ProgramKind program_;
  Console& console_;
  std::vector<std::string> notes_;
};

}  // namespace zol

#endif  // ZOL_RUN_ERROR_TRAP_H_
