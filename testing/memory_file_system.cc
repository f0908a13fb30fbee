/*
 * Models a disk as maps from path to shared nodes, plus a second set of maps for what a power cut
 * would leave. Calls that change something ask Change first, which numbers them and tells whether
 * to stop; Raise then throws, and apart from a torn write nothing has been altered. Open handles
 * share their node with the maps, so they see each other's writes and stay valid after a rename or
 * removal. Sync saves a node's bytes and SyncFolder a folder's names to the durable side, from
 * which LosePower rebuilds the live one. Handles and folder holders refer back to the file system,
 * so it must outlive them.
 */
#include "testing/memory_file_system.h"

#include <cerrno>

#include "base/condition.h"

namespace zol {
namespace {

[[noreturn]] void Fail(int err, const std::string& what, const std::string& path) {
  throw Condition(DataFileCondition(err), what + " " + path).WithSystemError(err);
}

// Grows the file first, because replace throws when its start lies past the end. A gap is filled
// with zeros: one byte put at offset 6 of a 4-byte file gives 7 bytes, with zeros at 4 and 5.
void Put(std::string* file, uint64_t offset, const std::string& bytes) {
  size_t at = static_cast<size_t>(offset);
  if (file->size() < at + bytes.size()) file->resize(at + bytes.size(), '\0');
  file->replace(at, bytes.size(), bytes);
}

}  // namespace

FileIdentity MemoryFileSystem::IdentityOfNode(const Node& node) {
  FileIdentity identity;
  identity.device = 1;
  identity.inode = node.inode;
  identity.size = node.bytes.size();
  identity.modified_ns = node.version;
  return identity;
}

bool MemoryFileSystem::IdentityOf(const std::string& path, FileIdentity* identity) {
  auto it = files_.find(path);
  if (it != files_.end()) {
    *identity = IdentityOfNode(*it->second);
    return true;
  }
  if (KindOf(path) == PathKind::kMissing) return false;
  *identity = FileIdentity();  // a link, a folder or another thing: the identity of no file
  return true;
}

// A handle on a node, not on a name: path_ serves for messages and stays the name it was opened
// by, even after a rename. Handles on the same node share its bytes and its apply lock.
class MemoryFileSystem::File : public RawFile {
 public:
  File(MemoryFileSystem& fs, std::shared_ptr<Node> node, std::string path, bool writable)
      : fs_(fs), node_(std::move(node)), path_(std::move(path)), writable_(writable) {}

  std::string ReadAt(uint64_t offset, size_t length) override {
    if (node_->unreadable) throw Condition(node_->unreadable, "cannot read " + path_);
    const std::string& bytes = node_->bytes;
    // substr throws for a start past the end, so that case is answered here; a length running past
    // the end it cuts short itself.
    if (offset >= bytes.size()) return std::string();
    return bytes.substr(static_cast<size_t>(offset), length);
  }

  void WriteAt(uint64_t offset, const std::string& bytes) override {
    if (!writable_) Fail(EBADF, "cannot write", path_);
    // Moves before the fault check, because a torn write alters bytes and then throws.
    ++node_->version;
    if (fs_.Change()) {
      // The half is rounded down: "NEW!" torn over "old." leaves "NEd.", and a write of five bytes
      // leaves two.
      if (fs_.Torn()) Put(&node_->bytes, offset, bytes.substr(0, bytes.size() / 2));
      fs_.Raise("cannot write", path_);
    }
    Put(&node_->bytes, offset, bytes);
  }

  uint64_t Size() override { return node_->bytes.size(); }

  void Truncate(uint64_t size) override {
    if (!writable_) Fail(EINVAL, "cannot truncate", path_);
    if (fs_.Change()) fs_.Raise("cannot truncate", path_);
    ++node_->version;
    node_->bytes.resize(static_cast<size_t>(size), '\0');
  }

  void Sync() override {
    if (fs_.Change()) fs_.Raise("cannot sync", path_);
    node_->synced = node_->bytes;
  }

  // Between the holders of this process: a writer applying a group holds
  // every reader back; the writer never waits (there is no other thread).
  void LockForApply() override {
    ++node_->applying;
    held_ = true;
  }
  void UnlockAfterApply() noexcept override {
    // held_ lets the destructor call this again after an explicit unlock without lowering the
    // count twice.
    if (held_) --node_->applying;
    held_ = false;
  }
  bool TryLockForReading() override { return node_->applying == 0; }
  FileIdentity Identity() override { return IdentityOfNode(*node_); }
  ~File() override { UnlockAfterApply(); }

