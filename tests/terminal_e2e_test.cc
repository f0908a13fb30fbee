// zolmnu and the programs it hands over to, in a real terminal: tmux runs
// them in a pane of a chosen size, keys are typed with send-keys and the
// screen is read back with capture-pane. Skipped where tmux is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "plant/data_check.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::FileExists;
using testing::ProgramPath;
using testing::ReadFileBytes;
using testing::RunProgram;
using testing::SplitLines;
using testing::TempDir;

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool HaveTmux() { return testing::RunCommand(testing::Command({"tmux", "-V"})).status == 0; }

// Waits (at most 20 seconds, a bound for a loaded machine, not a measure)
// until the condition holds.
bool WaitUntil(const std::function<bool()>& condition) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  return condition();
}

struct Colours {
  int fg = -1;  // palette numbers; -1 is the terminal's own colour
  int bg = -1;
  bool operator==(const Colours& o) const { return fg == o.fg && bg == o.bg; }
};

// The palette number of each ANSI colour 0..7.
constexpr int kPaletteOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The colours of each cell of each row of a screen captured with its escape
// codes (a row goes on in the colours the one before it ended in).
std::vector<std::vector<Colours>> ParseColours(const std::vector<std::string>& rows) {
  std::vector<std::vector<Colours>> screen;
  Colours now;
  for (const std::string& row : rows) {
    std::vector<Colours>& cells = screen.emplace_back();
    for (size_t i = 0; i < row.size();) {
      if (row[i] == '\x1b' && i + 1 < row.size() && row[i + 1] == '[') {
        size_t end = row.find('m', i);
        if (end == std::string::npos) break;
        std::stringstream codes(row.substr(i + 2, end - i - 2));
        std::string code;
        std::vector<int> list;
        while (std::getline(codes, code, ';'))
          list.push_back(code.empty() ? 0 : std::atoi(code.c_str()));
        if (list.empty()) list.push_back(0);
        for (size_t k = 0; k < list.size(); ++k) {
          int c = list[k];
          if (c == 0)
            now = Colours{};
          else if (c >= 30 && c <= 37)
            now.fg = kPaletteOfAnsi[c - 30];
          else if (c >= 90 && c <= 97)
            now.fg = kPaletteOfAnsi[c - 90] + 8;
          else if (c >= 40 && c <= 47)
            now.bg = kPaletteOfAnsi[c - 40];
          else if (c >= 100 && c <= 107)
            now.bg = kPaletteOfAnsi[c - 100] + 8;
          else if (c == 39)
            now.fg = -1;
          else if (c == 49)
            now.bg = -1;
          else if (c == 1 && now.fg >= 0 && now.fg < 8)
            now.fg += 8;
          else if (c == 38 || c == 48)
            k += (k + 1 < list.size() && list[k + 1] == 5) ? 2 : 4;
        }
        i = end + 1;
        continue;
      }
      unsigned char lead = static_cast<unsigned char>(row[i]);
      i += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;  // one cell per character
      cells.push_back(now);
    }
  }
  return screen;
}

// A tmux server of its own (its socket in the folder) with one pane running
// a program in that folder. The program's exit status and the terminal's
// modes after it are written to the files "status" and "stty" of the
// folder; the pane then stays open.
class Terminal {
 public:
  Terminal(const TempDir& dir, int columns, int lines, const std::string& program,
           const std::string& before = "")
      : dir_(dir), socket_(dir / "tmux.socket") {
    std::string inner = "echo $$ > pid; exec " + ProgramPath(program);
    std::string command = "cd " + Quote(dir.path()) + " && " + before + "sh -c " + Quote(inner) +
                          "; s=$?; stty -a > stty; echo $s > status; sleep 600";
    Tmux({"-f", "/dev/null", "new-session", "-d", "-s", "t", "-x", std::to_string(columns), "-y",
          std::to_string(lines), command});
    pane_ = std::atoi(Tmux({"display", "-p", "-t", "t", "#{pane_pid}"}).c_str());
  }
  // The pane's processes go first: they may ignore the hang-up that the
  // end of the server (or of the pane) sends them, and the pane's wait
  // would outlive the test.
  ~Terminal() {
    if (pane_ > 0) ::kill(-pane_, SIGKILL);
    Tmux({"kill-server"});
  }

