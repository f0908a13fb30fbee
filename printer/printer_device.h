// Where the printer's bytes go: a file, a device, a FIFO or a spooler
// command ("|command"). Every wait has an end: a device that takes no byte
// for the printer timeout ($ZOL_PRINTER_TIMEOUT seconds, 30 unless set) is
// a device timeout (condition 24), a FIFO nobody reads the same; a stop
// signal ends every wait within a tenth of a second (Interrupted).
//
// A spooler runs in a process group of its own, its standard output goes
// nowhere and its standard error is kept aside: the first line it wrote
// there is shown under the error trap's lines when it fails. It fails
// (condition 25) when it ends before the printer closes it, or ends with a
// status other than 0, or leaves bytes unread.
#ifndef ZOL_PRINTER_PRINTER_DEVICE_H_
#define ZOL_PRINTER_PRINTER_DEVICE_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace zol {

// The printer timeout in milliseconds, from $ZOL_PRINTER_TIMEOUT (seconds,
// a fraction allowed); 30 s when unset or not a positive number.
int PrinterTimeoutMs();

class PrinterDevice {
 public:
  PrinterDevice(std::string setting, int timeout_ms);
  ~PrinterDevice() { Abandon(); }
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  bool is_open() const { return fd_ >= 0; }
  // Opens the file or device, or starts the spooler. Throws a Condition:
  // 68 when there is no such device (or the command is empty), 24 when a
  // FIFO finds no reader in time.
  void Open();
  // Sends every byte, waiting while the device is busy.
  void Write(const std::string& bytes);
  // Waits until a spooler has read every byte sent so far (other devices
  // have them once written).
  void Drain();
  // Closes the device; a spooler is given the end of its input and waited
  // for, within the timeout.
  void Close();
  // Closes at once; a spooler is killed. Nothing is thrown.
  void Abandon() noexcept;

  // What the operator is shown under the trap's lines: the printer setting
  // and, for a spooler, the first line of its standard error.
  std::vector<std::string> Notes() const;

 private:
  bool is_spooler() const { return !setting_.empty() && setting_[0] == '|'; }
  void OpenPath();
  void StartSpooler();
  [[noreturn]] void Fail(int code, const std::string& detail);
  // Waits up to `slice_ms` for the descriptor to take bytes (a stop ends
  // the wait); true when it can.
  bool WaitWritable(int slice_ms);
  // True when the spooler has ended (its status kept).
  bool SpoolerEnded();
  size_t UnreadBytes() const;
  std::string FirstErrorLine() const;

  std::string setting_;
  int timeout_ms_;
  int fd_ = -1;
  int spooler_input_ = -1;   // a spooler's end of its pipe, kept to count unread bytes
  int spooler_errors_ = -1;  // what the spooler wrote on its standard error
  pid_t spooler_ = -1;
  int spooler_status_ = 0;
  bool spooler_ended_ = false;
};

}  // namespace zol

#endif  // ZOL_PRINTER_PRINTER_DEVICE_H_