 private:
  MemoryFileSystem& fs_;
  std::shared_ptr<Node> node_;
  std::string path_;
  bool writable_;
  bool held_ = false;
};

MemoryFileSystem::MemoryFileSystem() : durable_folders_{".", "/"}, folders_{".", "/"} {}

void MemoryFileSystem::PutFile(const std::string& path, const std::string& bytes) {
  PutFolder(FolderOf(path));
  std::shared_ptr<Node>& node = files_[path];
  if (!node) node = NewNode();
  ++node->version;
  node->bytes = bytes;
  node->synced = bytes;
  durable_names_[path] = node;
}

void MemoryFileSystem::PutFolder(const std::string& path) {
  for (std::string folder = path; folders_.insert(folder).second; folder = FolderOf(folder)) {
    durable_folders_.insert(folder);
  }
}

void MemoryFileSystem::PutLink(const std::string& path, const std::string& target) {
  PutFolder(FolderOf(path));
  links_[path] = target;
}

void MemoryFileSystem::PutOther(const std::string& path) {
  PutFolder(FolderOf(path));
  others_.insert(path);
}

bool MemoryFileSystem::HasFile(const std::string& path) const { return files_.count(path) > 0; }

std::string MemoryFileSystem::Bytes(const std::string& path) const {
  auto it = files_.find(path);
  return it == files_.end() ? std::string() : it->second->bytes;
}

std::map<std::string, std::string> MemoryFileSystem::Files() const {
  std::map<std::string, std::string> all;
  for (const auto& named : files_) all[named.first] = named.second->bytes;
  return all;
}

void MemoryFileSystem::FailAt(long n, int code, bool torn) {
  // n is compared with the count since construction, not since this call, so a number already
  // passed does not fire, and 0 means no fault.
  fail_at_ = n;
  fail_code_ = code;
  fail_torn_ = torn;
}

void MemoryFileSystem::FailReadsOf(const std::string& path, int code) {
  std::shared_ptr<Node> node = Existing(path);
  if (!node) Fail(ENOENT, "no file", path);
  node->unreadable = code;
}

void MemoryFileSystem::KillAt(long n, bool torn) {
  kill_at_ = n;
  kill_torn_ = torn;
}

// The order matters: folders come first, since a file is kept only if its folder came back, then
// the names, then the bytes of the files that remain.
void MemoryFileSystem::LosePower() {
  killed_ = true;
  // A folder is there when each folder on its way is.
  auto reachable = [this](const std::string& path) {
    // Being durable in its own parent is not enough. If "C/K/X" was synced in "C/K" but "C/K"
    // never in "C", the walk from "C/K/X" meets the missing "C/K" and both are dropped.
    for (std::string at = path; at != "." && at != "/"; at = FolderOf(at)) {
      if (durable_folders_.count(at) == 0) return false;
    }
    return true;
  };
  folders_.clear();
  for (const std::string& path : durable_folders_) {
    if (reachable(path)) folders_.insert(path);
  }
  files_.clear();
  // durable_names_ shares ownership of its nodes, so a file removed since the folder's last sync
  // still has a node to come back with.
  for (const auto& named : durable_names_) {
    if (folders_.count(FolderOf(named.first))) files_.insert(named);
  }
  for (auto& named : files_) named.second->bytes = named.second->synced;
}

void MemoryFileSystem::Restart() {
  // changes_ keeps running, so a fault set after a restart is numbered on from the old count.
  // Files marked unreadable stay so.
  killed_ = false;
  fail_at_ = 0;
  kill_at_ = 0;
}

// A dead process throws before counting, so changes() stays at the number of the kill. Callers
// must not alter names or bytes before this has returned false, a torn write aside.
bool MemoryFileSystem::Change() {
  if (killed_) throw Killed();
  ++changes_;
  if (changes_ == kill_at_) killed_ = true;
  return killed_ || changes_ == fail_at_;
}

void MemoryFileSystem::Raise(const std::string& what, const std::string& path) {
  // Tested first, so a kill wins when it has the same number as a failure.
  if (killed_) throw Killed();
  throw Condition(fail_code_, what + " " + path);
}

void MemoryFileSystem::NeedFolder(const std::string& path) const {
  if (folders_.count(FolderOf(path)) == 0) Fail(ENOENT, "cannot open", path);
}

std::shared_ptr<MemoryFileSystem::Node> MemoryFileSystem::Existing(const std::string& path) {
  if (links_.count(path) || others_.count(path) || folders_.count(path)) {
    throw NotADataFile(path);
  }
  auto it = files_.find(path);
  return it == files_.end() ? nullptr : it->second;
}

std::shared_ptr<MemoryFileSystem::Node> MemoryFileSystem::Open(const std::string& path,
                                                               bool create) {
  std::shared_ptr<Node> node = Existing(path);
  if (node || !create) return node;
  // Checked before Change, so an open that fails for want of a folder uses up no number.
  NeedFolder(path);
  if (Change()) Raise("cannot open", path);
  node = NewNode();
  // Entered in files_ alone: until its folder is synced, a power cut takes the file away even if
  // its bytes were synced.
  files_[path] = node;
  return node;
}

std::unique_ptr<RawFile> MemoryFileSystem::OpenFile(const std::string& path) {
  return std::make_unique<File>(*this, Open(path, true), path, true);
}

std::unique_ptr<RawFile> MemoryFileSystem::OpenForReading(const std::string& path) {
  std::shared_ptr<Node> node = Open(path, false);
  if (!node) return nullptr;
  return std::make_unique<File>(*this, std::move(node), path, false);
}

std::unique_ptr<RawFile> MemoryFileSystem::CreateNew(const std::string& path) {
  if (KindOf(path) != PathKind::kMissing) Fail(EEXIST, "cannot create", path);
  return OpenFile(path);
}

bool MemoryFileSystem::ReadWhole(const std::string& path, std::string* bytes) {
  std::shared_ptr<Node> node = Open(path, false);
  if (!node) return false;
  if (node->unreadable) throw Condition(node->unreadable, "cannot read " + path);
  *bytes = node->bytes;
  return true;
}

bool MemoryFileSystem::Remove(const std::string& path) {
  // Asked before anything is looked up, so removing a name that is not there returns false but
  // still counts.
  if (Change()) Raise("cannot remove", path);
  if (folders_.count(path)) Fail(EISDIR, "cannot remove", path);
  return files_.erase(path) + links_.erase(path) + others_.erase(path) > 0;
}

void MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  if (Change()) Raise("cannot replace", to);
  auto it = files_.find(from);
  if (it == files_.end()) Fail(ENOENT, "cannot replace", to);
  if (folders_.count(to)) Fail(EISDIR, "cannot replace", to);
  NeedFolder(to);
  // Keeps the node alive across the erase, which ends the iterator. Erasing before inserting also
  // lets a file be renamed to its own name.
  std::shared_ptr<Node> node = it->second;
  files_.erase(it);
  links_.erase(to);
  others_.erase(to);
  files_[to] = std::move(node);
}

