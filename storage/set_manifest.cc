/*
 * Writes a set's manifest as text, reads it back and holds a folder's files against it. ManifestOf
 * measures and hashes the bytes it is given and EncodeManifest lays the result out line by line.
 * DecodeManifest takes that text back strictly, refusing at the first line that does not fit, and
 * its result is what CompareWithManifest expects. The checks of names, sizes and digests sit on
 * the decoding side; the encoding side writes what it is handed. The functions share only the
 * constants below, so a changed prefix changes writer and reader together.
 */
#include "storage/set_manifest.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <sstream>

#include "base/dates.h"
#include "storage/sha256.h"

namespace zol {
namespace {

constexpr const char* kFirstLine = "PM BACK-UP SET";
constexpr const char* kDatePrefix = "DATE ";
constexpr const char* kFilePrefix = "FILE ";
constexpr const char* kEndPrefix = "END OF SET: ";
constexpr const char* kKeptPrefix = "KEPT ";
// SHA-256 gives 32 bytes, each written as two digits.
constexpr size_t kHexDigits = 64;

// A text shorter than the prefix is simply unequal: compare() cuts its count to what the text
// holds and does not throw.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Upper case is refused because digests are later compared as text, where "AB" and "ab" differ. An
// empty text passes, so the caller checks the length.
bool IsLowerHex(const std::string& text) {
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) return false;
  }
  return true;
}

// "YYYY-MM-DD HH:MM:SS" with digits where digits belong.
bool IsManifestDate(const std::string& date) {
  // Each 'd' stands for a digit, any other character for itself. Only the shape is tested: month
  // 13 passes here, which is why ShownSetDate tests the month again.
  static const char kShape[] = "dddd-dd-dd dd:dd:dd";
  if (date.size() != sizeof kShape - 1) return false;
  for (size_t i = 0; i < date.size(); ++i) {
    bool digit = std::isdigit(static_cast<unsigned char>(date[i])) != 0;
    if (kShape[i] == 'd' ? !digit : date[i] != kShape[i]) return false;
  }
  return true;
}

// A size as the manifest writes it: decimal digits, no leading zero, at
// most kMaxSetFileSize. Anything else is damage, never a number taken.
bool DecodeSize(const std::string& digits, uint64_t* size) {
  if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return false;
  uint64_t value = 0;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // Tested after every digit, so the value cannot wrap: it is at most 2^40 before the next
    // digit, and ten times that fits 64 bits easily. Twenty nines are refused at the 13th digit.
    if (value > kMaxSetFileSize) return false;
  }
  *size = value;
  return true;
}

// "FILE size hex name".
bool DecodeFileLine(const std::string& line, SetEntry* entry) {
  std::string rest = line.substr(std::string(kFilePrefix).size());
  size_t blank = rest.find(' ');
  if (blank == std::string::npos || !DecodeSize(rest.substr(0, blank), &entry->size)) {
    return false;
  }
  rest = rest.substr(blank + 1);
  // The least that fits is 64 digits, a blank and one character of name, 66 in all, which keeps
  // the index and both cuts below in range. A shorter or longer digest has no blank at position
  // 64. The name is all that follows, so it may hold blanks itself.
  if (rest.size() < kHexDigits + 2 || rest[kHexDigits] != ' ') return false;
  entry->sha256 = rest.substr(0, kHexDigits);
  entry->name = rest.substr(kHexDigits + 1);
  return IsLowerHex(entry->sha256) && IsSetFileName(entry->name);
}

}  // namespace

bool IsKeptSetName(const std::string& name) {
  // With neither dots nor slashes let through, the name cannot be ".." or a path, so it stays one
  // folder name.
  if (name.empty() || name.size() > 40) return false;
  for (char c : name) {
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-') return false;
  }
  return true;
}

bool IsSetFileName(const std::string& name) {
  // Five is one character before ".DAT"; the lower limit also keeps the cut of the last four
  // characters in range.
  if (name.size() < 5 || name.size() > 255) return false;
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    // A line break in a name would split its manifest line in two, and either slash could lead to
    // another folder.
    if (u < 32 || u == 127 || c == '/' || c == '\\') return false;
  }
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == ".DAT";
}

SetManifest ManifestOf(const SetFiles& files, const std::string& date) {
  SetManifest manifest;
  manifest.date = date;
  // The map walks its names in order, so equal sets give equal text whatever order they were
  // filled in.
  for (const auto& [name, bytes] : files) {
    manifest.files.push_back({name, bytes.size(), Sha256Hex(bytes)});
  }
  return manifest;
}