  void Type(const std::string& text) { Tmux({"send-keys", "-t", "t", "-l", text}); }
  void Press(const std::string& key) { Tmux({"send-keys", "-t", "t", key}); }
  void Answer(const std::string& text) {
    if (!text.empty()) Type(text);
    Press("Enter");
  }
  void Resize(int columns, int lines) {
    Tmux({"resize-window", "-t", "t", "-x", std::to_string(columns), "-y", std::to_string(lines)});
  }
  void ClosePane() { Tmux({"kill-pane", "-t", "t"}); }
  // Everything written to the pane from now on goes to the file.
  void Record(const std::string& path) {
    Tmux({"pipe-pane", "-t", "t", "-o", "cat >> " + Quote(path)});
  }

  std::vector<std::string> Rows() { return SplitLines(Tmux({"capture-pane", "-p", "-t", "t"})); }
  // The rows with the escapes that set their colours and attributes.
  std::vector<std::string> RowsWithEscapes() {
    return SplitLines(Tmux({"capture-pane", "-p", "-e", "-N", "-t", "t"}));
  }
  // Row n (1-based) without its trailing blanks.
  std::string Row(int n) {
    std::vector<std::string> rows = Rows();
    return n - 1 < static_cast<int>(rows.size()) ? rows[n - 1] : "";
  }
  std::vector<Colours> RowColours(int n) {
    std::vector<std::vector<Colours>> rows = ParseColours(RowsWithEscapes());
    return n - 1 < static_cast<int>(rows.size()) ? rows[n - 1] : std::vector<Colours>{};
  }
  // The cursor as 0-based column and row.
  std::pair<int, int> Cursor() {
    int x = -1, y = -1;
    std::sscanf(Tmux({"display", "-p", "-t", "t", "#{cursor_x} #{cursor_y}"}).c_str(), "%d %d", &x,
                &y);
    return {x, y};
  }
  bool Shows(const std::string& text) {
    for (const std::string& row : Rows()) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  }
  bool WaitFor(const std::string& text) {
    return WaitUntil([&] { return Shows(text); });
  }
  bool WaitForRow(int n, const std::string& text) {
    return WaitUntil([&] { return Row(n) == text; });
  }
  bool WaitForCursor(int x, int y) {
    return WaitUntil([&] { return Cursor() == std::make_pair(x, y); });
  }
  int Pid() {
    WaitUntil([&] { return !ReadFileBytes(dir_ / "pid").empty(); });
    return std::atoi(ReadFileBytes(dir_ / "pid").c_str());
  }
  // The program's exit status once it has ended, -1 if it does not end.
  int Status() {
    if (!WaitUntil(
            [&] { return ReadFileBytes(dir_ / "status").find('\n') != std::string::npos; })) {
      return -1;
    }
    return std::atoi(ReadFileBytes(dir_ / "status").c_str());
  }
  // The terminal's line editing is back: its input is echoed and read
  // line by line.
  bool ModesRestored() {
    std::stringstream modes(ReadFileBytes(dir_ / "stty"));
    std::string word;
    bool echo = false, icanon = false;
    while (modes >> word) {
      if (!word.empty() && word.back() == ';') word.pop_back();
      echo = echo || word == "echo";
      icanon = icanon || word == "icanon";
    }
    return echo && icanon;
  }

 private:
  // What a tmux command prints (its error output is not wanted).
  std::string Tmux(const std::vector<std::string>& arguments) {
    testing::Command tmux({"tmux", "-S", socket_});
    tmux.argv.insert(tmux.argv.end(), arguments.begin(), arguments.end());
    return testing::RunCommand(tmux).out;
  }

