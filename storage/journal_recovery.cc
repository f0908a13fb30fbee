#include "storage/journal_recovery.h"

#include <map>
#include <memory>

namespace zol {
namespace {

// A file under the journal's name larger than this was not written by us.
constexpr uint64_t kLargestJournal = 64u << 20;

// The journal file's bytes, none of a file too large to be one; false when
// there is no journal. Reading is all that happens here.
bool ReadJournalBytes(FileSystem& fs, const std::string& path, std::string* bytes) {
  std::unique_ptr<RawFile> file = fs.OpenForReading(path);
  if (!file) return false;
  uint64_t size = file->Size();
  bytes->clear();
  if (size <= kLargestJournal) *bytes = file->ReadAt(0, static_cast<size_t>(size));
  return true;
}

}  // namespace

std::vector<JournalGroup> ReadJournal(const std::string& folder, FileSystem& fs) {
  std::string bytes;
  if (!ReadJournalBytes(fs, folder + "/" + kJournalFile, &bytes)) return {};
  return DecodeJournal(bytes);
}

int RecoverJournal(const std::string& folder, FileSystem& fs) {
  std::string path = folder + "/" + kJournalFile;
  std::string bytes;
  if (!ReadJournalBytes(fs, path, &bytes)) return 0;
  std::vector<JournalGroup> groups = DecodeJournal(bytes);
  std::map<std::string, std::unique_ptr<RawFile>> files;
  for (const JournalGroup& group : groups) {
    for (const JournalEntry& entry : group) {
      std::unique_ptr<RawFile>& file = files[entry.file_name];
      if (!file) {
        file = fs.OpenFile(folder + "/" + entry.file_name);
        file->LockForApply();
      }
      if (entry.clear) {
        file->Truncate(0);
      } else {
        uint64_t length = RecordLengthOf(entry.file_name);
        file->WriteAt(static_cast<uint64_t>(entry.record - 1) * length, entry.bytes);
      }
    }
  }
  for (auto& named : files) {
    named.second->Sync();
    named.second->UnlockAfterApply();
  }
  files.clear();
  // Only now, with every group on its files for good, may the journal go.
  fs.Remove(path);
  fs.SyncFolder(folder);
  return static_cast<int>(groups.size());
}

void WriteGroupsOver(const std::vector<JournalGroup>& groups,
                     std::map<std::string, std::string>* files) {
  for (const JournalGroup& group : groups) {
    for (const JournalEntry& entry : group) {
      std::string& bytes = (*files)[entry.file_name];
      if (entry.clear) {
        bytes.clear();
        continue;
      }
      size_t offset = static_cast<size_t>(entry.record - 1) * entry.bytes.size();
      if (bytes.size() < offset + entry.bytes.size())
        bytes.resize(offset + entry.bytes.size(), '\0');
      bytes.replace(offset, entry.bytes.size(), entry.bytes);
    }
  }
}

}  // namespace zol
