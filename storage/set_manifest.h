// The manifest of a whole set of data files (a back-up, or the files a
// restore replaced): when the set was made and each file's name, size and
// SHA-256. It is written last, so a set with a complete manifest is a set
// whose files were all written; a restore checks every file against it.
//
// MANIFEST.TXT, plain text, one item a line:
//
//   PM BACK-UP SET
//   DATE 2026-12-24 10:15:03
//   FILE 33 <64 hex digits> PM$CNTRL.DAT
//   ...
//   END OF SET: 5 FILES
//
// The manifest of a restore under way in a data folder (RESTORE.SWP) has
// one more line after the date, "KEPT 2026-12-24-101503": the folder in
// BEFORE-RESTORE that takes the files it replaces.
//
// A name is the rest of its line; only plain names of .DAT files are taken,
// so a manifest can never lead a restore out of its folder.
#ifndef ZOL_STORAGE_SET_MANIFEST_H_
#define ZOL_STORAGE_SET_MANIFEST_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zol {

inline constexpr const char* kManifestFile = "MANIFEST.TXT";
// No file of a set comes near it (the largest, 32000 parts, is about
// 18 MB); a larger size in a manifest is damage.
inline constexpr uint64_t kMaxSetFileSize = uint64_t{1} << 40;

struct SetEntry {
  std::string name;
  uint64_t size = 0;
  std::string sha256;  // lower-case hex
};

struct SetManifest {
  std::string date;             // "YYYY-MM-DD HH:MM:SS", local time
  std::string kept;             // a restore's kept set's folder, or ""
  std::vector<SetEntry> files;  // in name order
};

// Whether a name is one a kept set's folder may have: digits and '-' only
// (a date and time, and a number when two restores share a second).
bool IsKeptSetName(const std::string& name);

// The bytes of each file of a set, by name.
using SetFiles = std::map<std::string, std::string>;

// Whether a name is one a set may hold: a plain file name (no folder, no
// control character) ending in .DAT in either case.
bool IsSetFileName(const std::string& name);

// The manifest of the given files, made at `date`.
SetManifest ManifestOf(const SetFiles& files, const std::string& date);

std::string EncodeManifest(const SetManifest& manifest);
// False, with the reason in plain words, for a manifest that is torn,
// damaged or not one.
bool DecodeManifest(const std::string& bytes, SetManifest* manifest, std::string* why);

// Every difference between the set files of a folder and their manifest,
// in plain words (a file missing, of another size, with another SHA-256, a
// file the manifest does not name); none when the set is whole. The one
// rule of a set for zolcheck and zolrestore: a file the back-up had none of
// is named by neither, and the set is whole without it.
std::vector<std::string> CompareWithManifest(const SetManifest& manifest, const SetFiles& files);

// The local time now as a manifest writes it.
std::string ManifestDateNow();
// A manifest's date as the screen shows it: "24DEC26 10:15".
std::string ShownSetDate(const std::string& date);

}  // namespace zol

#endif  // ZOL_STORAGE_SET_MANIFEST_H_