  const TempDir& dir_;
  std::string socket_;
  int pane_ = 0;  // the pane's first process, leader of its process group
};

constexpr const char* kWelcomePrompt =
    "                     HIT 'ENTER' KEY TO FIRE UP THE PM SYSTEM";
constexpr const char* kDatePrompt =
    "ENTER TODAY'S DATE IN DDMMMYY FORMAT (7AR) - EXAMPLE:  22JUN91   ?";
constexpr const char* kMainMenuTitle =
    "MAIN MENU   MAIN MENU   MAIN MENU   MAIN MENU   MAIN MENU   MAIN MENU  MAIN MENU";
constexpr const char* kMainMenuPrompt = "TYPE MAIN MENU OPTION NOW; THEN HIT ENTER/RETURN KEY: ?";

// From the welcome screen to the main menu, checking where the cursor waits.
void StartToMainMenu(Terminal& terminal) {
  ASSERT_TRUE(terminal.WaitFor(kWelcomePrompt));
  terminal.Answer("");
  ASSERT_TRUE(terminal.WaitFor(kDatePrompt));
  terminal.Answer("22JUN91");
  ASSERT_TRUE(terminal.WaitFor("INPUT DRIVE LETTER"));
  terminal.Answer("C");
  ASSERT_TRUE(terminal.WaitForRow(16, kMainMenuPrompt));
}

void ExpectRowColours(Terminal& terminal, int row, Colours colours, int from = 0, int to = 80) {
  std::vector<Colours> cells = terminal.RowColours(row);
  ASSERT_GE(static_cast<int>(cells.size()), to) << "row " << row;
  std::string wrong;
  for (int c = from; c < to; ++c) {
    if (!(cells[c] == colours)) {
      wrong += " " + std::to_string(c + 1) + ":" + std::to_string(cells[c].fg) + "," +
               std::to_string(cells[c].bg);
    }
  }
  EXPECT_EQ(wrong, "") << "row " << row << ", columns not in " << colours.fg << "," << colours.bg;
}

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  }
  TempDir dir_;
};

// The welcome screen, the date screen and the main menu: the texts where the
// dialogue puts them, the colour pairs, and the cursor after each prompt
// (two columns after the prompt text, the welcome prompt's right after it).
TEST_F(TerminalTest, StartScreensInTheirColoursWithTheCursorAfterThePrompt) {
  Terminal terminal(dir_, 80, 25, "zolmnu");
  ASSERT_TRUE(terminal.WaitFor(kWelcomePrompt));
  EXPECT_EQ(terminal.Row(3), "                                WELCOME TO THE");
  EXPECT_TRUE(terminal.WaitForCursor(79, 24));
  ExpectRowColours(terminal, 3, {7, 1});
  ExpectRowColours(terminal, 4, {15, 1});
  ExpectRowColours(terminal, 25, {15, 1}, 0, 79);

  terminal.Answer("");
  ASSERT_TRUE(terminal.WaitForRow(8, kDatePrompt));
  EXPECT_TRUE(terminal.WaitForCursor(67, 7));
  ExpectRowColours(terminal, 2, {7, 4});
  ExpectRowColours(terminal, 3, {7, 1});

  // A wrong date: the conversion's reason, the refusal, the prompt again.
  terminal.Answer("31feb91");
  ASSERT_TRUE(terminal.WaitFor("DATE INPUT ERROR; PLEASE RE-ENTER"));
  EXPECT_EQ(terminal.Row(8), std::string(kDatePrompt) + " 31feb91");
  EXPECT_EQ(terminal.Row(9), "INCORRECT DD DAY ENTERED");
  EXPECT_EQ(terminal.Row(10), "DATE INPUT ERROR; PLEASE RE-ENTER");
  EXPECT_TRUE(terminal.WaitForRow(19, kDatePrompt));

  terminal.Answer("22JUN91");
  ASSERT_TRUE(terminal.WaitFor("INPUT DRIVE LETTER"));
  terminal.Answer("C");
  ASSERT_TRUE(terminal.WaitForRow(16, kMainMenuPrompt));
  EXPECT_EQ(terminal.Row(2), kMainMenuTitle);
  EXPECT_TRUE(terminal.WaitForCursor(56, 15));
  for (int row : {1, 2, 3}) ExpectRowColours(terminal, row, {7, 4});
  ExpectRowColours(terminal, 5, {7, 1});
}

