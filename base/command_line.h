// The command line as every program of the system reads it: --help and
// --version answered alike by all, an unknown option or a stray operand
// refused with the usage, the program's own options handed back by name.
#ifndef ZOL_BASE_COMMAND_LINE_H_
#define ZOL_BASE_COMMAND_LINE_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zol {

// The exit status of a command line that cannot be followed (EX_USAGE).
inline constexpr int kExitUsage = 64;

// One option of a program besides --help and --version.
struct OptionSpec {
  std::string long_name;   // "keep-blank" for --keep-blank
  char short_name = 0;     // 'o' for -o; 0 when it has none
  std::string value_name;  // "FILE" when the option takes a value; empty for a flag
  std::string help;        // what it does, for the help text
};

// What a program tells about its command line.
struct ProgramUsage {
  std::string program;   // "zolpdf"
  std::string operands;  // as the synopsis shows them: "[INPUT]", "DRIVE|FOLDER"
  std::string summary;   // what the program does, a few lines
  std::vector<OptionSpec> options;
  int min_operands = 0;
  int max_operands = 0;  // -1: any number
  std::string details;   // printed after the options by --help (exit status, ...)
};

// The options and operands a program was started with.
class CommandLine {
 public:
  // True when the option (its long name) was given.
  bool Has(const std::string& long_name) const { return given_.count(long_name) != 0; }
  // The value of the option given last, or `fallback` when it was not given.
  std::string Value(const std::string& long_name, const std::string& fallback = "") const;
  const std::vector<std::string>& operands() const { return operands_; }

 private:
  friend std::optional<int> ParseCommandLine(const ProgramUsage&, const std::vector<std::string>&,
                                             CommandLine*, std::string*, std::string*);
  std::map<std::string, std::string> given_;
  std::vector<std::string> operands_;
};

// Reads the arguments after the program's name. --help (-h) and --version
// (-V) write their text to *out and give 0; an unknown option, an option
// without its value, or too few or too many operands write the reason and
// the usage to *err and give kExitUsage. In these cases the program ends
// with the status given, before it opens anything. Otherwise fills *line
// and gives nothing: the program goes on. "--" ends the options; "-" alone
// is an operand.
std::optional<int> ParseCommandLine(const ProgramUsage& usage, const std::vector<std::string>& args,
                                    CommandLine* line, std::string* out, std::string* err);

// The same on main()'s arguments, writing to standard output and error.
std::optional<int> ReadCommandLine(const ProgramUsage& usage, int argc, char** argv,
                                   CommandLine* line);

// A command line read, but with an option's value that cannot be followed
// (a --today that is no date): the reason and the usage go to standard
// error, as for an unknown option; gives kExitUsage for the program to end
// with, before it opens anything.
int RefuseCommandLine(const ProgramUsage& usage, const std::string& reason);

// The text of --help.
std::string HelpText(const ProgramUsage& usage);
// The line of --version: the program, the system's version, the commit.
std::string VersionLine(const std::string& program);

}  // namespace zol

#endif  // ZOL_BASE_COMMAND_LINE_H_
