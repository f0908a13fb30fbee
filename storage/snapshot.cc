#include "storage/snapshot.h"

#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "base/condition.h"
#include "base/data_file_catalogue.h"
#include "base/records.h"
#include "storage/backup_set.h"
#include "storage/journal_recovery.h"

namespace zol {
namespace {

// Why a pass over the files gave no copy: another pass may (a writer was
// applying, a file was replaced), or none will (the folder is unreadable).
enum class Pass { kCopied, kAgain, kFailed };

// One data file of a pass, open for reading (nullptr when absent), and its
// identity when it was opened. Closing it at the end of the pass drops its
// reader's lock.
struct OpenFile {
  std::string name;
  std::unique_ptr<RawFile> file;
  FileIdentity seen;
};

// Opens a data file for reading without following a symbolic link. An
// absent file leaves `file->file` empty.
Pass OpenForReading(FileSystem& fs, const std::string& folder, const std::string& name,
                    OpenFile* file, std::string* why) {
  std::string path = folder + "/" + name;
  file->name = name;
  try {
    switch (fs.KindOf(path)) {
      case PathKind::kMissing:
        return Pass::kCopied;
      case PathKind::kSymlink:
        *why = path + " is a symbolic link, not a data file";
        return Pass::kFailed;
      case PathKind::kFolder:
      case PathKind::kOther:
        *why = path + " is not a regular file";
        return Pass::kFailed;
      case PathKind::kFile:
        break;
    }
    file->file = fs.OpenForReading(path);
    if (file->file) file->seen = file->file->Identity();
  } catch (const Condition& failed) {
    // Replaced by something else since it was looked at, or unreadable.
    *why = failed.code() == kPermissionDenied ? path + " is not a regular file"
                                              : "cannot open " + path + ": " + failed.what();
    return Pass::kFailed;
  }
  return Pass::kCopied;
}

// Every name still names the file that was opened and locked, and no file
// has appeared since: a history sort or a first write in between means
// another pass.
bool NamesStillHold(FileSystem& fs, const std::string& folder, std::vector<OpenFile>& files) {
  for (const OpenFile& file : files) {
    FileIdentity now;
    bool present = fs.IdentityOf(folder + "/" + file.name, &now);
    if (present != (file.file != nullptr)) return false;
    if (present && !now.SameFile(file.seen)) return false;
  }
  return true;
}

Pass CopyOnce(FileSystem& fs, const std::string& folder, Snapshot* out, std::string* journal,
              bool* journal_present, std::string* why) {
  std::vector<OpenFile> opened(std::size(kDataFiles));
  for (size_t i = 0; i < opened.size(); ++i) {
    Pass pass = OpenForReading(fs, folder, kDataFiles[i].name, &opened[i], why);
    if (pass != Pass::kCopied) return pass;
  }
  for (OpenFile& file : opened) {
    if (file.file && !file.file->TryLockForReading()) return Pass::kAgain;
  }
  if (!NamesStillHold(fs, folder, opened)) return Pass::kAgain;
  // A restore puts its files in place one rename at a time from its commit
  // on: until it is finished the names hold no one set.
  if (fs.KindOf(folder + "/" + DataPlace(folder).committed) != PathKind::kMissing) {
    return Pass::kAgain;
  }
  out->files.clear();
  for (OpenFile& file : opened) {
    if (!file.file) continue;
    std::string& bytes = out->files[file.name];
    bytes = file.file->ReadAt(0, static_cast<size_t>(file.seen.size));
    // A writer that gave up waiting for this copy changed the file under it.
    if (!file.file->Identity().Unchanged(file.seen)) return Pass::kAgain;
  }
  // The journal changes only while its writer holds the locks just taken.
  OpenFile journal_file;
  if (OpenForReading(fs, folder, kJournalFile, &journal_file, why) != Pass::kCopied) {
    return Pass::kFailed;
  }
  journal->clear();
  *journal_present = journal_file.file != nullptr;
  if (journal_file.file) {
    *journal = journal_file.file->ReadAt(0, static_cast<size_t>(journal_file.seen.size));
  }
  return Pass::kCopied;
}

// Writes the complete groups of a journal (nullptr: none there) over the
// image's files, noting what it held.
void WriteJournalOver(const std::string* journal, Snapshot* image) {
  image->journal_present = journal != nullptr;
  image->journal_groups = 0;
  if (!journal) return;
  std::vector<JournalGroup> groups = DecodeJournal(*journal);
  image->journal_groups = groups.size();
  WriteGroupsOver(groups, &image->files);
}

}  // namespace

const std::string* Snapshot::Find(const std::string& name) const {
  auto it = files.find(name);
  return it == files.end() ? nullptr : &it->second;
}

const std::string& Snapshot::bytes(const std::string& name) const {
  static const std::string kNone;
  const std::string* found = Find(name);
  return found ? *found : kNone;
}

std::string Snapshot::Record(const std::string& name, long n) const {
  size_t length = RecordLengthOf(name);
  const std::string& all = bytes(name);
  size_t offset = static_cast<size_t>(n - 1) * length;
  std::string record = offset < all.size() ? all.substr(offset, length) : std::string();
  record.resize(length, '\0');
  return record;
}

long Snapshot::RecordCount(const std::string& name) const {
  size_t length = RecordLengthOf(name);
  return static_cast<long>((bytes(name).size() + length - 1) / length);
}

Snapshot SnapshotOfFiles(std::map<std::string, std::string> files) {
  Snapshot image;
  std::string journal;
  auto found = files.find(kJournalFile);
  bool present = found != files.end();
  if (present) {
    journal = std::move(found->second);
    files.erase(found);
  }
  image.files = std::move(files);
  WriteJournalOver(present ? &journal : nullptr, &image);
  return image;
}

bool TakeSnapshot(const std::string& folder, Snapshot* out, std::string* why,
                  std::chrono::milliseconds timeout) {
  return TakeSnapshot(PosixFileSystem(), folder, out, why, timeout);
}

bool TakeSnapshot(FileSystem& fs, const std::string& folder, Snapshot* out, std::string* why,
                  std::chrono::milliseconds timeout) {
  if (fs.TargetKindOf(folder) != PathKind::kFolder) {
    *why = "there is no folder " + folder;
    return false;
  }
  auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string journal;
  bool journal_present = false;
  for (;;) {
    Pass pass;
    try {
      pass = CopyOnce(fs, folder, out, &journal, &journal_present, why);
    } catch (const Condition& failed) {
      *why = std::string("cannot read ") + folder + ": " + failed.what();
      return false;
    }
    if (pass == Pass::kCopied) break;
    if (pass == Pass::kFailed) return false;
    if (std::chrono::steady_clock::now() >= deadline) {
      *why = "the files in " + folder + " are being written without a pause; please try again";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // What the next open of the drive would make of the files.
  WriteJournalOver(journal_present ? &journal : nullptr, out);
  return true;
}

}  // namespace zol