// Typing past column 80 goes on at the start of the next row, Backspace
// takes characters back across that wrap, and the cursor follows.
TEST_F(TerminalTest, TypingWrapsAndBackspaceCrossesTheWrap) {
  Terminal terminal(dir_, 80, 25, "zolmnu");
  StartToMainMenu(terminal);
  terminal.Type("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");  // 24 fit after the prompt
  ASSERT_TRUE(terminal.WaitForRow(17, "YZ0123"));
  EXPECT_EQ(terminal.Row(16), std::string(kMainMenuPrompt) + " ABCDEFGHIJKLMNOPQRSTUVWX");
  EXPECT_TRUE(terminal.WaitForCursor(6, 16));
  for (int i = 0; i < 6; ++i) terminal.Press("BSpace");
  // All 80 columns still full: the next key lands at the start of row 17.
  EXPECT_TRUE(terminal.WaitForCursor(0, 16));
  EXPECT_EQ(terminal.Row(17), "");
  terminal.Press("BSpace");
  terminal.Press("BSpace");
  ASSERT_TRUE(terminal.WaitForCursor(78, 15));
  EXPECT_EQ(terminal.Row(16), std::string(kMainMenuPrompt) + " ABCDEFGHIJKLMNOPQRSTUV");
  terminal.Type("e");  // lower case works: the answer is upper-cased
  terminal.Press("BSpace");
  terminal.Press("BSpace");
  terminal.Answer("");
  ASSERT_TRUE(terminal.WaitFor("OPTION INPUT ERROR; PLEASE ENTER AGAIN"));
}

// Letters beyond ASCII are shown as typed and stored as their code page 437
// bytes; an answer with one that code page 437 lacks is refused.
TEST_F(TerminalTest, TypedLettersBeyondAsciiAreStoredInCodePage437) {
  Terminal terminal(dir_, 80, 25, "zolmnu");
  StartToMainMenu(terminal);
  terminal.Answer("E");
  ASSERT_TRUE(terminal.WaitFor("TYPE EQUIPMENT MENU OPTION NOW"));
  terminal.Answer("A");
  ASSERT_TRUE(terminal.WaitFor("OTHERWISE HIT 'ENTER' TO RETURN TO THE EQUIPMENT MENU: ?"));
  terminal.Answer("pump1");
  ASSERT_TRUE(terminal.WaitFor("EQUIPMENT DESCRIPTION (20A): ?"));
  // The euro sign has no byte in code page 437: the answer is refused with
  // the character named, and typed again without it.
  terminal.Type("Pump \u00E9\u263A \u00BD\u20AC");
  ASSERT_TRUE(terminal.WaitFor("EQUIPMENT DESCRIPTION (20A): ? Pump \u00E9\u263A \u00BD?"));
  terminal.Press("Enter");
  ASSERT_TRUE(
      terminal.WaitFor("THE CHARACTER U+20AC IS NOT IN THE PC CHARACTER SET; PLEASE RE-ENTER"));
  terminal.Type("Pump \u00E9\u263A \u00BD");
  terminal.Press("Enter");
  for (const char* prompt :
       {"DEPARTMENT (6A):?", "COMMENT LINE 1 (40A): ?", "COMMENT LINE 2 (40A): ?",
        "COMMENT LINE 3 (40A): ?", "COMMENT LINE 4 (40A): ?",
        "EQUIPMENT PURCHASE DATE DDMMMYY FORMAT (7A): ?"}) {
    ASSERT_TRUE(terminal.WaitFor(prompt)) << prompt;
    terminal.Answer("");
  }
  // The add's first prompt is still on the screen from before: wait for the
  // record itself.
  std::string equipment;
  for (int tries = 0; tries < 500 && equipment.size() < 214; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    equipment = ReadFileBytes(dir_ / "C/PM$EQUIP.DAT");
  }
  ASSERT_GE(equipment.size(), 28u);
  EXPECT_EQ(equipment.substr(0, 28), "PM$PUMP1Pump \x82\x01 \xAB           ");
}