std::string EncodeManifest(const SetManifest& manifest) {
  std::string text = std::string(kFirstLine) + "\n" + kDatePrefix + manifest.date + "\n";
  if (!manifest.kept.empty()) text += kKeptPrefix + manifest.kept + "\n";
  for (const SetEntry& entry : manifest.files) {
    text += kFilePrefix + std::to_string(entry.size) + " " + entry.sha256 + " " + entry.name + "\n";
  }
  // The word stays "FILES" even for one file, since DecodeManifest compares this line whole.
  text += kEndPrefix + std::to_string(manifest.files.size()) + " FILES\n";
  return text;
}

bool DecodeManifest(const std::string& bytes, SetManifest* manifest, std::string* why) {
  *manifest = SetManifest();
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // getline drops the line breaks and does not tell whether the last line had one, so the last
  // byte is looked at itself. Three lines (title, date, end) are the least a manifest has, and
  // lines[1] and lines[2] are read below on the strength of it.
  if (bytes.empty() || bytes.back() != '\n' || lines.size() < 3 || lines[0] != kFirstLine) {
    *why = "is not a complete manifest of a back-up set";
    return false;
  }
  if (!StartsWith(lines[1], kDatePrefix) || !IsManifestDate(lines[1].substr(5))) {
    *why = "has no valid date on its second line";
    return false;
  }
  manifest->date = lines[1].substr(5);
  size_t first_file = 2;
  if (StartsWith(lines[2], kKeptPrefix)) {
    manifest->kept = lines[2].substr(std::string(kKeptPrefix).size());
    if (!IsKeptSetName(manifest->kept)) {
      *why = "line 3 names no folder of a kept set";
      return false;
    }
    first_file = 3;
  }
  // Stops short of the last line, which is left for the count. With no files there are three lines
  // and the loop does not run.
  for (size_t i = first_file; i + 1 < lines.size(); ++i) {
    SetEntry entry;
    if (!StartsWith(lines[i], kFilePrefix) || !DecodeFileLine(lines[i], &entry)) {
      *why = "line " + std::to_string(i + 1) + " is not a file of the set";
      return false;
    }
    for (const SetEntry& earlier : manifest->files) {
      if (earlier.name == entry.name) {
        *why = "names " + entry.name + " twice";
        return false;
      }
    }
    manifest->files.push_back(entry);
  }
  // The end line is built anew from the files decoded and compared as a whole, so a lost file
  // line, a count such as "02" or trailing text all fail.
  std::string end = kEndPrefix + std::to_string(manifest->files.size()) + " FILES";
  if (lines.back() != end) {
    *why = "does not end with its count of files (it is torn)";
    return false;
  }
  return true;
}

std::vector<std::string> CompareWithManifest(const SetManifest& manifest, const SetFiles& files) {
  std::vector<std::string> problems;
  // At most one problem for each entry: the size is compared first, and the bytes are hashed only
  // when it agrees.
  for (const SetEntry& entry : manifest.files) {
    auto it = files.find(entry.name);
    if (it == files.end()) {
      problems.push_back(entry.name + ": named in the manifest but missing");
    } else if (it->second.size() != entry.size) {
      problems.push_back(entry.name + ": " + std::to_string(it->second.size()) +
                         " bytes, the manifest says " + std::to_string(entry.size));
    } else if (Sha256Hex(it->second) != entry.sha256) {
      problems.push_back(entry.name + ": its bytes differ from those the manifest names (SHA-256)");
    }
  }
  // A set file that its back-up did not write (an extra one, or one the
  // manifest was edited to leave out) would be restored along, or lost.
  for (const auto& file : files) {
    bool named = false;
    for (const SetEntry& entry : manifest.files) named = named || entry.name == file.first;
    if (!named) problems.push_back(file.first + ": not a file of the set its manifest names");
  }
  return problems;
}

std::string ManifestDateNow() {
  std::time_t now = std::time(nullptr);
  std::tm local;
  // Fills the caller's own struct, where localtime would use one shared by the whole process.
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string ShownSetDate(const std::string& date) {
  if (!IsManifestDate(date)) return date;
  int month = std::stoi(date.substr(5, 2));
  // The shape lets through 00 and 13 to 99, which would index outside the month names; such a date
  // is shown as it stands.
  if (month < 1 || month > 12) return date;
  return date.substr(8, 2) + kMonthNames[month - 1] + date.substr(2, 2) + " " + date.substr(11, 5);
}

}  // namespace zol
