/*
 * Keeps the screen in memory as a grid of coloured cells with a cursor, and hands it to a Frontend
 * to show. Output goes through Put, which wraps and scrolls, and a Refresh follows. The reading
 * methods meet in ReadChecked, which repeats the prompt until the answer can be stored and holds
 * no comma; ReadNumber adds its own loop for answers that are not numbers or do not fit. Typed
 * input is gathered key by key, other input a line at a time, and the end of input or an interrupt
 * leaves as an exception.
 */
#include "console/console.h"

#include <unistd.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/condition.h"
#include "base/cp437.h"
#include "base/number_format.h"
#include "base/signals.h"

namespace zol {
namespace {

// The operator's wording of the reading routine's refusals.
constexpr const char* kCommaRefused = "COMMAS ARE NOT ACCEPTED; PLEASE RE-ENTER";
constexpr const char* kNumberRefused = "NUMBER EXPECTED; PLEASE RE-ENTER";
constexpr const char* kRangeRefused = "NUMBER OUT OF RANGE; PLEASE RE-ENTER";

// The files hold code page 437: an answer with a character it has no byte
// for is refused, never stored with a "?" in its place. The character is
// named by its Unicode number, as the screen cannot show it.
std::string UnstorableRefused(char32_t c) {
  // U+FFFD is the Unicode replacement character, which stands for undecodable bytes, so naming its
  // number would tell the operator nothing.
  if (c == 0xFFFD) return "THE ANSWER IS NOT UTF-8 TEXT; PLEASE RE-ENTER";
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(c));
  return std::string("THE CHARACTER ") + number +
         " IS NOT IN THE PC CHARACTER SET; PLEASE RE-ENTER";
}

// Terminal typing stops at the length an entry line of the old keyboard
// routine took; line mode takes the whole line.
constexpr size_t kMaxTypedLength = 255;

}  // namespace