// W hands over to zolwot and its empty answer back to zolmnu: the screen
// never goes back to the terminal's own one in between, and keys typed
// ahead reach the next program.
TEST_F(TerminalTest, HandOversKeepTheScreenAndTheKeysTypedAhead) {
  Terminal terminal(dir_, 80, 25, "zolmnu");
  StartToMainMenu(terminal);
  std::string log = dir_ / "pane.log";
  terminal.Record(log);
  terminal.Type("W");
  terminal.Press("Enter");
  terminal.Press("Enter");
  terminal.Type("E");
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor("TYPE EQUIPMENT MENU OPTION NOW"));
  ASSERT_TRUE(WaitUntil([&] {
    return ReadFileBytes(log).find("TYPE EQUIPMENT MENU OPTION NOW") != std::string::npos;
  }));
  std::string written = ReadFileBytes(log);
  EXPECT_NE(written.find("LINKING TO WORKORDER UPDATE MODULE"), std::string::npos);
  EXPECT_NE(written.find("COMPLETED WORK ORDER TICKET DATA ENTRY MODULE"), std::string::npos);
  EXPECT_EQ(written.find("\x1b[?1049l"), std::string::npos)
      << "the terminal's own screen came back";
}

// Ctrl-C at a prompt, a kill and a hang-up end the program with status 130,
// its message on a line of its own under the prompt, the terminal's modes
// restored.
TEST_F(TerminalTest, InterruptsEndTheProgramCleanly) {
  for (int signal_number : {0, SIGTERM, SIGHUP}) {
    TempDir dir;
    Terminal terminal(dir, 80, 25, "zolmnu");
    StartToMainMenu(terminal);
    terminal.Type("abc");
    ASSERT_TRUE(terminal.WaitForRow(16, std::string(kMainMenuPrompt) + " abc"));
    if (signal_number == 0) {
      terminal.Press("C-c");
    } else {
      ::kill(terminal.Pid(), signal_number);
    }
    EXPECT_EQ(terminal.Status(), 130) << "signal " << signal_number;
    EXPECT_TRUE(terminal.ModesRestored()) << "signal " << signal_number;
    EXPECT_TRUE(terminal.WaitForRow(17, "interrupted: the PM system stopped, files closed"))
        << "signal " << signal_number;
    EXPECT_EQ(terminal.Row(16), std::string(kMainMenuPrompt) + " abc");
  }
}

// Ctrl-C while report 11 NEW works, no key being read then (its print-out
// waits on a spooler that takes nothing): the program ends at once with
// status 130, the terminal's modes restored and the files whole.
TEST_F(TerminalTest, CtrlCStopsAReportWhileItWorks) {
  std::string make =
      "timeout 60 " + ProgramPath("zoldataset") + " --size 2000 " + (dir_ / "C") + " >/dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0);
  Terminal terminal(dir_, 80, 25, "zolmnu", "ZOL_PRINTER='|sleep 1000' ");
  StartToMainMenu(terminal);
  terminal.Answer("R");
  ASSERT_TRUE(terminal.WaitFor("ENTER REPORT NUMBER IF PRINTER IS TURNED ON"));
  terminal.Answer("11");
  ASSERT_TRUE(terminal.WaitFor("PLEASE ENTER 'NEW' OR 'OLD' (3AR):"));
  terminal.Answer("NEW");
  // Issuing the orders, or printing them on the cleared screen.
  ASSERT_TRUE(
      WaitUntil([&] { return terminal.Shows("PLEASE STANDBY") || !terminal.Shows("(3AR):"); }));
  terminal.Press("C-c");
  EXPECT_EQ(terminal.Status(), 130);
  EXPECT_TRUE(terminal.ModesRestored());
  DataCheck check = CheckDataFolder(dir_ / "C");
  EXPECT_TRUE(check.consistent()) << (check.problems.empty() ? "" : check.problems[0]);
}

