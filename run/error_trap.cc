/*
 * Turns an error code into a red operator screen, either a wait for a device or the notice that
 * the system has ended. Both paths open the screen the same way, add the text for the code if
 * there is one, and stop at a pause. The program kind held by the trap alters the wording and the
 * number of beeps.
 */
#include "run/error_trap.h"

#include "base/condition.h"
#include "base/number_format.h"

namespace zol {
namespace {

constexpr const char* kStars = "*************************  ";

}  // namespace

// An empty result means there is no text for this code in this program, and both callers then
// leave the line out.
std::string ErrorTrap::MessageOf(int code) const {
  bool main_menu = program_ == ProgramKind::kMainMenu;
  switch (code) {
    case kOverflow:
      return main_menu ? "" : "OVERFLOW";
    case kSubscriptOutOfRange:
      return main_menu ? "" : "SUBSCRIPT OUT OF RANGE";
    case kDivisionByZero:
      return main_menu ? "" : "DIVISION BY ZERO";
    case kDeviceTimeout:
      return "DEVICE TIMEOUT";
    case kDeviceFault:
      return "DEVICE FAULT";
    case kOutOfPaper:
      return main_menu ? "PRINTER OUT OF PAPER" : std::string(kStars) + "PRINTER OUT OF PAPER";
    case kDeviceIoError:
      return "DEVICE INPUT/OUTPUT ERROR";
    case kDiskFull:
      return std::string(kStars) + "DISK FULL";
    case kDeviceUnavailable:
      return std::string(kStars) + "DEVICE UNAVAILABLE";
    case kDiskNotReady:
      return "DISK NOT READY";
    case kDiskMediaError:
      return "DISK MEDIA ERROR";
    default:
      return "";
  }
}

void ErrorTrap::Open() {
  console_.SetColours(kWhite, kRed);
  console_.FullWidthLine();
  console_.EmptyLine();
  int bells = program_ == ProgramKind::kMainMenu ? 3 : 5;
  for (int i = 0; i < bells; ++i) console_.Beep();
}

void ErrorTrap::ShowNotes(const std::vector<std::string>& notes) {
  for (const std::string& note : notes) console_.TextLine(note);
}

// The notes shown here are the caller's; those stored in notes_ stay untouched for a later
// termination screen.
void ErrorTrap::AwaitDevice(int code, const std::vector<std::string>& notes) {
  Open();
  std::string message = MessageOf(code);
  if (!message.empty()) console_.TextLine(message);
  ShowNotes(notes);
  if (code == kOutOfPaper) {
    console_.Pause(program_ == ProgramKind::kMainMenu
                       ? "************************** LOAD PAPER & HIT THE ENTER KEY"
                       : "*************************  LOAD PAPER & HIT THE ENTER KEY");
  } else {
    console_.Pause("*************************  MAKE DEVICE READY & HIT THE ENTER KEY");
  }
}

// A code without text, such as kOverflow in the main menu, is still identified by its number in
// the termination line.
void ErrorTrap::ShowTermination(int code) {
  Open();
  std::string message = MessageOf(code);
  if (!message.empty()) console_.TextLine(message);
  console_.EmptyLine();
  console_.TextLine("THE PM SYSTEM HAS BEEN TERMINATED WITH AN ERROR CONDITION # " +
                    ListForm(code));
  // The swap empties notes_ before anything is printed, so a second termination screen does not
  // repeat these notes.
  std::vector<std::string> notes;
  notes.swap(notes_);
  ShowNotes(notes);
  console_.Pause("HIT THE ENTER KEY TO PROCEED");
}

}  // namespace zol
