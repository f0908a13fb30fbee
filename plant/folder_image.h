// The bytes of a data folder's files as the system will read them: each
// file as it stands, with the complete groups of a waiting journal written
// over it, as the next start of the system will write them. What cannot be
// read is told among the check's problems, the waiting journal among its
// notes.
#ifndef ZOL_PLANT_FOLDER_IMAGE_H_
#define ZOL_PLANT_FOLDER_IMAGE_H_

#include <map>
#include <set>
#include <string>
#include <vector>

#include "plant/data_check.h"
#include "storage/file_system.h"
#include "storage/journal_format.h"

namespace zol {

class FolderImage {
 public:
  FolderImage(const std::string& folder, FileSystem& fs, DataCheck* check);
  // The files of a set held in memory, by name.
  FolderImage(const std::map<std::string, std::string>& files, DataCheck* check);

  const std::string& bytes(const std::string& name) { return bytes_[name]; }
  bool exists(const std::string& name) const { return present_.count(name) > 0; }
  // Record n (from 1) of a file, a torn last one padded with zero bytes.
  std::string Record(const std::string& name, long n);
  long RecordCount(const std::string& name);

 private:
  void Load(const std::string& name);
  void ApplyJournal();
  void ApplyGroups(const std::vector<JournalGroup>& groups, bool journal_present);

  std::string folder_;
  FileSystem& fs_;
  DataCheck& check_;
  std::map<std::string, std::string> bytes_;
  std::set<std::string> present_;
};

}  // namespace zol

#endif  // ZOL_PLANT_FOLDER_IMAGE_H_
