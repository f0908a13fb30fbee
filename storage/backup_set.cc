#include "storage/backup_set.h"

#include <set>

#include "base/condition.h"

namespace zol {
namespace {

constexpr const char* kStagedSuffix = ".NEW";

std::string In(const std::string& folder, const std::string& name) { return folder + "/" + name; }

bool IsFile(FileSystem& fs, const std::string& path) { return fs.KindOf(path) == PathKind::kFile; }

// A stop asked between two steps of a replacement is seen within this many
// bytes written and synced, however large the file.
constexpr size_t kStepBytes = size_t{4} << 20;

// A new file, created exclusively, with all its bytes, synced; `stop_point`
// (when given) is asked before each step.
void WriteNewFile(FileSystem& fs, const std::string& path, const std::string& bytes,
                  const std::function<void()>& stop_point = nullptr) {
  std::unique_ptr<RawFile> file = fs.CreateNew(path);
  for (size_t at = 0; at < bytes.size(); at += kStepBytes) {
    if (stop_point) stop_point();
    file->WriteAt(at, bytes.substr(at, kStepBytes));
    if (at + kStepBytes < bytes.size()) file->Sync();
  }
  file->Sync();
}

SetManifest ReadCommitted(FileSystem& fs, const SetPlace& place) {
  std::string bytes, why;
  SetManifest manifest;
  std::string path = In(place.folder, place.committed);
  if (!fs.ReadWhole(path, &bytes) || !DecodeManifest(bytes, &manifest, &why)) {
    throw Condition(kDiskMediaError, path + " is damaged", {"DAMAGED: " + path + ": " + why});
  }
  return manifest;
}

// What a set place must not hold under a set file's name: a folder, a
// device. Found before anything is written.
void RefuseNonFiles(FileSystem& fs, const std::string& folder) {
  for (const std::string& name : SetFileNamesIn(fs, folder)) {
    PathKind kind = fs.KindOf(In(folder, name));
    if (kind == PathKind::kFolder || kind == PathKind::kOther) {
      throw Condition(kPermissionDenied, In(folder, name) + " is not a file");
    }
  }
}

void Stage(FileSystem& fs, const SetPlace& place, const SetFiles& files,
           const SetManifest& manifest, const std::function<void(const std::string&)>& on_staged,
           const std::function<void()>& stop_point) {
  for (const auto& [name, bytes] : files) {
    std::string path = In(place.folder, StagedName(name));
    WriteNewFile(fs, path, bytes, stop_point);
    // A stick that takes bytes and gives back others is found here, while
    // the old set is still whole.
    std::string read_back;
    if (!fs.ReadWhole(path, &read_back) || read_back != bytes) {
      throw Condition(kDiskMediaError, path + " does not read back as written");
    }
    if (on_staged) on_staged(name);
  }
  if (stop_point) stop_point();
  WriteNewFile(fs, In(place.folder, place.staged), EncodeManifest(manifest));
  fs.SyncFolder(place.folder);
}

// The one rename that makes the new set the one. It happens whole or not
// at all; the folder's sync after it belongs to the finishing.
void Commit(FileSystem& fs, const SetPlace& place) {
  fs.Rename(In(place.folder, place.staged), In(place.folder, place.committed));
}

// Step 3. Each rename is made only while its source is still there, so a
// second run after a kill does what the first left undone.
void Finish(FileSystem& fs, const SetPlace& place) {
  SetManifest manifest = ReadCommitted(fs, place);
  const std::string& folder = place.folder;
  // The kept set's own folder, as the committed manifest names it (a
  // manifest of an earlier version names none: BEFORE-RESTORE itself).
  const std::string kept_folder =
      place.kept.empty() || manifest.kept.empty() ? place.kept : In(place.kept, manifest.kept);
  fs.SyncFolder(folder);
  if (!place.lasting.empty()) fs.Remove(In(folder, place.lasting));
  std::set<std::string> names;
  for (const SetEntry& entry : manifest.files) {
    names.insert(entry.name);
    std::string staged = In(folder, StagedName(entry.name));
    if (!IsFile(fs, staged)) continue;
    if (!place.kept.empty() && fs.KindOf(In(folder, entry.name)) != PathKind::kMissing) {
      fs.Rename(In(folder, entry.name), In(kept_folder, StagedName(entry.name)));
    }
    fs.Rename(staged, In(folder, entry.name));
  }
  for (const std::string& name : SetFileNamesIn(fs, folder)) {
    if (names.count(name)) continue;
    if (place.kept.empty()) {
      fs.Remove(In(folder, name));
    } else {
      fs.Rename(In(folder, name), In(kept_folder, StagedName(name)));
    }
  }
  // The kept folder's names are made durable before the folder's own: a
  // file renamed from one into the other is then never on neither disk
  // name after a power cut (on both for a moment, which the next finish
  // settles).
  if (!place.kept.empty()) fs.SyncFolder(kept_folder);
  fs.SyncFolder(folder);
  if (!place.kept.empty()) {
    SetPlace kept = BackUpPlace(kept_folder);
    if (IsFile(fs, In(kept.folder, kept.staged))) Commit(fs, kept);
    if (IsFile(fs, In(kept.folder, kept.committed))) Finish(fs, kept);
  }
  if (place.lasting.empty()) {
    fs.Remove(In(folder, place.committed));
  } else {
    fs.Rename(In(folder, place.committed), In(folder, place.lasting));
  }
  fs.SyncFolder(folder);
}

// What a replacement stopped before its commit left: the staged files and
// manifest.
void RemoveStaged(FileSystem& fs, const SetPlace& place) {
  bool removed = false;
  for (const std::string& name : fs.ListFolder(place.folder)) {
    size_t suffix = std::string(kStagedSuffix).size();
    bool staged_file = name.size() > suffix &&
                       name.compare(name.size() - suffix, suffix, kStagedSuffix) == 0 &&
                       IsSetFileName(name.substr(0, name.size() - suffix));
    if (staged_file || name == place.staged) removed = fs.Remove(In(place.folder, name)) || removed;
  }
  if (removed) fs.SyncFolder(place.folder);
}

void TidyAfterFailure(FileSystem& fs, const SetPlace& place) {
  try {
    TidySetPlace(fs, place);
  } catch (const Condition&) {
    // Left for the next tidying.
  }
}

// Either half of a failure: before the commit the staged files go (also
// when the operator stopped the work); after it the Condition becomes
// SetNotInPlace.
template <typename Work>
void BeforeCommit(FileSystem& fs, const SetPlace& place, Work work) {
  try {
    work();
  } catch (const Condition&) {
    TidyAfterFailure(fs, place);
    throw;
  } catch (const Interrupted&) {
    TidyAfterFailure(fs, place);
    throw;
  }
}

void FinishNow(FileSystem& fs, const SetPlace& place) {
  try {
    Finish(fs, place);
  } catch (const Condition& condition) {
    throw SetNotInPlace(condition.what());
  }
}

}  // namespace

void CheckSetOf(FileSystem& fs, const std::string& folder, std::vector<std::string>* notes,
                std::vector<std::string>* problems) {
  // Until such a replacement is finished the files under their own names
  // may be part old set, part new: a problem, even when each rule holds.
  if (IsFile(fs, In(folder, DataPlace(folder).committed))) {
    problems->push_back(
        "a restore into this folder was stopped after its commit, so its files may "
        "be a mix of the old set and the restored one; the next start of the system "
        "or of zolrestore finishes it");
  }
  SetPlace back_up = BackUpPlace(folder);
  if (IsFile(fs, In(folder, back_up.committed))) {
    problems->push_back(
        "a back-up into this folder was stopped while it put its set in place, so "
        "its files may be a mix of the earlier set and the new one (copy none of them "
        "by hand); the next back-up or zolrestore from it finishes it");
  }
  std::string bytes, why;
  if (!fs.ReadWhole(In(folder, kManifestFile), &bytes)) return;
  SetManifest manifest;
  if (!DecodeManifest(bytes, &manifest, &why)) {
    problems->push_back(std::string(kManifestFile) + ": " + why);
    return;
  }
  SetFiles files = ReadSetFiles(fs, folder);
  for (const std::string& problem : CompareWithManifest(manifest, files)) {
    problems->push_back(problem);
  }
  notes->push_back("a back-up set of " + ShownSetDate(manifest.date) + " with " +
                   std::to_string(manifest.files.size()) + " file(s); each is checked against " +
                   kManifestFile);
}

std::string WhyItFailed(const Condition& condition) {
  std::string words;
  switch (condition.code()) {
    case kDiskFull:
      words = "THE DISK IS FULL";
      break;
    case kPermissionDenied:
      words = "NOT PERMITTED";
      break;
    case kDiskNotReady:
      words = "DISK NOT READY";
      break;
    case kDiskMediaError:
      words = "DISK MEDIA ERROR";
      break;
    case kDeviceIoError:
      words = "DEVICE INPUT/OUTPUT ERROR";
      break;
    default:
      words = "CONDITION #" + std::to_string(condition.code());
  }
  return words + " (" + condition.what() + ")";
}

SetPlace BackUpPlace(const std::string& folder) {
  return {folder, "MANIFEST.NEW", "MANIFEST.SWP", kManifestFile, ""};
}

SetPlace DataPlace(const std::string& folder) {
  return {folder, "RESTORE.NEW", "RESTORE.SWP", "", In(folder, kKeptFolder)};
}

std::string StagedName(const std::string& name) { return name + kStagedSuffix; }

std::vector<std::string> SetFileNamesIn(FileSystem& fs, const std::string& folder) {
  std::vector<std::string> names;
  for (const std::string& name : fs.ListFolder(folder)) {
    if (IsSetFileName(name)) names.push_back(name);
  }
  return names;
}

SetFiles ReadSetFiles(FileSystem& fs, const std::string& folder) {
  SetFiles files;
  for (const std::string& name : SetFileNamesIn(fs, folder)) {
    std::string path = In(folder, name);
    PathKind kind = fs.KindOf(path);
    if (kind == PathKind::kSymlink) throw Condition(kPermissionDenied, path + " is a link");
    if (kind != PathKind::kFile) throw Condition(kPermissionDenied, path + " is not a file");
    if (!fs.ReadWhole(path, &files[name])) throw Condition(kDiskNotReady, path + " vanished");
  }
  return files;
}

bool FinishCommittedSet(FileSystem& fs, const SetPlace& place, CommittedSet* finished) {
  if (!IsFile(fs, In(place.folder, place.committed))) return false;
  if (finished) {
    SetManifest manifest = ReadCommitted(fs, place);
    finished->date = manifest.date;
    finished->kept_folder = manifest.kept.empty() ? place.kept : In(place.kept, manifest.kept);
  }
  Finish(fs, place);
  return true;
}

void TidySetPlace(FileSystem& fs, const SetPlace& place) {
  if (fs.TargetKindOf(place.folder) != PathKind::kFolder) return;
  if (FinishCommittedSet(fs, place)) return;
  RemoveStaged(fs, place);
  if (place.kept.empty() || fs.KindOf(place.kept) != PathKind::kFolder) return;
  // A kept set of an earlier version stands in the folder itself.
  TidySetPlace(fs, BackUpPlace(place.kept));
  // A restore stopped before its commit leaves its kept set's folder
  // holding the staged manifest alone: both go.
  bool removed = false;
  for (const std::string& name : fs.ListFolder(place.kept)) {
    std::string sub = In(place.kept, name);
    if (!IsKeptSetName(name) || fs.KindOf(sub) != PathKind::kFolder) continue;
    SetPlace kept = BackUpPlace(sub);
    if (fs.KindOf(In(sub, kept.lasting)) != PathKind::kMissing) continue;
    if (FinishCommittedSet(fs, kept)) continue;
    RemoveStaged(fs, kept);
    removed = fs.RemoveEmptyFolder(sub) || removed;
  }
  if (removed) fs.SyncFolder(place.kept);
}

void ReplaceBackUpSet(FileSystem& fs, const std::string& folder, const SetFiles& files,
                      const std::string& date,
                      const std::function<void(const std::string&)>& on_staged,
                      const std::function<void()>& stop_point) {
  SetPlace place = BackUpPlace(folder);
  TidySetPlace(fs, place);
  RefuseNonFiles(fs, folder);
  SetManifest manifest = ManifestOf(files, date);
  BeforeCommit(fs, place, [&] {
    Stage(fs, place, files, manifest, on_staged, stop_point);
    Commit(fs, place);
  });
  FinishNow(fs, place);
}

namespace {

std::string KeptSetName(const std::string& date) {
  std::string name;
  for (char c : date) {
    if (c == ' ') name += '-';
    if (c >= '0' && c <= '9') name += c;
    if (c == '-') name += c;
  }
  return name;  // "2026-12-24 10:15:03" -> "2026-12-24-101503"
}

// A new folder for the kept set in the folder of kept sets, named by the
// date; never one that is there already (a second restore within the same
// second takes the next number).
std::string MakeKeptSetFolder(FileSystem& fs, const SetPlace& place, const std::string& date) {
  if (fs.MakeFolder(place.kept)) fs.SyncFolder(place.folder);
  std::string base = KeptSetName(date);
  for (int n = 1; n <= 100; ++n) {
    std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    if (fs.KindOf(In(place.kept, name)) != PathKind::kMissing) continue;
    if (!fs.MakeFolder(In(place.kept, name))) continue;
    fs.SyncFolder(place.kept);
    return name;
  }
  throw Condition(kPermissionDenied, place.kept + " has no free name for a kept set of " + date);
}

}  // namespace

std::string ReplaceDataSet(FileSystem& fs, const std::string& folder, const SetFiles& files,
                           const std::string& date) {
  SetPlace place = DataPlace(folder);
  TidySetPlace(fs, place);
  RefuseNonFiles(fs, folder);
  SetManifest kept_manifest = ManifestOf(ReadSetFiles(fs, folder), date);
  SetManifest manifest = ManifestOf(files, date);
  // Only a folder of its own takes the kept sets, never one a link leads to.
  PathKind kept_kind = fs.KindOf(place.kept);
  if (kept_kind != PathKind::kMissing && kept_kind != PathKind::kFolder) {
    throw Condition(kPermissionDenied, place.kept + " is not a folder");
  }
  BeforeCommit(fs, place, [&] {
    manifest.kept = MakeKeptSetFolder(fs, place, date);
    SetPlace kept = BackUpPlace(In(place.kept, manifest.kept));
    WriteNewFile(fs, In(kept.folder, kept.staged), EncodeManifest(kept_manifest));
    fs.SyncFolder(kept.folder);
    Stage(fs, place, files, manifest, nullptr, nullptr);
    Commit(fs, place);
  });
  FinishNow(fs, place);
  return In(place.kept, manifest.kept);
}

}  // namespace zol
