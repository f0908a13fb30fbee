// The process runner of the tests: what a program gets (arguments, input,
// folder, environment), what comes back, and the deadline that ends a
// program that hangs, however it hangs.
#include "tests/process.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <string>

#include "tests/testing.h"

namespace zol {
namespace testing {
namespace {

// Runs small shell scripts through RunCommand and LiveProgram and checks the status, output and
// error output that come back. The scripts are handed to /bin/sh -c, so anything a test appends to
// argv arrives as $0, $1 and so on. The RunCommand tests give all input at once, while the
// LiveProgram tests alternate Send and WaitFor, then end with Finish or Kill. Where a deadline has
// to pass, the failure it reports is caught and counted as the expected result.
Command Shell(const std::string& script) { return Command({"/bin/sh", "-c", script}); }

TEST(RunCommand, GivesTheProgramItsArgumentsInputFolderAndEnvironment) {
  TempDir dir;
  Command command = Shell("echo \"$0|$1|$(pwd)|$ZOL_TEST_WORD\"; cat; echo oops >&2; exit 3");
  command.argv.insert(command.argv.end(), {"first", "second word"});
  command.input = "line one\nline two";
  command.workdir = dir.path();
  command.env = {{"ZOL_TEST_WORD", "given"}};
  RunResult r = RunCommand(command);
  EXPECT_EQ(r.status, 3);
  // The input has no final line end and cat adds none, so the output stops right after "two";
  // Lines() still counts that piece as a line.
  EXPECT_EQ(r.out, "first|second word|" + dir.path() + "|given\nline one\nline two");
  EXPECT_EQ(r.err, "oops\n");
  EXPECT_EQ(r.Lines(), (std::vector<std::string>{"first|second word|" + dir.path() + "|given",
                                                 "line one", "line two"}));
}

TEST(RunCommand, ErrorOutputWithTheOutputInTheOrderWritten) {
  Command both = Shell("echo one; echo two >&2; echo three");
  both.errors_to_out = true;
  RunResult r = RunCommand(both);
  EXPECT_EQ(r.out, "one\ntwo\nthree\n");
  EXPECT_EQ(r.err, "");
}

TEST(RunCommand, TheHandOverVariablesOfTheTestDoNotReachTheProgram) {
  ::setenv("ZOL_SHARED_STATE", "from the test", 1);
  ::setenv("ZOL_LOCK_FD", "7", 1);
  ::setenv("ZOL_TEST_KEPT", "kept", 1);
  RunResult r = RunCommand(Shell("echo \"[$ZOL_SHARED_STATE][$ZOL_LOCK_FD][$ZOL_TEST_KEPT]\""));
  ::unsetenv("ZOL_SHARED_STATE");
  ::unsetenv("ZOL_LOCK_FD");
  ::unsetenv("ZOL_TEST_KEPT");
  // Checked only after the variables are unset, so that a failure here leaves nothing behind for
  // later tests in this process.
  EXPECT_EQ(r.out, "[][][kept]\n");

  Command given = Shell("echo \"[$ZOL_SHARED_STATE]\"");
  given.env = {{"ZOL_SHARED_STATE", "given"}};
  EXPECT_EQ(RunCommand(given).out, "[given]\n") << "unless the test gives them";
}

// More than a pipe holds, both ways: neither side may wait on the other.
TEST(RunCommand, LongInputAndOutputPassWhole) {
  // 208,890 bytes in all, against the 65,536 a Linux pipe holds by default.
  std::string input;
  for (int i = 0; i < 20000; ++i) input += "line " + std::to_string(i) + "\n";
  // The second cat reads /dev/null and writes nothing. head then fills the error pipe while the
  // shell still holds standard output open, so a runner that read one to its end before the other
  // would hang.
  Command cat = Shell("cat; cat >&2 </dev/null; head -c 300000 /dev/zero >&2");
  cat.input = input;
  RunResult r = RunCommand(cat);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, input);
  EXPECT_EQ(r.err, std::string(300000, '\0'));
}

TEST(RunCommand, StatusOfASignalAMissingProgramAndAFolderThatIsNot) {
  EXPECT_EQ(RunCommand(Shell("kill -KILL $$")).status, 128 + SIGKILL);
  EXPECT_EQ(RunCommand(Command({"/no/such/program"})).status, 127);
  EXPECT_EQ(RunCommand(Command({"no-such-program-anywhere"})).status, 127);
  Command nowhere = Shell("exit 0");
  nowhere.workdir = "/no/such/folder";
  // The script itself would exit 0, so 126 can only come from the failed change of folder.
  EXPECT_EQ(RunCommand(nowhere).status, 126);
}

TEST(RunCommand, AFileSizeLimitMakesWritesBeyondItFail) {
  TempDir dir;
  // Nine bytes against a limit of 4: the first four are stored, and writing the rest raises
  // SIGXFSZ.
  Command write = Shell("printf 123456789 > file");
  write.workdir = dir.path();
  write.file_size_limit = 4;
  EXPECT_EQ(RunCommand(write).status, 128 + SIGXFSZ) << "the shell does not ignore the signal";
  EXPECT_EQ(ReadFileBytes(dir / "file"), "1234");
}

// A program hangs with its output open, with its output closed, or ends
// while a program it started keeps the output open: each is killed at the
// deadline and the test fails saying so.
TEST(RunCommand, AProgramStillRunningAtItsDeadlineIsKilledAndFailsTheTest) {
  // In the second script the output ends long before the program does; in the third the shell ends
  // at once, but the background sleep has inherited its output. Neither event alone may count as
  // the end of a run.
  for (const char* script :
       {"echo started; sleep 60", "exec >&- 2>&-; sleep 60", "sleep 60 & echo left behind"}) {
    Command hang = Shell(script);
    hang.deadline_ms = 300;
    RunResult r;
    EXPECT_NONFATAL_FAILURE(r = RunCommand(hang), "was still running after its deadline of 300 ms");
    EXPECT_EQ(r.status, kTimedOut) << script;
  }
}

TEST(LiveProgram, TypedPiecesAreAnsweredAndTheEndIsAwaited) {
  // read fails once Finish() closes the input, which ends the loop and leads to exit 4.
  LiveProgram cat(Shell("while read line; do echo \"got $line\"; done; exit 4"));
  cat.Send("one\n");
  ASSERT_TRUE(cat.WaitFor("got one\n"));
  // Here 8, the length of "got one\n", so later searches start behind the first answer.
  size_t seen = cat.out().size();
  cat.Send("two\n");
  ASSERT_TRUE(cat.WaitFor("got two\n", seen));
  // This wait has to run out, hence 50 ms in place of the default 20 seconds.
  EXPECT_FALSE(cat.WaitFor("got one", seen, 50)) << "only what came after `seen`";
  EXPECT_EQ(cat.Finish(), 4);
  EXPECT_EQ(cat.out(), "got one\ngot two\n");
}

TEST(LiveProgram, AnEndAwaitedWithoutReadingTheOutput) {
  LiveProgram quick(Shell("exit 5"));
  EXPECT_EQ(quick.EndedWithin(20000), 5);
  LiveProgram sleeper(Shell("sleep 60"));
  EXPECT_EQ(sleeper.EndedWithin(50), kTimedOut) << "still running, not killed";
  EXPECT_EQ(sleeper.Kill(), 128 + SIGKILL);
}

TEST(LiveProgram, KilledAtAChosenMoment) {
  LiveProgram sleeper(Shell("echo ready; sleep 60"));
  // Makes sure the script is under way before the kill.
  ASSERT_TRUE(sleeper.WaitFor("ready"));
  EXPECT_EQ(sleeper.Kill(), 128 + SIGKILL);
}

TEST(LiveProgram, AProgramThatDoesNotEndAfterItsInputIsKilledAtTheDeadline) {
  // cat ends when Finish() closes the input; the sleep then outlasts the deadline, which has been
  // running since the start.
  Command command = Shell("cat; sleep 60");
  command.deadline_ms = 300;
  LiveProgram program(command);
  program.Send("typed\n");
  ASSERT_TRUE(program.WaitFor("typed\n"));
  // Starts at 0 so that kTimedOut below can only have come from Finish().
  int status = 0;
  EXPECT_NONFATAL_FAILURE(status = program.Finish(), "still running after its deadline of 300 ms");
  EXPECT_EQ(status, kTimedOut);
}

}  // namespace
}  // namespace testing
}  // namespace zol
