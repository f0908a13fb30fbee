// A run-time failure of the platform (disk, printer, arithmetic), carried to
// the program's error trap with its condition code.
#ifndef ZOL_BASE_CONDITION_H_
#define ZOL_BASE_CONDITION_H_

#include <stdexcept>
#include <string>
#include <vector>

namespace zol {

// Condition codes the error trap knows by name.
enum ConditionCode {
  kOverflow = 6,
  kSubscriptOutOfRange = 9,
  kDivisionByZero = 11,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
};

// Thrown where a platform failure happens; caught once per program.
class Condition : public std::runtime_error {
 public:
  Condition(int code, const std::string& detail, std::vector<std::string> notes = {})
      : std::runtime_error(detail), code_(code), notes_(std::move(notes)) {}
  int code() const { return code_; }
  // What the operator is shown under the trap's lines (the printer command
  // and what it said, the file that failed), one text line each.
  const std::vector<std::string>& notes() const { return notes_; }
  // The operating system's error number behind it (0 when none), for the
  // programs that tell the system's own reason in their messages.
  int system_error() const { return system_error_; }
  Condition& WithSystemError(int err) {
    system_error_ = err;
    return *this;
  }

 private:
  int code_;
  std::vector<std::string> notes_;
  int system_error_ = 0;
};

// The operator's input ended (line mode): nothing more is written, the files
// are closed and the program exits with status 3.
class EndOfInput : public std::runtime_error {
 public:
  EndOfInput() : std::runtime_error("end of input") {}
};

// The operator asked to stop (Ctrl-C, the terminal closed, a kill): the
// files are closed as they stand and the program ends.
class Interrupted : public std::runtime_error {
 public:
  Interrupted() : std::runtime_error("interrupted") {}
};

// Maps an errno of a data file operation to its condition code.
int DataFileCondition(int err);
// Maps an errno of a printer operation to its condition code.
int PrinterCondition(int err);

}  // namespace zol

#endif  // ZOL_BASE_CONDITION_H_
