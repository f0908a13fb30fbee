// The line printer: $ZOL_PRINTER names a file or device (opened for append)
// or "|command", a pipe to a spooler; the default is LPT1.PRN in the working
// directory (printer/printer_device.h tells how every wait on it ends). Bytes go out as a line
// printer takes them: code page 437, CR LF line ends, character 12 as form feed. With
// ZOL_PRINTER_CHARSET=utf-8 the text is sent as UTF-8 instead, for spoolers that print plain text.
#ifndef ZOL_PRINTER_PRINTER_H_
#define ZOL_PRINTER_PRINTER_H_

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "printer/printer_device.h"

namespace zol {

// Waits while the operator readies a device that failed with a resumable
// condition (27 out of paper, 68 unavailable); then the output is retried.
// `notes` name the printer (and what its command said).
class DeviceTrouble {
 public:
  virtual ~DeviceTrouble() = default;
  virtual void AwaitDevice(int code, const std::vector<std::string>& notes) = 0;
};

// Every other printer condition leaves the printer closed and what it held
// thrown away, so that one fault is shown once.

class Printer {
 public:
  explicit Printer(DeviceTrouble& trouble);
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Writes text at the print position (a line holds at most 80 columns;
  // more text continues on the next line).
  void Print(const std::string& text) { Print(text.data(), text.size()); }
  void Print(const char* text);
  void Print(const char* text, size_t size);
  void Print(int value);    // list form
  void Print(float value);  // list form
  // Moves to column n (1-based), or to column n of the next line when the
  // print position is already past it.
  void Tab(int column);
  void EndLine();
  // Character 12 as a line of its own, so the next printed line is the
  // second line of the new sheet.
  void FormFeedLine();
  // Character 12 alone, where a report ejects without a line end.
  void FormFeed();
  int column() const { return column_ + 1; }

  // Sends what is buffered to the device (before every prompt and at close).
  void Flush();
  // Flushes and waits until the device has taken every byte (a spooler has
  // read them): the end of every report, so that a printer condition shows
  // while the report is on the screen.
  void Deliver();
  // Flushes and closes the device (at a hand-over or the end).
  void Close();
  // Closes the device at once, what is buffered thrown away (a stop).
  void Abandon() noexcept;

 private:
  void Send(const std::string& bytes);
  // Runs an operation on the open device; resumable conditions wait for
  // the operator and run it again, others close the printer and go on up.
  template <typename Operation>
  void OnDevice(Operation operation);

  DeviceTrouble& trouble_;
  std::string buffer_;
  int column_ = 0;
  std::unique_ptr<PrinterDevice> device_;
  bool utf8_ = false;
};

}  // namespace zol

#endif  // ZOL_PRINTER_PRINTER_H_
