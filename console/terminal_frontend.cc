// A real terminal: the 80 x 25 screen drawn in its top-left corner with the
// palette's colours and the code page 437 glyphs, typing key by key.
//
// Backgrounds 8 to 15 are drawn as their dark counterparts (yellow as
// brown), as a PC's text screen showed them while the top bit of the
// attribute meant blinking: white on bright yellow cannot be read. With
// NO_COLOR set (and not empty) the terminal's own colours are used, and a
// cell on another background than the screen's (a title bar, a warning
// line) is drawn in reverse video so that it still stands out.
#include <ncurses.h>
#include <poll.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/cp437.h"
#include "base/signals.h"
#include "console/console.h"

namespace zol {
namespace {

constexpr int kCursesOfPalette[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                     COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The ANSI colour number of each of the palette's first eight colours.
constexpr int kAnsiOfPalette[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The screen's own background, blue; cells on it or on black are plain.
constexpr int kScreenBackground = 1;

constexpr const char* kTooSmall =
    "The PM system needs a terminal of at least 80 columns and 25 lines";

bool NoColourWanted() {
  const char* setting = std::getenv("NO_COLOR");
  return setting != nullptr && setting[0] != '\0';
}

// A cell drawn without colours stands out when its background is not the
// screen's own.
bool StandsOut(uint8_t bg) { return (bg & 7) != kScreenBackground && (bg & 7) != 0; }

// The escape that sets a cell's look for the last screen left standing.
std::string SgrOf(const Cell& cell, bool colours) {
  if (!colours) {
    std::string sgr = "\x1b[0";
    if (cell.fg & 8) sgr += ";1";
    if (StandsOut(cell.bg)) sgr += ";7";
    return sgr + "m";
  }
  return "\x1b[" + std::to_string((cell.fg & 8 ? 90 : 30) + kAnsiOfPalette[cell.fg & 7]) + ";" +
         std::to_string(40 + kAnsiOfPalette[cell.bg & 7]) + "m";
}

// Wide characters need a UTF-8 character type. Only the character type is
// taken from the environment: numbers are read and written with a point
// whatever the operator's language.
void EnsureUtf8Locale() {
  const char* current = std::setlocale(LC_CTYPE, "");
  if (current && (std::strstr(current, "UTF-8") || std::strstr(current, "utf8"))) return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "");
}

// The terminal was closed under the program (the pane or window is gone):
// its reads report the hang-up instead of waiting.
bool TerminalGone() {
  struct pollfd input = {0, POLLIN, 0};
  if (::poll(&input, 1, 0) <= 0) return false;
  return (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Where the operator's next key lands: a row filled to column 80 continues
// on the next one.
void CursorOf(const Screen& screen, int* row, int* column) {
  *row = screen.row;
  *column = screen.column;
  if (*column < kScreenColumns) return;
  if (*row < kScreenRows - 1) {
    ++*row;
    *column = 0;
  } else {
    *column = kScreenColumns - 1;
  }
}

class TerminalFrontend : public Frontend {
 public:
  TerminalFrontend() : colours_(!NoColourWanted()) { EnsureUtf8Locale(); }

  // Takes the terminal; false with the reason when it cannot be used.
  bool Start(std::string* why_not) {
    SCREEN* terminal = newterm(nullptr, stdout, stdin);
    if (!terminal) {
      const char* name = std::getenv("TERM");
      *why_not =
          std::string("The PM system cannot use this terminal (TERM=") + (name ? name : "") + ")";
      return false;
    }
    active_ = true;
    const char* cursor_address = tigetstr("cup");
    if (cursor_address == nullptr || cursor_address == reinterpret_cast<char*>(-1)) {
      Stop();
      *why_not = "The PM system cannot use this terminal: it cannot place the cursor";
      return false;
    }
    if (TooSmall()) {
      int columns = COLS, lines = LINES;
      Stop();
      *why_not = std::string(kTooSmall) + ";\nthis one has " + std::to_string(columns) +
                 " columns and " + std::to_string(lines) +
                 " lines. Make it larger (for example with\nresize -s 25 80, or in the "
                 "terminal's settings) and start again.";
      return false;
    }
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    timeout(200);
    LetInterruptKeyStop(0);
    def_prog_mode();
    if (colours_ && has_colors()) {
      start_color();
      use_default_colors();  // outside the 80 x 25 screen the terminal keeps its own colours
    }
    return true;
  }
  ~TerminalFrontend() override { Stop(); }

  bool interactive() const override { return true; }
  void LineLeft(const Screen&, int) override {}
  void Clearing(const Screen&, bool) override {}
  void Bell(const Screen&) override { beep(); }

  void Refresh(const Screen& screen) override {
    Resume();
    Paint(screen);
  }

  bool ReadLine(std::string*) override { return false; }

  Key ReadKey() override {
    Resume();
    for (;;) {
      if (StopRequested()) return Key{Key::kInterrupt, 0};
      wint_t wc;
      int kind = get_wch(&wc);
      if (kind == ERR) {
        // The poll timed out (look at the signals again), or the terminal
        // is gone, which ends the program as its hang-up signal does.
        if (TerminalGone()) return Key{Key::kInterrupt, 0};
        continue;
      }
      if (kind == KEY_CODE_YES) {
        if (wc == KEY_ENTER) return Key{Key::kEnter, 0};
        if (wc == KEY_BACKSPACE || wc == KEY_DC) return Key{Key::kBackspace, 0};
        if (wc == KEY_RESIZE) Resized();
        continue;
      }
      if (wc == '\n' || wc == '\r') return Key{Key::kEnter, 0};
      if (wc == 8 || wc == 127) return Key{Key::kBackspace, 0};
      if (wc == 3) return Key{Key::kInterrupt, 0};
      if (wc == 4) return Key{Key::kEndOfInput, 0};
      if (wc < 0x20) continue;
      char32_t typed = static_cast<char32_t>(wc);
      return Key{Key::kChar, GlyphToCp437(typed), HasCp437Byte(typed) ? 0 : typed};
    }
  }

  // The next program of the system takes the terminal over at once: the
  // terminal gets its own modes back, but the screen stays as it is (the
  // "LINKING" line) until that program draws its first screen.
  void Suspend() override {
    if (!active_ || suspended_) return;
    refresh();
    reset_shell_mode();
    std::fflush(stdout);
    suspended_ = true;
  }

  // The terminal's own screen comes back after the program's; the last
  // screen (the goodbye lines) is drawn on it again so that it stays. From
  // the cursor's line down the terminal's own colours are back, so that what
  // the shell writes next is plain and starts on a line of its own.
  void Finish(const Screen& screen) override {
    if (!active_) return;
    Stop();
    int row = screen.row < kScreenRows ? screen.row : kScreenRows - 1;
    if (screen.column > 0) ++row;  // the cursor's line holds text
    std::string text = "\x1b[H\x1b[2J";
    for (int r = 0; r < row && r < kScreenRows; ++r) {
      for (int c = 0; c < kScreenColumns; ++c) {
        const Cell& cell = screen.cells[r][c];
        text += SgrOf(cell, colours_);
        text += Cp437ToUtf8(std::string(1, static_cast<char>(cell.ch)));
      }
      text += "\x1b[0m\r\n";
    }
    text += "\x1b[0m\x1b[J";
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }

 private:
  void Stop() {
    if (!active_) return;
    suspended_ = false;
    endwin();
    active_ = false;
  }

  // After a hand-over that did not take place the program goes on here.
  void Resume() {
    if (!suspended_) return;
    reset_prog_mode();
    suspended_ = false;
  }

  bool TooSmall() const { return LINES < kScreenRows || COLS < kScreenColumns; }

  // Draws the cells that changed since the last time, then the cursor.
  void Paint(const Screen& screen) {
    if (TooSmall()) {
      ShowTooSmall();
    } else {
      for (int r = 0; r < kScreenRows; ++r) {
        for (int c = 0; c < kScreenColumns; ++c) {
          const Cell& cell = screen.cells[r][c];
          const Cell& old = painted_.cells[r][c];
          if (!painted_valid_ || cell.ch != old.ch || cell.fg != old.fg || cell.bg != old.bg)
            Draw(r, c, cell);
        }
      }
      int row, column;
      CursorOf(screen, &row, &column);
      move(row, column);
    }
    painted_ = screen;
    painted_valid_ = !TooSmall();
    refresh();
  }

  // The terminal changed its size: the screen is drawn again in full, or
  // the operator is asked for a larger terminal while it is too small.
  void Resized() {
    painted_valid_ = false;
    erase();
    Paint(painted_);
  }

  void ShowTooSmall() {
    erase();
    mvaddstr(0, 0, kTooSmall);  // wrapped at the terminal's edge
    refresh();
  }

  int PairOf(uint8_t fg, uint8_t bg, attr_t* extra) {
    bool bright = COLORS >= 16;
    *extra = (fg & 8) && !bright ? A_BOLD : A_NORMAL;
    if (!colours_) {
      *extra = fg & 8 ? A_BOLD : A_NORMAL;
      if (StandsOut(bg)) *extra |= A_REVERSE;
      return 0;
    }
    int& pair = pair_of_[fg & 15][bg & 15];
    if (pair != 0 || !has_colors()) return pair;
    if (next_pair_ >= COLOR_PAIRS) return 0;
    int curses_fg = kCursesOfPalette[fg & 7] + ((fg & 8) && bright ? 8 : 0);
    int curses_bg = kCursesOfPalette[bg & 7];
    init_pair(static_cast<short>(next_pair_), static_cast<short>(curses_fg),
              static_cast<short>(curses_bg));
    pair = next_pair_++;
    return pair;
  }

  void Draw(int r, int c, const Cell& cell) {
    attr_t extra;
    int pair = PairOf(cell.fg, cell.bg, &extra);
    wchar_t glyph[2] = {static_cast<wchar_t>(Cp437Glyph(cell.ch)), 0};
    cchar_t cc;
    setcchar(&cc, glyph, extra, static_cast<short>(pair), nullptr);
    mvadd_wch(r, c, &cc);
  }

  const bool colours_;
  bool active_ = false;
  bool suspended_ = false;
  Screen painted_;
  bool painted_valid_ = false;
  int pair_of_[16][16] = {};
  int next_pair_ = 1;
};

}  // namespace

std::unique_ptr<Frontend> MakeTerminalFrontend(std::string* why_not) {
  auto frontend = std::make_unique<TerminalFrontend>();
  if (!frontend->Start(why_not)) return nullptr;
  return frontend;
}

}  // namespace zol
