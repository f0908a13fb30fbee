#include "printer/printer.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "base/condition.h"
#include "base/cp437.h"
#include "base/number_format.h"
#include "base/signals.h"

namespace zol {
namespace {

constexpr size_t kBufferLimit = 1 << 16;
constexpr int kPrinterColumns = 80;

std::string PrinterSetting() {
  const char* setting = std::getenv("ZOL_PRINTER");
  return setting && *setting ? setting : "LPT1.PRN";
}

bool Utf8Wanted() {
  const char* charset = std::getenv("ZOL_PRINTER_CHARSET");
  if (!charset) return false;
  std::string value;
  for (const char* p = charset; *p; ++p) value += static_cast<char>(std::tolower(*p));
  return value == "utf-8" || value == "utf8";
}

// Code page 437 to UTF-8, keeping the printer's control codes.
std::string AsUtf8(const std::string& bytes) {
  std::string out;
  for (char b : bytes) {
    if (b == '\r' || b == '\n' || b == '\f') {
      out.push_back(b);
    } else {
      out += Cp437ToUtf8(std::string(1, b));
    }
  }
  return out;
}

}  // namespace

Printer::Printer(DeviceTrouble& trouble) : trouble_(trouble), utf8_(Utf8Wanted()) {}

Printer::~Printer() {
  try {
    Close();
  } catch (...) {
    // At the end of a run nothing can be done about the device any more.
  }
}

void Printer::Print(const char* text) { Print(text, std::strlen(text)); }

void Printer::Print(const char* text, size_t size) {
  if (static_cast<size_t>(column_) + size <= static_cast<size_t>(kPrinterColumns)) {
    buffer_.append(text, size);  // fits the line: no line end on the way
    column_ += static_cast<int>(size);
    if (buffer_.size() >= kBufferLimit) Flush();
    return;
  }
  for (size_t i = 0; i < size; ++i) {
    if (column_ >= kPrinterColumns) EndLine();
    buffer_.push_back(text[i]);
    ++column_;
  }
  if (buffer_.size() >= kBufferLimit) Flush();
}

void Printer::Print(int value) { Print(ListForm(value)); }
void Printer::Print(float value) { Print(ListForm(value)); }

void Printer::Tab(int column) {
  if (column < 1) column = 1;
  if (column > kPrinterColumns) column = kPrinterColumns;
  if (column_ > column - 1) EndLine();
  // The blanks always fit the line: the column is at most the last one.
  buffer_.append(static_cast<size_t>(column - 1 - column_), ' ');
  column_ = column - 1;
  if (buffer_.size() >= kBufferLimit) Flush();
}

void Printer::EndLine() {
  // Every printed line is a point where a stop of the program takes effect.
  StopPoint();
  buffer_ += "\r\n";
  column_ = 0;
}

void Printer::FormFeedLine() {
  buffer_ += "\f\r\n";
  column_ = 0;
}

void Printer::FormFeed() {
  buffer_ += "\f";
  column_ = 0;
}

void Printer::Flush() {
  if (buffer_.empty()) return;
  // Taken out first: the operator's prompt of a resumable failure flushes
  // again, and must find nothing left to send twice.
  std::string held;
  held.swap(buffer_);
  Send(utf8_ ? AsUtf8(held) : held);
  // The buffer's room is kept for the next lines, unless the operator's
  // prompt above printed into a new one meanwhile.
  if (buffer_.empty()) {
    held.clear();
    buffer_.swap(held);
  }
}

template <typename Operation>
void Printer::OnDevice(Operation operation) {
  for (;;) {
    try {
      if (!device_) device_ = std::make_unique<PrinterDevice>(PrinterSetting(), PrinterTimeoutMs());
      device_->Open();
      operation(*device_);
      return;
    } catch (const Condition& condition) {
      device_.reset();
      int code = condition.code();
      if (code != kOutOfPaper && code != kDeviceUnavailable) {
        buffer_.clear();
        column_ = 0;
        throw;
      }
      // The same bytes again, on the device as it now is.
      trouble_.AwaitDevice(code, condition.notes());
    }
  }
}

void Printer::Send(const std::string& bytes) {
  OnDevice([&bytes](PrinterDevice& device) { device.Write(bytes); });
}

void Printer::Deliver() {
  Flush();
  if (device_) OnDevice([](PrinterDevice& device) { device.Drain(); });
}

void Printer::Close() {
  Flush();
  if (!device_) return;
  try {
    device_->Close();
  } catch (const Condition&) {
    device_.reset();
    throw;
  }
  device_.reset();
}

void Printer::Abandon() noexcept {
  buffer_.clear();
  column_ = 0;
  device_.reset();
}

}  // namespace zol
