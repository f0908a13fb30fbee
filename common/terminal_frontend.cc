// A real terminal: the 80 x 25 screen drawn in its top-left corner with the
// palette's colours and the code page 437 glyphs, typing key by key.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <ncurses.h>

#include "common/console.h"
#include "common/cp437.h"
#include "common/signals.h"

namespace zol {
namespace {

constexpr int kCursesOfPalette[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                     COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The ANSI colour number of each of the palette's first eight colours.
constexpr int kAnsiOfPalette[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Has to run before initscr, because curses takes the character encoding from the locale. The
// environment's locale is kept if it names UTF-8; otherwise C.UTF-8 is tried, then the
// environment's again.
void EnsureUtf8Locale() {
  const char* current = std::setlocale(LC_ALL, "");
  if (current && (std::strstr(current, "UTF-8") || std::strstr(current, "utf8"))) return;
  if (!std::setlocale(LC_ALL, "C.UTF-8")) std::setlocale(LC_ALL, "");
}

// Curses runs only while active_ is true. The constructor starts it, Suspend stops it to free the
// terminal, and the next Refresh starts it again.
class TerminalFrontend : public Frontend {
 public:
  TerminalFrontend() {
    EnsureUtf8Locale();
    Start();
  }
  ~TerminalFrontend() override { Stop(); }

  bool interactive() const override { return true; }
  void LineLeft(const Screen&, int) override {}
  void Clearing(const Screen&, bool) override {}
  void Bell(const Screen&) override { beep(); }

  void Refresh(const Screen& screen) override {
    if (!active_) Start();
    for (int r = 0; r < kScreenRows; ++r) {
      for (int c = 0; c < kScreenColumns; ++c) Draw(r, c, screen.cells[r][c]);
    }
    // The console leaves the column at 80 after filling a row, so the cursor is held on the last
    // cell.
    int column = screen.column < kScreenColumns ? screen.column : kScreenColumns - 1;
    move(screen.row, column);
    refresh();
  }

  bool ReadLine(std::string*) override { return false; }

  // Waits until a usable key arrives. Start sets a 200 ms timeout, so the stop flag is looked at
  // about five times a second even when nothing is typed.
  Key ReadKey() override {
    for (;;) {
      if (StopRequested()) return Key{Key::kInterrupt, 0};
      wint_t wc;
      int kind = get_wch(&wc);
      if (kind == ERR) continue;  // the poll timed out: look at the signals again
      if (kind == KEY_CODE_YES) {
        if (wc == KEY_ENTER) return Key{Key::kEnter, 0};
        if (wc == KEY_BACKSPACE || wc == KEY_DC) return Key{Key::kBackspace, 0};
        continue;
      }
      if (wc == '\n' || wc == '\r') return Key{Key::kEnter, 0};
      if (wc == 8 || wc == 127) return Key{Key::kBackspace, 0};
      // In raw mode Ctrl-C arrives as code 3 and raises no signal, so it becomes an interrupt
      // here.
      if (wc == 3) return Key{Key::kInterrupt, 0};
      if (wc == 4) return Key{Key::kEndOfInput, 0};
      if (wc < 0x20) continue;
      return Key{Key::kChar, GlyphToCp437(static_cast<char32_t>(wc))};
    }
  }

  void Suspend() override { Stop(); }

  // The terminal's own screen comes back after the program's; the last
  // screen (the goodbye lines) is drawn on it again so that it stays.
  void Finish(const Screen& screen) override {
    if (!active_) return;
    Stop();
    std::string text = "\x1b[H\x1b[2J";
    for (int r = 0; r < kScreenRows; ++r) {
      for (int c = 0; c < kScreenColumns; ++c) {
        const Cell& cell = screen.cells[r][c];
        // Bright colours count from 90 and 100 in place of 30 and 40: foreground 12 on background
        // 1 gives 90 + 1 = 91 and 40 + 4 = 44.
        text += "\x1b[" + std::to_string((cell.fg & 8 ? 90 : 30) + kAnsiOfPalette[cell.fg & 7]) + ";" +
                std::to_string((cell.bg & 8 ? 100 : 40) + kAnsiOfPalette[cell.bg & 7]) + "m";
        text += Cp437ToUtf8(std::string(1, static_cast<char>(cell.ch)));
      }
      text += "\x1b[0m";
      // A line break after the last row could scroll the first one away.
      if (r + 1 < kScreenRows) text += "\r\n";
    }
    int row = screen.row < kScreenRows ? screen.row : kScreenRows - 1;
    text += "\x1b[" + std::to_string(row + 1) + ";1H";
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }

 private:
  void Start() {
    if (active_) return;
    if (!initscr()) {
      std::fprintf(stderr, "cannot start the terminal\n");
      std::exit(1);
    }
    active_ = true;
    if (LINES < kScreenRows || COLS < kScreenColumns) {
      // Curses has to end first, so that the message lands on the ordinary screen; std::exit would
      // not run this object's destructor.
      Stop();
      std::fprintf(stderr,
                   "The PM system needs a terminal of at least 80 columns and 25 lines "
                   "(this one has %d columns and %d lines).\n",
                   COLS, LINES);
      std::exit(1);
    }
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    timeout(200);
    if (has_colors()) start_color();
    // Pairs are set up anew after each start, so numbers remembered from an earlier one no longer
    // hold.
    pairs_.clear();
  }

  void Stop() {
    if (!active_) return;
    endwin();
    active_ = false;
  }

  // Sets up a curses pair when a colour combination is first used and remembers it by key. With
  // fewer than 16 colours, a bright foreground becomes bold and a bright background falls back to
  // its plain colour.
  int PairOf(uint8_t fg, uint8_t bg, attr_t* extra) {
    bool bright = COLORS >= 16;
    int curses_fg = kCursesOfPalette[fg & 7] + ((fg & 8) && bright ? 8 : 0);
    int curses_bg = kCursesOfPalette[bg & 7] + ((bg & 8) && bright ? 8 : 0);
    *extra = (fg & 8) && !bright ? A_BOLD : A_NORMAL;
    int key = curses_fg * 16 + curses_bg;
    auto it = pairs_.find(key);
    if (it != pairs_.end()) return it->second;
    int pair = static_cast<int>(pairs_.size()) + 1;
    // Pair 0 is the terminal's default colours, so numbering starts at 1 and 0 serves when no
    // further pair can be had.
    if (!has_colors() || pair >= COLOR_PAIRS) return 0;
    init_pair(static_cast<short>(pair), static_cast<short>(curses_fg), static_cast<short>(curses_bg));
    pairs_[key] = pair;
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

  bool active_ = false;
  std::map<int, int> pairs_;
};

}  // namespace

std::unique_ptr<Frontend> MakeTerminalFrontend() { return std::make_unique<TerminalFrontend>(); }

}  // namespace zol