void MemoryFileSystem::CopyPermissions(const std::string&, const std::string&) {}

// Replaces the durable names directly inside folder with the live ones, so removals and renames
// last as well as new files. Bytes are not included: a file that was itself never synced comes
// back empty.
void MemoryFileSystem::SyncFolder(const std::string& folder) {
  if (Change()) Raise("cannot sync folder", folder);
  auto in_folder = [&folder](const std::string& path) { return FolderOf(path) == folder; };
  for (auto it = durable_names_.begin(); it != durable_names_.end();) {
    it = in_folder(it->first) ? durable_names_.erase(it) : std::next(it);
  }
  for (const auto& named : files_) {
    if (in_folder(named.first)) durable_names_.insert(named);
  }
  for (auto it = durable_folders_.begin(); it != durable_folders_.end();) {
    it = in_folder(*it) && *it != folder ? durable_folders_.erase(it) : std::next(it);
  }
  for (const std::string& path : folders_) {
    if (in_folder(path) && path != folder) durable_folders_.insert(path);
  }
}

std::vector<std::string> MemoryFileSystem::ListFolder(const std::string& folder) {
  if (folders_.count(folder) == 0) Fail(ENOENT, "cannot list", folder);
  std::set<std::string> names;
  auto add_if_inside = [&](const std::string& path) {
    if (path != folder && FolderOf(path) == folder) {
      names.insert(path.substr(folder == "/" ? 1 : folder.size() + 1));
    }
  };
  for (const auto& named : files_) add_if_inside(named.first);
  for (const std::string& path : folders_) add_if_inside(path);
  for (const auto& named : links_) add_if_inside(named.first);
  for (const std::string& path : others_) add_if_inside(path);
  return std::vector<std::string>(names.begin(), names.end());
}

