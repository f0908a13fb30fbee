// Entries typed key by key, as at a terminal: where the typed text lands on
// the screen, Backspace, the longest entry, and the keys that stop a program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/condition.h"
#include "console/console.h"

namespace zol {
namespace {

// An operator at a terminal who presses the given keys, then Ctrl-D.
class KeyedFrontend : public Frontend {
 public:
  explicit KeyedFrontend(std::vector<Key> keys) : keys_(std::move(keys)) {}
  bool interactive() const override { return true; }
  void LineLeft(const Screen&, int) override {}
  void Clearing(const Screen&, bool) override {}
  void Bell(const Screen&) override { ++bells; }
  void Refresh(const Screen&) override {}
  bool ReadLine(std::string*) override { return false; }
  Key ReadKey() override {
    return next_ < keys_.size() ? keys_[next_++] : Key{Key::kEndOfInput, 0};
  }
  void Suspend() override {}
  void Finish(const Screen&) override {}
  int bells = 0;

 private:
  std::vector<Key> keys_;
  size_t next_ = 0;
};

// Keys written as text: '<' is Backspace, '\n' is Enter, '~' is a key of
// a character that code page 437 has no byte for (U+00D8, shown as '?').
std::vector<Key> Keys(const std::string& typed) {
  std::vector<Key> keys;
  for (char c : typed) {
    if (c == '<')
      keys.push_back(Key{Key::kBackspace, 0});
    else if (c == '~')
      keys.push_back(Key{Key::kChar, '?', 0xD8});
    else if (c == '\n')
      keys.push_back(Key{Key::kEnter, 0});
    else
      keys.push_back(Key{Key::kChar, static_cast<unsigned char>(c)});
  }
  return keys;
}

struct Typist {
  explicit Typist(const std::string& typed) {
    auto keyed = std::make_unique<KeyedFrontend>(Keys(typed));
    frontend = keyed.get();
    console = std::make_unique<Console>(std::move(keyed));
  }
  KeyedFrontend* frontend;
  std::unique_ptr<Console> console;
};

TEST(ConsoleTypingTest, TypedTextFollowsThePromptAndEnterEndsTheLine) {
  Typist t("xy\n");
  EXPECT_EQ(t.console->ReadText("ABC"), "xy");
  EXPECT_EQ(t.console->screen().RowText(0), "ABC? xy");
  EXPECT_EQ(t.console->screen().row, 1);
  EXPECT_EQ(t.console->screen().column, 0);
}

// Each case: the keys after a prompt of `prompt_length` characters; the
// entry read, and the first two rows after it.
TEST(ConsoleTypingTest, BackspaceTakesBackWhatWasTyped) {
  struct Case {
    const char* name;
    int prompt_length;
    std::string keys;
    std::string entry;
    std::string row0_after_prompt;
    std::string row1;
  };
  const Case cases[] = {
      {"at the start it keeps the prompt", 10, "<<q\n", "q", "q", ""},
      {"on one row", 10, "abc<<d\n", "ad", "ad", ""},
      // 77 + 6 characters: three stand on the second row.
      {"across the wrap", 77, "abcdef<<<<Z\n", "abZ", "abZ", ""},
      {"back to a full row", 77, "abcd<\n", "abc", "abc", ""},
      {"all of a wrapped entry", 78, "abcdef<<<<<<\n", "", "", ""},
      {"typed again after the wrap", 78, "abcdef<<<<xyz\n", "abxyz", "ab", "xyz"},
  };
  for (const Case& c : cases) {
    Typist t(c.keys);
    std::string prompt(static_cast<size_t>(c.prompt_length), 'P');
    EXPECT_EQ(t.console->ReadTextBare(prompt), c.entry) << c.name;
    EXPECT_EQ(t.console->screen().RowText(0), prompt + c.row0_after_prompt) << c.name;
    EXPECT_EQ(t.console->screen().RowText(1), c.row1) << c.name;
  }
}

// An entry typed on the bottom row scrolls the screen up as the model does;
// Backspace then clears the cells where the characters now stand.
TEST(ConsoleTypingTest, TypingPastTheBottomRowScrollsAndBackspaceFollows) {
  Typist t("abcd<<<\n");
  for (int i = 1; i <= 24; ++i) t.console->TextLine("LINE " + std::to_string(i));
  std::string prompt(78, 'P');
  EXPECT_EQ(t.console->ReadTextBare(prompt), "a");
  const Screen& screen = t.console->screen();
  EXPECT_EQ(screen.RowText(0), "LINE 2");  // one scroll while typing "c"
  EXPECT_EQ(screen.RowText(22), "LINE 24");
  EXPECT_EQ(screen.RowText(23), prompt + "a");
  EXPECT_EQ(screen.RowText(24), "");
  EXPECT_EQ(screen.row, 24);
}

TEST(ConsoleTypingTest, AnEntryHoldsAtMost255CharactersAndMoreKeysRingTheBell) {
  Typist t(std::string(258, 'k') + "<m\n");
  EXPECT_EQ(t.console->ReadTextBare(""), std::string(254, 'k') + "m");
  EXPECT_EQ(t.frontend->bells, 3);
}

TEST(ConsoleTypingTest, CtrlCAndCtrlDEndTheProgram) {
  Console interrupted(std::make_unique<KeyedFrontend>(
      std::vector<Key>{Key{Key::kChar, 'a'}, Key{Key::kInterrupt, 0}}));
  EXPECT_THROW(interrupted.ReadText("ANY"), Interrupted);
  Console ended(std::make_unique<KeyedFrontend>(
      std::vector<Key>{Key{Key::kChar, 'a'}, Key{Key::kEndOfInput, 0}}));
  EXPECT_THROW(ended.ReadText("ANY"), EndOfInput);
}

// The reading routine's refusals work the same typed key by key.
TEST(ConsoleTypingTest, RefusedEntriesAreAskedAgain) {
  Typist t("1,2\nx\n7.5\n");
  EXPECT_EQ(t.console->ReadInteger("N"), 8);
  const Screen& screen = t.console->screen();
  EXPECT_EQ(screen.RowText(0), "N? 1,2");
  EXPECT_EQ(screen.RowText(2), "N? x");
  EXPECT_EQ(screen.RowText(4), "N? 7.5");
}

// A character without a byte refuses the whole entry when Enter ends it,
// unless Backspace took it back.
TEST(ConsoleTypingTest, AnEntryWithACharacterWithoutAByteIsAskedAgain) {
  Typist t("P~50\nP<~<X50\n");
  EXPECT_EQ(t.console->ReadText("D"), "X50");
  const Screen& screen = t.console->screen();
  EXPECT_EQ(screen.RowText(0), "D? P?50");
  EXPECT_EQ(screen.RowText(1),
            "THE CHARACTER U+00D8 IS NOT IN THE PC CHARACTER SET; PLEASE RE-ENTER");
  EXPECT_EQ(screen.RowText(2), "D? X50");
}

}  // namespace
}  // namespace zol