// The terminal closed under a program whose shell ignores the hang-up: the
// program sees its terminal gone and ends instead of waiting for keys.
TEST_F(TerminalTest, ClosedTerminalEndsTheProgram) {
  Terminal terminal(dir_, 80, 25, "zolmnu", "trap '' HUP; ");
  StartToMainMenu(terminal);
  terminal.ClosePane();
  EXPECT_EQ(terminal.Status(), 130);
}

// The usual 80 x 24 is one line short: the refusal names the size found and
// how to get 25 lines.
TEST_F(TerminalTest, TooSmallTerminalGetsAClearMessage) {
  Terminal terminal(dir_, 80, 24, "zolmnu");
  EXPECT_EQ(terminal.Status(), 1);
  EXPECT_TRUE(
      terminal.Shows("The PM system needs a terminal of at least 80 columns and 25 lines;"));
  EXPECT_TRUE(
      terminal.Shows("this one has 80 columns and 24 lines. Make it larger (for example with"));
  EXPECT_TRUE(terminal.Shows("resize -s 25 80, or in the terminal's settings) and start again."));
  EXPECT_TRUE(terminal.ModesRestored());
  EXPECT_FALSE(FileExists(dir_ / "C/PM$CNTRL.DAT"));
}

TEST_F(TerminalTest, ATerminalTooNarrowIsNamedToo) {
  Terminal terminal(dir_, 79, 30, "zolmnu");
  EXPECT_EQ(terminal.Status(), 1);
  EXPECT_TRUE(terminal.Shows("this one has 79 columns and 30 lines."));
}

// A terminal made too small while the program runs asks to be enlarged;
// enlarged, it shows the whole screen again.
TEST_F(TerminalTest, ResizedTerminalIsDrawnAgain) {
  Terminal terminal(dir_, 80, 25, "zolmnu");
  StartToMainMenu(terminal);
  terminal.Resize(60, 20);
  EXPECT_TRUE(terminal.WaitFor("The PM system needs a terminal of at least 80"));
  terminal.Resize(100, 30);
  EXPECT_TRUE(terminal.WaitForRow(2, kMainMenuTitle));
  EXPECT_EQ(terminal.Row(16), kMainMenuPrompt);
  EXPECT_TRUE(terminal.WaitForCursor(56, 15));
}

// On a larger terminal the screen is in the top-left corner; the goodbye
// screen stays there after the end and the shell goes on under it.
TEST_F(TerminalTest, GoodbyeScreenStaysOnALargerTerminal) {
  Terminal terminal(dir_, 120, 40, "zolmnu");
  StartToMainMenu(terminal);
  EXPECT_EQ(terminal.Row(2), kMainMenuTitle);
  terminal.Answer("q");
  ASSERT_TRUE(
      terminal.WaitFor("TYPE 'NO' IF YOU DO NOT WANT TO PERFORM THE FILE BACK-UP PROCEDURE?"));
  terminal.Answer("no");
  EXPECT_EQ(terminal.Status(), 0);
  EXPECT_TRUE(terminal.ModesRestored());
  EXPECT_EQ(terminal.Row(2),
            "ALL FILES SHOULD BE BACKED-UP AFTER RUNNING THE PREVENTIVE MAINTENANCE SYSTEM");
  std::string faces;
  for (int i = 0; i < 80; ++i) faces += "\u263A";
  EXPECT_EQ(terminal.Row(4), faces);
  EXPECT_EQ(terminal.Row(8), "PM PREVENTIVE MAINTENANCE SYSTEM ENDED SUCCESSFULLY");
  EXPECT_EQ(terminal.Row(10), "THANK YOU FOR WORKING WITH ME!");
  ExpectRowColours(terminal, 2, {7, 4});
  ExpectRowColours(terminal, 8, {7, 1}, 0, 51);
  // From the line after the last text down the terminal's own colours are
  // back, so that the shell's prompt is plain: no cell there has a colour.
  std::vector<std::string> rows = terminal.RowsWithEscapes();
  ASSERT_GE(rows.size(), 40u);
  for (int row : {11, 12, 25, 40}) EXPECT_EQ(rows[row - 1], "") << "row " << row;
}

