// The console every dialogue writes to and reads from: the screen model with
// the ways of writing a line, and the three kinds of read. What the operator
// sees and types goes through a front end (a real terminal, line mode, or a
// test), so that every dialogue runs the same under each.
#ifndef ZOL_CONSOLE_CONSOLE_H_
#define ZOL_CONSOLE_CONSOLE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "console/screen.h"

namespace zol {

// A key of the operator at a terminal.
struct Key {
  enum Kind { kChar, kBackspace, kEnter, kInterrupt, kEndOfInput, kNone };
  Kind kind = kNone;
  unsigned char ch = 0;     // code page 437 byte for kChar ('?' when it has none)
  char32_t unstorable = 0;  // the typed character when code page 437 has no byte for it
};

class Frontend {
 public:
  virtual ~Frontend() = default;
  // True when the operator types key by key into the screen.
  virtual bool interactive() const = 0;
  // The cursor left row `row` for the next one.
  virtual void LineLeft(const Screen& screen, int row) = 0;
  // The screen is about to be cleared; `in_progress` when the cursor's row
  // holds a line not yet left.
  virtual void Clearing(const Screen& screen, bool in_progress) = 0;
  virtual void Bell(const Screen& screen) = 0;
  // Shows the screen as it now is (terminal front ends).
  virtual void Refresh(const Screen& screen) = 0;
  // Line mode: the next line of input as typed (UTF-8), without its line
  // end; false at the end of input.
  virtual bool ReadLine(std::string* line) = 0;
  // Terminal mode: the next key.
  virtual Key ReadKey() = 0;
  // Gives the terminal back before another program takes it over.
  virtual void Suspend() = 0;
  // Gives the terminal back at the end of the system, leaving the last
  // screen standing on it.
  virtual void Finish(const Screen& screen) = 0;
};

// Line mode on standard input and output (or any pair of descriptors).
std::unique_ptr<Frontend> MakeLineFrontend(int input_fd, int output_fd);
// Line mode on any source of lines (false at the end) and sink of text.
using LineSource = std::function<bool(std::string*)>;
using LineSink = std::function<void(const std::string&)>;
std::unique_ptr<Frontend> MakeLineFrontend(LineSource source, LineSink sink);
// A real terminal (ncurses); none, with the reason for the operator, when
// the terminal cannot be used (smaller than 80 x 25, no cursor addressing).
std::unique_ptr<Frontend> MakeTerminalFrontend(std::string* why_not);
// Terminal mode when standard input and output are terminals, else line
// mode; none, the reason told on standard error, when the terminal cannot
// be used (the program then ends with status 1).
std::unique_ptr<Frontend> MakeDefaultFrontend();

class Console {
 public:
  explicit Console(std::unique_ptr<Frontend> frontend);

  void SetColours(int fg, int bg);
  // All cells blank in the current background, cursor to line 1, column 1.
  void Clear();
  // Writes at the cursor without ending the line (wrapping at column 80).
  void Write(const std::string& text);
  void Write(int value);    // list form
  void Write(float value);  // list form
  // Writes the text and moves to the start of the next line; a text that
  // fills the line moves the cursor once.
  void TextLine(const std::string& text);
  void EmptyLine();
  // Writes the text, fills the rest of the line with blanks in the current
  // colours and moves to the next line.
  void FullWidthLine(const std::string& text = "");
  void BarLine();  // 80 underscores
  // Moves to column n (1-based) of the line, or of the next one when the
  // cursor is already past it.
  void Tab(int column);
  void Beep();

  // Reads after the prompt text and "? ". Lines with a comma are refused and
  // asked for again.
  std::string ReadText(const std::string& prompt);
  // An integer of -32768..32767 (halves of a fraction rounded away from
  // zero); an empty line is 0; anything else is refused and asked again.
  int16_t ReadInteger(const std::string& prompt);
  float ReadSingle(const std::string& prompt);
  // An Enter-key pause: a number read whose value is thrown away.
  void Pause(const std::string& prompt);
  // The same reads with the prompt shown as it stands, without "? ".
  std::string ReadTextBare(const std::string& prompt);
  void PauseBare(const std::string& prompt);

  // Gives the terminal back before a hand-over to another program.
  void Suspend();
  // Gives the terminal back at the end, the last screen left standing.
  void Finish();
  // Runs before every prompt of a read (the printer sends what it holds).
  void SetBeforeRead(std::function<void()> hook) { before_read_ = std::move(hook); }

  const Screen& screen() const { return screen_; }
  int cursor_column() const;  // 1-based, as the tab positions count

 private:
  void Put(unsigned char ch);
  void NewLine();
  void Scroll();
  // The answer's bytes; *unstorable is the first typed character that code
  // page 437 cannot hold (0 when there is none).
  std::string ReadLine(char32_t* unstorable);
  std::string ReadLineTyped(char32_t* unstorable);
  std::string ReadChecked(const std::string& shown_prompt);
  template <typename T>
  T ReadNumber(const std::string& shown_prompt, bool integer);
  void Refuse(const std::string& message);

  std::unique_ptr<Frontend> frontend_;
  Screen screen_;
  std::function<void()> before_read_;
};

// Parses an entry as a number: blanks around it, an optional sign, digits
// with at most one point, an optional exponent (E or D). Returns false for
// anything else.
bool ParseNumber(const std::string& text, double* value);

}  // namespace zol

#endif  // ZOL_CONSOLE_CONSOLE_H_