bool MemoryFileSystem::MakeFolder(const std::string& path) {
  // A link to a folder counts as the folder being there. This answer and the refusals below come
  // before Change and use no number.
  if (TargetKindOf(path) == PathKind::kFolder) return false;
  if (KindOf(path) != PathKind::kMissing) Fail(EEXIST, "cannot create folder", path);
  NeedFolder(path);
  if (Change()) Raise("cannot create folder", path);
  folders_.insert(path);
  return true;
}

bool MemoryFileSystem::RemoveEmptyFolder(const std::string& path) {
  if (folders_.count(path) == 0 || !ListFolder(path).empty()) return false;
  if (Change()) Raise("cannot remove folder", path);
  folders_.erase(path);
  return true;
}

void MemoryFileSystem::SetFreeBytes(const std::string& folder, uint64_t bytes) {
  free_bytes_[folder] = bytes;
}

std::optional<uint64_t> MemoryFileSystem::FreeBytes(const std::string& folder) {
  auto it = free_bytes_.find(folder);
  if (it == free_bytes_.end()) return std::nullopt;
  return it->second;
}

// The lock maps store the holder's address to tell holders apart, so the destructor must take its
// entries out, or a holder that is gone would go on blocking the folder.
class MemoryFileSystem::Held : public HeldFolder {
 public:
  Held(MemoryFileSystem& fs, std::string folder) : fs_(fs), folder_(std::move(folder)) {}
  ~Held() override {
    auto alone = fs_.locked_alone_.find(folder_);
    if (alone != fs_.locked_alone_.end() && alone->second == this) fs_.locked_alone_.erase(alone);
    auto sharers = fs_.locked_shared_.equal_range(folder_);
    for (auto it = sharers.first; it != sharers.second;) {
      it = it->second == this ? fs_.locked_shared_.erase(it) : std::next(it);
    }
  }

  // A holder's own share is no obstacle, only another's. If A and B both share, A gets false; once
  // B is gone, A gets the folder alone and its share stays listed too.
  bool TryLock() override {
    auto alone = fs_.locked_alone_.find(folder_);
    if (alone != fs_.locked_alone_.end()) return alone->second == this;
    auto sharers = fs_.locked_shared_.equal_range(folder_);
    for (auto it = sharers.first; it != sharers.second; ++it) {
      if (it->second != this) return false;
    }
    fs_.locked_alone_[folder_] = this;
    return true;
  }

  // A holder that has the folder alone may share it as well, but this does not give up the lock it
  // has alone.
  bool TryShare() override {
    auto alone = fs_.locked_alone_.find(folder_);
    if (alone != fs_.locked_alone_.end() && alone->second != this) return false;
    fs_.locked_shared_.emplace(folder_, this);
    return true;
  }

  int number() const override { return -1; }  // nothing to hand over in memory
  void KeepAcrossExec(bool) override {}

 private:
  MemoryFileSystem& fs_;
  std::string folder_;
};

std::unique_ptr<HeldFolder> MemoryFileSystem::HoldFolder(const std::string& folder) {
  if (folders_.count(folder) == 0) Fail(ENOENT, "cannot open", folder);
  return std::make_unique<Held>(*this, folder);
}

std::unique_ptr<HeldFolder> MemoryFileSystem::AdoptFolder(int, const std::string&) {
  return nullptr;
}

PathKind MemoryFileSystem::KindOf(const std::string& path) {
  if (files_.count(path)) return PathKind::kFile;
  if (folders_.count(path)) return PathKind::kFolder;
  if (links_.count(path)) return PathKind::kSymlink;
  if (others_.count(path)) return PathKind::kOther;
  return PathKind::kMissing;
}

// Looks up at most eight names, so seven links in a row still reach their target and an eighth
// gives kMissing. Targets are used as written, not relative to the link's folder.
PathKind MemoryFileSystem::TargetKindOf(const std::string& path) {
  std::string at = path;
  for (int hops = 0; hops < 8; ++hops) {
    auto link = links_.find(at);
    if (link == links_.end()) return KindOf(at);
    at = link->second;
  }
  return PathKind::kMissing;  // a loop of links leads nowhere
}

}  // namespace zol