// Backgrounds 8 to 15 are drawn as their dark counterparts, as a PC's text
// screen showed them: the ticket entry's title bar, white on yellow (14),
// is white on brown (6). An empty NO_COLOR asks for nothing: the colours stay.
TEST_F(TerminalTest, BrightBackgroundsAreDrawnDark) {
  Terminal terminal(dir_, 80, 25, "zolmnu", "export NO_COLOR=; ");
  StartToMainMenu(terminal);
  terminal.Answer("W");
  ASSERT_TRUE(
      terminal.WaitForRow(2, "                 COMPLETED WORK ORDER TICKET DATA ENTRY MODULE"));
  ExpectRowColours(terminal, 1, {7, 6});
  ExpectRowColours(terminal, 2, {7, 6});
  ExpectRowColours(terminal, 3, {7, 6});
}

// The SGR parameters of every escape of the rows that sets a colour: a
// foreground or background of the palette or beyond it.
std::vector<std::string> ColourEscapes(const std::vector<std::string>& rows) {
  std::vector<std::string> found;
  for (const std::string& row : rows) {
    for (size_t i = row.find("\x1b["); i != std::string::npos; i = row.find("\x1b[", i + 1)) {
      size_t end = row.find('m', i);
      if (end == std::string::npos) break;
      std::stringstream codes(row.substr(i + 2, end - i - 2));
      for (std::string code; std::getline(codes, code, ';');) {
        int c = code.empty() ? 0 : std::atoi(code.c_str());
        bool colour = (c >= 30 && c <= 38) || (c >= 40 && c <= 48) || (c >= 90 && c <= 97) ||
                      (c >= 100 && c <= 107);
        if (colour) found.push_back(row.substr(i + 1, end - i));
      }
    }
  }
  return found;
}

// Whether the row (1-based) shows characters and every one of them is in
// reverse video; reverse set on an earlier row holds until an escape ends it.
bool RowInReverse(const std::vector<std::string>& rows, int n) {
  bool reverse = false;
  int shown = 0, shown_in_reverse = 0;
  for (int r = 0; r < n && r < static_cast<int>(rows.size()); ++r) {
    const std::string& row = rows[r];
    for (size_t i = 0; i < row.size();) {
      if (row[i] == '\x1b' && row.find('m', i) != std::string::npos) {
        size_t end = row.find('m', i);
        std::stringstream codes(row.substr(i + 2, end - i - 2));
        for (std::string code; std::getline(codes, code, ';');) {
          int c = code.empty() ? 0 : std::atoi(code.c_str());
          if (c == 7) reverse = true;
          if (c == 0 || c == 27) reverse = false;
        }
        i = end + 1;
        continue;
      }
      if (r == n - 1) {
        ++shown;
        if (reverse) ++shown_in_reverse;
      }
      ++i;
    }
  }
  return shown > 0 && shown == shown_in_reverse;
}