// Blank text counts as 0. An exponent may be marked E or D, and since strtod does not know D, the
// text is rebuilt first: " -1.5D+003 " becomes "-1.5e+3", giving -1500. A sign or point without a
// digit is refused, and so is text left over after the number.
bool ParseNumber(const std::string& text, double* value) {
  size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  while (n > i && text[n - 1] == ' ') --n;
  std::string body = text.substr(i, n - i);
  if (body.empty()) {
    *value = 0;
    return true;
  }
  size_t p = 0;
  if (body[p] == '+' || body[p] == '-') ++p;
  size_t digits = 0;
  bool point = false;
  for (; p < body.size(); ++p) {
    char c = body[p];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  std::string normal = body.substr(0, p);
  if (p < body.size()) {
    char e = static_cast<char>(std::toupper(static_cast<unsigned char>(body[p])));
    if (e != 'E' && e != 'D') return false;
    ++p;
    std::string exponent;
    if (p < body.size() && (body[p] == '+' || body[p] == '-')) exponent += body[p++];
    size_t exponent_digits = 0;
    bool any_digit = false;
    for (; p < body.size() && std::isdigit(static_cast<unsigned char>(body[p])); ++p) {
      any_digit = true;
      if (body[p] == '0' && exponent_digits == 0) continue;  // 1E003 is 1E3
      exponent += body[p];
      ++exponent_digits;
    }
    if (!any_digit || p != body.size()) return false;
    // The loop skips leading zeros, so 1E000 arrives here with no digits and needs one put back.
    if (exponent_digits == 0) exponent += '0';
    // Cuts a long exponent to 9999 but keeps its sign, which is already past the range of a
    // double: 1E12345 still overflows and 1E-12345 still gives 0.
    if (exponent_digits > 4)
      exponent = exponent.substr(0, exponent.size() - exponent_digits) + "9999";
    normal += "e" + exponent;
  }
  *value = std::strtod(normal.c_str(), nullptr);
  // Infinity passes here; ReadNumber refuses it as out of range.
  return !std::isnan(*value);
}

Console::Console(std::unique_ptr<Frontend> frontend) : frontend_(std::move(frontend)) {
  for (auto& row : screen_.cells) row.fill(Cell{' ', screen_.fg, screen_.bg});
}

// Only the low four bits count, so 17 acts as 1. Cells already written keep their colours.
void Console::SetColours(int fg, int bg) {
  screen_.fg = static_cast<uint8_t>(fg & 15);
  screen_.bg = static_cast<uint8_t>(bg & 15);
}

void Console::Clear() {
  frontend_->Clearing(screen_, screen_.column > 0);
  for (auto& row : screen_.cells) row.fill(Cell{' ', screen_.fg, screen_.bg});
  screen_.row = 0;
  screen_.column = 0;
  frontend_->Refresh(screen_);
}

void Console::Scroll() {
  for (int r = 1; r < kScreenRows; ++r) screen_.cells[r - 1] = screen_.cells[r];
  screen_.cells[kScreenRows - 1].fill(Cell{' ', screen_.fg, screen_.bg});
}

void Console::NewLine() {
  // The frontend must see the finished row before Scroll moves it.
  frontend_->LineLeft(screen_, screen_.row);
  screen_.column = 0;
  if (screen_.row == kScreenRows - 1) {
    Scroll();
  } else {
    ++screen_.row;
  }
}

void Console::Put(unsigned char ch) {
  // Wrapping waits for the next character, so the column may rest at 80. A text of exactly 80
  // characters followed by NewLine therefore moves down one row, not two.
  if (screen_.column >= kScreenColumns) NewLine();
  screen_.cells[screen_.row][screen_.column] = Cell{ch, screen_.fg, screen_.bg};
  ++screen_.column;
}

void Console::Write(const std::string& text) {
  for (char c : text) Put(static_cast<unsigned char>(c));
  frontend_->Refresh(screen_);
}

void Console::Write(int value) { Write(ListForm(value)); }
void Console::Write(float value) { Write(ListForm(value)); }

void Console::TextLine(const std::string& text) {
  Write(text);
  NewLine();
  frontend_->Refresh(screen_);
}

void Console::EmptyLine() {
  NewLine();
  frontend_->Refresh(screen_);
}

void Console::FullWidthLine(const std::string& text) {
  Write(text);
  while (screen_.column < kScreenColumns) Put(' ');
  NewLine();
  frontend_->Refresh(screen_);
}

void Console::BarLine() { TextLine(std::string(kScreenColumns, '_')); }

void Console::Tab(int column) {
  if (column < 1) column = 1;
  if (column > kScreenColumns) column = kScreenColumns;
  // Columns count from 1 here and from 0 in the screen. Tab(10) with 12 cells filled finds 12 > 9,
  // so it starts a new line and puts nine blanks.
  if (screen_.column > column - 1) NewLine();
  while (screen_.column < column - 1) Put(' ');
  frontend_->Refresh(screen_);
}

void Console::Beep() { frontend_->Bell(screen_); }

int Console::cursor_column() const { return screen_.column + 1; }

void Console::Suspend() { frontend_->Suspend(); }
void Console::Finish() { frontend_->Finish(screen_); }

// Edits one answer on the screen until Enter. unstorable_of_char runs in step with typed, holding
// 0 for a character that can be stored, so a bad character removed with backspace no longer
// counts; Enter reports the first one still there.
std::string Console::ReadLineTyped(char32_t* unstorable) {
  // The typed text occupies consecutive cells from where the prompt ended.
  std::string typed;
  std::vector<char32_t> unstorable_of_char;
  int start_row = screen_.row, start_column = screen_.column;
  for (;;) {
    frontend_->Refresh(screen_);
    Key key = frontend_->ReadKey();
    switch (key.kind) {
      case Key::kEnter:
        NewLine();
        frontend_->Refresh(screen_);
        for (char32_t c : unstorable_of_char) {
          if (c != 0) {
            *unstorable = c;
            break;
          }
        }
        return typed;
      case Key::kEndOfInput:
        throw EndOfInput();
      case Key::kInterrupt:
        throw Interrupted();
      case Key::kBackspace: {
        if (typed.empty()) break;
        // Counts cells from the start of the prompt's row: with start_column 75 and ten characters
        // typed, the last one is at 84, which is row start_row + 1, column 4.
        int linear = start_column + static_cast<int>(typed.size()) - 1;
        int row = start_row + linear / kScreenColumns;
        int column = linear % kScreenColumns;
        typed.pop_back();
        unstorable_of_char.pop_back();
        if (row < 0 || row >= kScreenRows) break;
        screen_.cells[row][column] = Cell{' ', screen_.fg, screen_.bg};
        screen_.row = row;
        screen_.column = column;
        break;
      }
      case Key::kChar: {
        if (typed.size() >= kMaxTypedLength) {
          frontend_->Bell(screen_);
          break;
        }
        // Worked out before Put changes the cursor. When the screen scrolls, the start of the
        // answer moves up a row, and backspace would otherwise clear the wrong cell.
        bool will_scroll = screen_.column >= kScreenColumns && screen_.row == kScreenRows - 1;
        Put(key.ch);
        if (will_scroll) --start_row;
        typed.push_back(static_cast<char>(key.ch));
        unstorable_of_char.push_back(key.unstorable);
        break;
      }
      case Key::kNone:
        break;
    }
  }
}

std::string Console::ReadLine(char32_t* unstorable) {
  *unstorable = 0;
  if (frontend_->interactive()) return ReadLineTyped(unstorable);
  std::string line;
  if (!frontend_->ReadLine(&line)) throw EndOfInput();
  std::string stored = Utf8ToCp437(line, unstorable);
  // Line input is not typed on this screen, so the answer is written after the prompt here.
  Write(stored);
  NewLine();
  frontend_->Refresh(screen_);
  return stored;
}

void Console::Refuse(const std::string& message) { TextLine(message); }

std::string Console::ReadChecked(const std::string& shown_prompt) {
  for (;;) {
    // A stop asked for while the program worked ends it here, before any
    // more input is read.
    StopPoint();
    // Before the prompt: a printer condition found here shows on its own
    // lines, and the prompt is shown whole after it.
    if (before_read_) before_read_();
    Write(shown_prompt);
    char32_t unstorable;
    std::string line = ReadLine(&unstorable);
    if (unstorable != 0) {
      Refuse(UnstorableRefused(unstorable));
    } else if (line.find(',') != std::string::npos) {
      Refuse(kCommaRefused);
    } else {
      return line;
    }
  }
}

// Asks again until the answer is a number that fits the type; the range checks come before the
// casts, because an out-of-range conversion is undefined.
template <typename T>
T Console::ReadNumber(const std::string& shown_prompt, bool integer) {
  for (;;) {
    std::string line = ReadChecked(shown_prompt);
    double value;
    if (!ParseNumber(line, &value)) {
      Refuse(kNumberRefused);
      continue;
    }
    if (integer) {
      // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The range is tested after
      // rounding, so 32767.4 is accepted and 32767.5 is refused.
      double rounded = value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
      if (rounded < -32768 || rounded > 32767) {
        Refuse(kRangeRefused);
        continue;
      }
      return static_cast<T>(rounded);
    }
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) {
      Refuse(kRangeRefused);
      continue;
    }
    return static_cast<T>(value);
  }
}

std::string Console::ReadText(const std::string& prompt) { return ReadChecked(prompt + "? "); }
std::string Console::ReadTextBare(const std::string& prompt) { return ReadChecked(prompt); }

int16_t Console::ReadInteger(const std::string& prompt) {
  return ReadNumber<int16_t>(prompt + "? ", true);
}

float Console::ReadSingle(const std::string& prompt) {
  return ReadNumber<float>(prompt + "? ", false);
}

// The answer is read as a number and dropped. Enter alone counts as 0 and goes on, while a word is
// refused and the prompt comes again.
void Console::Pause(const std::string& prompt) { ReadNumber<float>(prompt + "? ", false); }
void Console::PauseBare(const std::string& prompt) { ReadNumber<float>(prompt, false); }

}  // namespace zol
