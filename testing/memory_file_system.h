// A file system held in memory, for tests that follow a piece of storage
// code write by write inside the test process: it counts the calls that
// change something (a write, truncation, sync of a file or a folder,
// rename, removal, creation of a file or a folder) and can make the call
// numbered n fail with a condition (a full disk, a media error), or stop
// there as a killed process stops, after which nothing changes any more
// and the test looks at what is on the "disk".
//
// It can also lose power, as a disk does: what was not made durable is
// gone (see LosePower).
//
// Files opened stay attached to their bytes when they are renamed or
// removed, as on a POSIX disk. A link is refused as a data file like a
// real one; paths are compared as they are written.
#ifndef ZOL_TESTING_MEMORY_FILE_SYSTEM_H_
#define ZOL_TESTING_MEMORY_FILE_SYSTEM_H_

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "storage/file_system.h"

namespace zol {

class MemoryFileSystem : public FileSystem {
 public:
  // Thrown by the call at which the "process" was killed and by every
  // changing call after it. Not a Condition: no error trap handles a kill.
  class Killed : public std::runtime_error {
   public:
    Killed() : std::runtime_error("killed") {}
  };

  // The folders "." and "/" are there from the start.
  MemoryFileSystem();

  // The test's side; none of these counts as a change.
  void PutFile(const std::string& path, const std::string& bytes);  // with its folders
  void PutFolder(const std::string& path);                          // with its parents
  void PutLink(const std::string& path, const std::string& target);
  void PutOther(const std::string& path);  // a device or a pipe
  // The room the folder's "disk" tells; writes do not use it up.
  void SetFreeBytes(const std::string& folder, uint64_t bytes);
  bool HasFile(const std::string& path) const;
  std::string Bytes(const std::string& path) const;  // "" when there is none
  // Every file by its path, with its bytes.
  std::map<std::string, std::string> Files() const;

  // The changing calls made so far, numbered from 1.
  long changes() const { return changes_; }
  // Change number n fails with condition `code`; `torn`: a write writes
  // the first half of its bytes first, as a disk that fills up does.
  void FailAt(long n, int code, bool torn = false);
  // Change number n does not happen, nor any after it; `torn`: a write
  // there writes the first half of its bytes first. A kill and a failure
  // may both be set (a kill while a failure is being dealt with).
  void KillAt(long n, bool torn = false);
  // Every read of the file now at `path` fails with condition `code`, as a
  // damaged place on a disk does, however the file is named later. Not a
  // change; changes to the file still work.
  void FailReadsOf(const std::string& path, int code);
  bool killed() const { return killed_; }
  // The power goes off (after a kill, or at any moment): each file holds
  // the bytes of its last sync again, the bytes written since are lost; and
  // each folder holds the names of its last sync again: files created or
  // renamed into it since are gone, and those renamed away or removed since
  // are back with the bytes of their last sync. What the test put there
  // counts as synced. A folder is a name in its parent like a file: one
  // made since the parent's last sync is gone with what it holds, one
  // removed since is back. Links and others stay. The
  // "process" is dead from here, as after a kill, until Restart.
  void LosePower();
  // A new "process" starts on the disk as the killed one left it: changes
  // work again and no fault is set. Whatever the killed one still holds
  // must be gone first (its files would write again).
  void Restart();

  std::unique_ptr<RawFile> OpenFile(const std::string& path) override;
  std::unique_ptr<RawFile> OpenForReading(const std::string& path) override;
  std::unique_ptr<RawFile> CreateNew(const std::string& path) override;
  bool ReadWhole(const std::string& path, std::string* bytes) override;
  bool Remove(const std::string& path) override;
  void Rename(const std::string& from, const std::string& to) override;
  void CopyPermissions(const std::string& from, const std::string& to) override;
  void SyncFolder(const std::string& folder) override;
  std::vector<std::string> ListFolder(const std::string& folder) override;
  bool MakeFolder(const std::string& path) override;
  bool RemoveEmptyFolder(const std::string& path) override;
  // What SetFreeBytes gave the folder; nullopt for any other.
  std::optional<uint64_t> FreeBytes(const std::string& folder) override;
  PathKind KindOf(const std::string& path) override;
  PathKind TargetKindOf(const std::string& path) override;
  bool IdentityOf(const std::string& path, FileIdentity* identity) override;
  // Folder locks between holders in this process; nothing crosses an exec.
  std::unique_ptr<HeldFolder> HoldFolder(const std::string& folder) override;
  std::unique_ptr<HeldFolder> AdoptFolder(int number, const std::string& folder) override;

 private:
  class File;
  class Held;
  struct Node {
    explicit Node(uint64_t number) : inode(number) {}
    std::string bytes;
    std::string synced;   // the bytes as of the file's last sync
    uint64_t inode;       // the file's identity, never given to another
    int64_t version = 0;  // counts the changes of its bytes: its modification time
    int applying = 0;     // writers holding its apply lock
    int unreadable = 0;   // the condition every read fails with; 0 when none
  };
  std::shared_ptr<Node> NewNode() { return std::make_shared<Node>(++inodes_); }
  static FileIdentity IdentityOfNode(const Node& node);
  // Counts one change. Returns true when it is the one to fail or to die
  // at (then Raise after any torn part); throws Killed when dead already.
  bool Change();
  [[noreturn]] void Raise(const std::string& what, const std::string& path);
  bool Torn() const { return killed_ ? kill_torn_ : fail_torn_; }
  void NeedFolder(const std::string& path) const;
  std::shared_ptr<Node> Existing(const std::string& path);
  std::shared_ptr<Node> Open(const std::string& path, bool create);

  std::map<std::string, std::shared_ptr<Node>> files_;
  // The files by their names as of each folder's last sync.
  std::map<std::string, std::shared_ptr<Node>> durable_names_;
  // The folders as of their parents' last sync.
  std::set<std::string> durable_folders_;
  std::set<std::string> folders_;
  std::map<std::string, std::string> links_;
  std::set<std::string> others_;
  std::map<std::string, const Held*> locked_alone_;        // folder -> its one holder
  std::multimap<std::string, const Held*> locked_shared_;  // folder -> each sharer
  uint64_t inodes_ = 0;
  std::map<std::string, uint64_t> free_bytes_;
  long changes_ = 0;
  long fail_at_ = 0;
  int fail_code_ = 0;
  bool fail_torn_ = false;
  long kill_at_ = 0;
  bool kill_torn_ = false;
  bool killed_ = false;
};

}  // namespace zol

#endif  // ZOL_TESTING_MEMORY_FILE_SYSTEM_H_