// NO_COLOR: not one colour escape on any screen; the title bars and the
// warning lines still stand out in reverse video, the rest is plain.
TEST_F(TerminalTest, NoColorDrawsInTheTerminalsOwnColoursWithReverseTitleBars) {
  Terminal terminal(dir_, 80, 25, "zolmnu", "export NO_COLOR=1; ");
  ASSERT_TRUE(terminal.WaitFor(kWelcomePrompt));
  EXPECT_EQ(ColourEscapes(terminal.RowsWithEscapes()), std::vector<std::string>{});
  terminal.Answer("");
  ASSERT_TRUE(terminal.WaitFor(kDatePrompt));
  std::vector<std::string> date_screen = terminal.RowsWithEscapes();
  EXPECT_EQ(ColourEscapes(date_screen), std::vector<std::string>{});
  EXPECT_TRUE(RowInReverse(date_screen, 2)) << "the red note about commas";
  EXPECT_FALSE(RowInReverse(date_screen, 8)) << "the date prompt";
  terminal.Answer("22JUN91");
  ASSERT_TRUE(terminal.WaitFor("INPUT DRIVE LETTER"));
  terminal.Answer("C");
  ASSERT_TRUE(terminal.WaitForRow(16, kMainMenuPrompt));
  std::vector<std::string> menu = terminal.RowsWithEscapes();
  EXPECT_EQ(ColourEscapes(menu), std::vector<std::string>{});
  for (int row : {1, 2, 3}) EXPECT_TRUE(RowInReverse(menu, row)) << "main menu title row " << row;
  for (int row : {5, 16}) EXPECT_FALSE(RowInReverse(menu, row)) << "main menu row " << row;
  terminal.Answer("W");
  ASSERT_TRUE(terminal.WaitFor("COMPLETED WORK ORDER TICKET DATA ENTRY MODULE"));
  std::vector<std::string> tickets = terminal.RowsWithEscapes();
  EXPECT_EQ(ColourEscapes(tickets), std::vector<std::string>{});
  EXPECT_TRUE(RowInReverse(tickets, 2)) << "the ticket entry's title bar";
}

// In line mode NO_COLOR changes nothing.
TEST(LineModeTest, NoColorChangesNothing) {
  const std::string input = "\n22JUN91\nC\nQ\nNO\n";
  TempDir plain, no_colour;
  testing::RunResult a = RunProgram("zolmnu", input, plain.path());
  testing::RunResult b = RunProgram("zolmnu", input, no_colour.path(), {{"NO_COLOR", "1"}});
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(a.out, b.out);
}

// The same answers in line mode and at the terminal show the same texts:
// each screen's rows at the terminal are the lines line mode writes for it.
TEST_F(TerminalTest, ScreensMatchLineMode) {
  std::vector<std::string> answers = {
      "", "22JUN91", "C",       "E", "A", "pump1", "Pump motor \u00E9", "mech", "one", "",
      "", "",        "01JAN90", "",  "V", "pump1"};
  std::string input;
  for (const std::string& answer : answers) input += answer + "\n";
  TempDir line_dir;
  testing::RunResult line_mode = RunProgram("zolmnu", input, line_dir.path());
  ASSERT_EQ(line_mode.status, 3) << line_mode.err;
  std::vector<std::string> lines = SplitLines(line_mode.out);
  size_t last_clear = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "\f") last_clear = i + 1;
  }
  std::vector<std::string> view(lines.begin() + static_cast<long>(last_clear), lines.end());
  while (!view.empty() && view.back().empty()) view.pop_back();
  ASSERT_GE(view.size(), 10u);

  Terminal terminal(dir_, 80, 25, "zolmnu");
  for (const std::string& answer : answers) terminal.Answer(answer);  // typed ahead
  ASSERT_TRUE(terminal.WaitFor(
      "HIT 'PRINT SCREEN' KEY FOR A PRINTED COPY; THEN HIT ENTER TO VIEW NEXT RECORD: ?"));
  for (size_t i = 0; i < view.size(); ++i)
    EXPECT_EQ(terminal.Row(static_cast<int>(i) + 1), view[i]) << i;
}

}  // namespace
}  // namespace zol
