#include "restore/restore.h"

#include <cctype>
#include <set>

#include "base/condition.h"
#include "plant/data_check.h"
#include "storage/backup_set.h"
#include "storage/journal.h"
#include "storage/journal_format.h"
#include "storage/journal_recovery.h"
#include "storage/set_manifest.h"

namespace zol {
namespace {

// The set as read, or the problems that refuse it.
struct ReadSet {
  // Contents by file name, held in memory until the replacement; the source may be the very
  // BEFORE-RESTORE folder that the replacement fills anew.
  SetFiles files;
  std::string made;  // "THE SET OF 24DEC26 10:15", or "THE FILES" without a manifest
  std::vector<std::string> problems;
};

// A file of the set: a regular file, never one reached through a link.
bool ReadSetFile(FileSystem& fs, const std::string& path, std::string* bytes,
                 std::vector<std::string>* problems) {
  PathKind kind = fs.KindOf(path);
  // A missing file adds no problem here; with a manifest, the comparison in ReadWithManifest
  // reports it.
  if (kind == PathKind::kMissing) return false;
  if (kind != PathKind::kFile) {
    problems->push_back(path + ": " + (kind == PathKind::kSymlink ? "is a link" : "is no file") +
                        ", not a file of the set");
    return false;
  }
  return fs.ReadWhole(path, bytes);
}

ReadSet ReadWithManifest(FileSystem& fs, const RestoreJob& job, const std::string& bytes) {
  ReadSet set;
  SetManifest manifest;
  std::string why;
  if (!DecodeManifest(bytes, &manifest, &why)) {
    set.problems.push_back(std::string(kManifestFile) + ": " + why);
    return set;
  }
  set.made = "THE SET OF " + ShownSetDate(manifest.date);
  // Every set file of the folder and every one the manifest names: the
  // same rule as zolcheck's check of a set (CompareWithManifest).
  std::set<std::string> names;
  for (const SetEntry& entry : manifest.files) names.insert(entry.name);
  for (const std::string& name : SetFileNamesIn(fs, job.source)) names.insert(name);
  for (const std::string& name : names) {
    std::string file;
    if (ReadSetFile(fs, job.source + "/" + name, &file, &set.problems)) set.files[name] = file;
  }
  for (const std::string& problem : CompareWithManifest(manifest, set.files)) {
    set.problems.push_back(problem);
  }
  return set;
}

ReadSet ReadWithoutManifest(FileSystem& fs, const RestoreJob& job) {
  ReadSet set;
  set.made = "THE FILES";
  // The force flag matters only here: a set with a manifest is held to it whatever the flag says.
  if (!job.force) {
    set.problems.push_back(job.source + " holds no " + kManifestFile +
                           ": it is no set made by the back-up; give --force to restore its "
                           "files if the check finds nothing wrong with them");
    return set;
  }
  for (const std::string& name : SetFileNamesIn(fs, job.source)) {
    std::string file;
    if (ReadSetFile(fs, job.source + "/" + name, &file, &set.problems)) set.files[name] = file;
  }
  // When a link or the like was already reported, the folder is not called empty as well.
  if (set.files.empty() && set.problems.empty()) {
    set.problems.push_back(job.source + " holds no data files (*.DAT)");
  }
  return set;
}

// Every reason to refuse the set, the manifest's first, then the rules.
ReadSet ReadAndCheck(FileSystem& fs, const RestoreJob& job) {
  std::string manifest;
  ReadSet set = fs.ReadWhole(job.source + "/" + kManifestFile, &manifest)
                    ? ReadWithManifest(fs, job, manifest)
                    : ReadWithoutManifest(fs, job);
  if (!set.problems.empty()) return set;
  for (const auto& file : set.files) {
    std::string upper = file.first;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Only names whose upper case form has a record length count: pm$parts.dat stands for
    // PM$PARTS.DAT and is refused, whereas a name the system has no record length for passes here.
    if (upper != file.first && RecordLengthOf(upper) != 0) {
      set.problems.push_back(file.first + ": the system reads this file only as " + upper +
                             "; rename it in the set");
    }
  }
  if (!set.problems.empty()) return set;
  if (set.files.count(kJournalFile)) {
    set.problems.push_back(std::string(kJournalFile) +
                           ": a journal of writes still waiting; a set of this system never "
                           "holds one, and it may belong to other files than these");
    return set;
  }
  // The rules see the bytes in memory, the same ones that are written later, not a second reading
  // of the files.
  for (const std::string& problem : CheckDataFiles(set.files).problems) {
    set.problems.push_back(problem);
  }
  return set;
}

std::string UndoCommand(const RestoreJob& job, const std::string& kept_folder) {
  return "zolrestore " + kept_folder + job.undo_option;
}

int Refuse(const RestoreJob& job, const ReadSet& set, RestoreReport* report) {
  for (const std::string& problem : set.problems) report->out.push_back("PROBLEM: " + problem);
  report->out.push_back("THE SET IN " + job.source + " IS NOT RESTORED: " +
                        std::to_string(set.problems.size()) + " PROBLEM(S); NOTHING WAS CHANGED");
  return kSetRefused;
}

}  // namespace

int RestoreSet(FileSystem& fs, const RestoreJob& job, RestoreReport* report) {
  ReadSet set;
  try {
    // A restore here that a kill stopped after its commit is finished, and
    // that is all this run does: the operator decides on another one.
    CommittedSet finished;
    if (FinishCommittedSet(fs, DataPlace(job.target), &finished)) {
      report->out.push_back("A RESTORE INTO " + job.target + " STOPPED AFTER ITS COMMIT (" +
                            ShownSetDate(finished.date) +
                            ") IS NOW FINISHED; NOTHING ELSE WAS DONE");
      report->out.push_back("THE FILES IT REPLACED ARE KEPT IN " + finished.kept_folder +
                            "; TO UNDO IT: " + UndoCommand(job, finished.kept_folder));
      return kRestored;
    }
    // What killed runs left before a commit: a restore here, a back-up in
    // the set's folder.
    TidySetPlace(fs, DataPlace(job.target));
    TidySetPlace(fs, BackUpPlace(job.source));
    set = ReadAndCheck(fs, job);
  } catch (const Condition& condition) {
    report->error = WhyItFailed(condition);
    return kCannotRun;
  }
  if (!set.problems.empty()) return Refuse(job, set, report);
  std::string kept_folder;
  try {
    // The kept set never carries a journal either: its groups go on first.
    RecoverJournal(job.target, fs);
    if (ReadSetFiles(fs, job.target) == set.files) {
      report->out.push_back("THE FILES IN " + job.target + " ARE ALREADY " + set.made + " IN " +
                            job.source + ", BYTE FOR BYTE; NOTHING WAS CHANGED");
      return kRestored;
    }
    kept_folder = ReplaceDataSet(fs, job.target, set.files, job.date);
  } catch (const SetNotInPlace& failure) {
    report->error =
        "THE RESTORE IS COMMITTED BUT NOT YET IN PLACE: " + std::string(failure.what()) +
        "; THE NEXT START OF THE SYSTEM OR OF ZOLRESTORE ON " + job.target + " FINISHES IT";
    return kCannotRun;
  } catch (const Condition& condition) {
    report->error = "THE RESTORE FAILED: " + WhyItFailed(condition) + "; THE FILES IN " +
                    job.target + " ARE AS THEY WERE";
    return kCannotRun;
  }
  report->out.push_back("RESTORED " + std::to_string(set.files.size()) + " FILE(S) INTO " +
                        job.target + ": " + set.made + " IN " + job.source);
  report->out.push_back("THE FILES REPLACED ARE KEPT IN " + kept_folder +
                        "; TO UNDO THIS RESTORE: " + UndoCommand(job, kept_folder));
  return kRestored;
}

}  // namespace zol
