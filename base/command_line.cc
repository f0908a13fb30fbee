/*
 * Turns a program's arguments into named options and operands, or into the help, version or
 * refusal text that ends the program. The program's own options and the two built-in ones form one
 * list, which serves both the lookup while parsing and the help text, so the two agree. Parsing
 * appends its text to strings, which lets it be checked without a process around it.
 * ReadCommandLine and RefuseCommandLine add the writing to the standard streams.
 */
#include "base/command_line.h"

#include <algorithm>
#include <cstdio>

#include "base/version.h"

namespace zol {
namespace {

const OptionSpec kHelp{"help", 'h', "", "show this help and exit"};
const OptionSpec kVersion{"version", 'V', "", "show the version and exit"};

// The program's own options come first and the lookups take the first match: an option of its own
// with the letter 'h' takes -h, while --help still shows the help.
std::vector<OptionSpec> AllOptions(const ProgramUsage& usage) {
  std::vector<OptionSpec> all = usage.options;
  all.push_back(kHelp);
  all.push_back(kVersion);
  return all;
}

// The result points into `all`, so the vector must outlive it unchanged. Names match in full; an
// abbreviation is unknown.
const OptionSpec* FindLong(const std::vector<OptionSpec>& all, const std::string& name) {
  for (const OptionSpec& option : all)
    if (option.long_name == name) return &option;
  return nullptr;
}

const OptionSpec* FindShort(const std::vector<OptionSpec>& all, char name) {
  for (const OptionSpec& option : all)
    if (option.short_name != 0 && option.short_name == name) return &option;
  return nullptr;
}

std::string Synopsis(const ProgramUsage& usage) {
  std::string line = "usage: " + usage.program + " [OPTION]...";
  if (!usage.operands.empty()) line += " " + usage.operands;
  return line + "\n";
}

// An option's help from the column of `indent` on: its own line ends kept,
// and a line too long for 80 columns broken between words.
std::string WrappedHelp(const std::string& help, const std::string& indent) {
  // An indent of 25 leaves 55 columns. From 60 on, the text keeps 20 columns and may pass 80,
  // which also keeps the unsigned subtraction from wrapping round.
  const size_t room = indent.size() < 60 ? 80 - indent.size() : 20;
  std::string text;
  size_t line_start = 0;
  // One step past the last character, so that the end of the text closes its last line as a '\n'
  // would.
  for (size_t i = 0; i <= help.size(); ++i) {
    if (i < help.size() && help[i] != '\n') continue;
    std::string line = help.substr(line_start, i - line_start);
    while (line.size() > room) {
      // A blank at index `room` itself will do: the part before it is then exactly `room` long.
      size_t cut = line.rfind(' ', room);
      // With no blank to cut at, the rest of the line stays whole, even past 80 columns.
      if (cut == std::string::npos || cut == 0) break;
      text += line.substr(0, cut) + "\n" + indent;
      line = line.substr(cut + 1);
    }
    text += line + "\n";
    if (i < help.size()) text += indent;
    line_start = i + 1;
  }
  return text;
}

// "  -o, --output=FILE   the PDF to write", the help aligned in one column.
std::string OptionLines(const ProgramUsage& usage) {
  std::vector<OptionSpec> all = AllOptions(usage);
  std::vector<std::string> names;
  size_t width = 0;
  for (const OptionSpec& option : all) {
    std::string name = option.short_name ? std::string("-") + option.short_name + ", " : "    ";
    name += "--" + option.long_name;
    if (!option.value_name.empty()) name += "=" + option.value_name;
    width = std::max(width, name.size());
    names.push_back(name);
  }
  std::string text = "\nOptions:\n";
  // Two blanks before the names and two after the widest: a widest name of 16 characters puts the
  // help after 20.
  const std::string indent(2 + width + 2, ' ');
  for (size_t i = 0; i < all.size(); ++i) {
    text += "  " + names[i] + std::string(width - names[i].size() + 2, ' ');
    text += WrappedHelp(all[i].help, indent);
  }
  return text;
}

std::string UsageText(const ProgramUsage& usage) { return Synopsis(usage) + OptionLines(usage); }

int Refuse(const ProgramUsage& usage, const std::string& reason, std::string* err) {
  *err += usage.program + ": " + reason + "\n" + UsageText(usage);
  return kExitUsage;
}

std::string Plural(int n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

// A flag is stored with an empty value, so for a flag that was given this returns "" and not
// `fallback`; Has() tells the two apart.
std::string CommandLine::Value(const std::string& long_name, const std::string& fallback) const {
  auto it = given_.find(long_name);
  return it == given_.end() ? fallback : it->second;
}

std::string HelpText(const ProgramUsage& usage) {
  std::string text = Synopsis(usage) + "\n" + usage.summary;
  if (!usage.summary.empty() && usage.summary.back() != '\n') text += "\n";
  text += OptionLines(usage);
  if (!usage.details.empty()) {
    text += "\n" + usage.details;
    if (usage.details.back() != '\n') text += "\n";
  }
  return text;
}

std::string VersionLine(const std::string& program) {
  std::string line = program + " (PM system) " + ProjectVersion();
  std::string commit = SourceCommit();
  if (!commit.empty()) line += " (commit " + commit + ")";
  return line + "\n";
}

// Goes from left to right and returns at the first argument that settles the outcome: "--help
// --bogus" shows the help, "--bogus --help" is refused. Operands are counted after the loop, so
// --help works without them. When a status is returned, *line may already hold what came before.
std::optional<int> ParseCommandLine(const ProgramUsage& usage, const std::vector<std::string>& args,
                                    CommandLine* line, std::string* out, std::string* err) {
  const std::vector<OptionSpec> all = AllOptions(usage);
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The length test takes "" and "-" as operands and makes arg[1] below a real character.
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      line->operands_.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    const OptionSpec* option = nullptr;
    std::optional<std::string> attached;  // --output=FILE, -oFILE
    if (arg[1] == '-') {
      size_t equals = arg.find('=');
      // For "--output=FILE" `equals` is 8, so the name is the 6 characters from index 2. Without
      // '=', npos takes the rest.
      option = FindLong(all, arg.substr(2, equals == std::string::npos ? equals : equals - 2));
      if (equals != std::string::npos) attached = arg.substr(equals + 1);
    } else {
      option = FindShort(all, arg[1]);
      // All that follows the letter is its value, so flags cannot be bundled: "-nx" is refused
      // when -n is a flag.
      if (arg.size() > 2) attached = arg.substr(2);
    }
    if (option == nullptr) return Refuse(usage, "unknown option " + arg, err);
    std::string value;
    if (option->value_name.empty()) {
      if (attached) return Refuse(usage, "option " + arg + " takes no value", err);
    } else if (attached) {
      value = *attached;
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like: "-o --help" gives -o the value
      // "--help".
      value = args[++i];
    } else {
      return Refuse(usage, "option " + arg + " needs " + option->value_name, err);
    }
    if (option->long_name == kHelp.long_name) {
      *out += HelpText(usage);
      return 0;
    }
    if (option->long_name == kVersion.long_name) {
      *out += VersionLine(usage.program);
      return 0;
    }
    // Keyed by the long name, so -o and --output share one entry and the later one replaces the
    // earlier.
    line->given_[option->long_name] = value;
  }
  int count = static_cast<int>(line->operands_.size());
  if (count < usage.min_operands) return Refuse(usage, usage.operands + " missing", err);
  if (usage.max_operands >= 0 && count > usage.max_operands) {
    std::string reason = usage.max_operands == 0
                             ? "takes no argument (got " + line->operands_[0] + ")"
                             : "takes at most " + Plural(usage.max_operands, "argument") +
                                   " (got " + std::to_string(count) + ")";
    return Refuse(usage, reason, err);
  }
  return std::nullopt;
}

std::optional<int> ReadCommandLine(const ProgramUsage& usage, int argc, char** argv,
                                   CommandLine* line) {
  std::string out, err;
  std::optional<int> status =
      ParseCommandLine(usage, std::vector<std::string>(argv + 1, argv + argc), line, &out, &err);
  std::fputs(out.c_str(), stdout);
  std::fputs(err.c_str(), stderr);
  std::fflush(stdout);
  return status;
}

int RefuseCommandLine(const ProgramUsage& usage, const std::string& reason) {
  std::string err;
  int status = Refuse(usage, reason, &err);
  std::fputs(err.c_str(), stderr);
  return status;
}

}  // namespace zol
