#include "mainmenu/backup.h"

#include <map>
#include <optional>
#include <vector>

#include "base/condition.h"
#include "base/data_file_catalogue.h"
#include "base/dates.h"
#include "base/records.h"
#include "base/signals.h"
#include "run/program_run.h"
#include "storage/backup_set.h"
#include "storage/drives.h"
#include "storage/journal_recovery.h"

namespace zol {
namespace {

constexpr const char* kLogFile = "BACKUP.LOG";

std::string Drive(char letter) { return std::string("DRIVE ") + letter + ":"; }

// The lines of one back-up, shown as they come and kept for the log.
class Report {
 public:
  explicit Report(Console& console) : console_(console) {}
  void Line(const std::string& text) {
    console_.TextLine(text);
    lines_.push_back(text);
  }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  Console& console_;
  std::vector<std::string> lines_;
};

// What a failure keeps on the diskette, in one line.
std::string KeptOnDiskette(FileSystem& fs, const BackUpJob& job) {
  // Looks at the diskette itself after the failure. A manifest that decodes gives the date of the
  // kept set; otherwise any set files found are reported without a date, and an empty result means
  // no earlier back-up.
  std::string bytes, why;
  SetManifest manifest;
  if (fs.ReadWhole(job.target + "/" + kManifestFile, &bytes) &&
      DecodeManifest(bytes, &manifest, &why)) {
    return "THE BACK-UP OF " + ShownSetDate(manifest.date) + " ON " + Drive(job.diskette) +
           " IS KEPT";
  }
  if (!SetFileNamesIn(fs, job.target).empty()) {
    return "THE FILES ALREADY ON " + Drive(job.diskette) +
           " ARE KEPT AS THEY WERE (THEY HAVE NO MANIFEST)";
  }
  return Drive(job.diskette) + " HOLDS NO EARLIER BACK-UP";
}

// The failure, a line that tells more of it when there is one, and what
// the diskette keeps.
void FailedKeeping(FileSystem& fs, Report& report, const BackUpJob& job, const std::string& why,
                   const std::string& more = "") {
  report.Line("THE NEW BACK-UP FAILED: " + why);
  if (!more.empty()) report.Line(more);
  try {
    report.Line(KeptOnDiskette(fs, job));
  } catch (const Condition& condition) {
    report.Line("WHAT IS ON " + Drive(job.diskette) + " CANNOT BE READ: " + WhyItFailed(condition));
  }
}

void AppendToLog(FileSystem& fs, Console& console, const BackUpJob& job,
                 const std::vector<std::string>& lines) {
  std::string entry = "BACK-UP " + job.date;
  if (!job.pm_date.empty()) entry += " (PM DATE " + job.pm_date + ")";
  entry += " TO " + Drive(job.diskette) + "\n";
  for (const std::string& line : lines) entry += "  " + line + "\n";
  // A log that cannot be written is shown on the console but does not change the result of the
  // back-up.
  try {
    std::unique_ptr<RawFile> log = fs.OpenFile(job.source + "/" + kLogFile);
    // Writing at the current size puts the entry after the earlier ones.
    log->WriteAt(log->Size(), entry);
    log->Sync();
  } catch (const Condition& condition) {
    console.TextLine(std::string(kLogFile) + " COULD NOT BE WRITTEN: " + WhyItFailed(condition));
  }
}

std::string TodayText(const SharedState& state) {
  if (state.today <= 0 || state.today >= 999999) return "";
  CalendarDate date = DayNumberToDate(state.today);
  char text[32];
  std::snprintf(text, sizeof text, "%02d%s%02d", static_cast<int>(date.day),
                kMonthNames[static_cast<int>(date.month) - 1], static_cast<int>(date.year));
  return text;
}

// The log goes into the data folder only under its lock.
bool HoldsDataFolder(DriveLock& data_lock, const std::string& source) {
  // The source is still empty when finding the data folder was itself what failed.
  if (source.empty()) return false;
  try {
    return data_lock.Acquire(source);
  } catch (const Condition&) {
    return false;
  }
}

std::string Kb(uint64_t bytes, bool round_up) {
  return std::to_string(round_up ? (bytes + 1023) / 1024 : bytes / 1024);
}

// The records a set holds, the control record left out: every start of the
// system writes one, also on a drive that holds nothing else. A file that
// is not one of the system's counts as one record when it has any byte.
uint64_t RecordsIn(const std::map<std::string, uint64_t>& sizes) {
  uint64_t records = 0;
  for (const auto& [name, size] : sizes) {
    if (name == kControlFile) continue;
    size_t length = RecordLengthOf(name);
    records += length != 0 ? size / length : (size > 0 ? 1 : 0);
  }
  return records;
}

// The records of the set on the diskette under the files' own names, read
// without changing anything there; 0 when they cannot be read (the
// back-up itself then tells why).
uint64_t RecordsOnDiskette(FileSystem& fs, const std::string& folder) {
  std::map<std::string, uint64_t> sizes;
  try {
    for (const std::string& name : SetFileNamesIn(fs, folder)) {
      if (fs.KindOf(folder + "/" + name) != PathKind::kFile) continue;
      std::unique_ptr<RawFile> file = fs.OpenForReading(folder + "/" + name);
      if (file) sizes[name] = static_cast<uint64_t>(file->Size());
    }
  } catch (const Condition&) {
    return 0;
  }
  return RecordsIn(sizes);
}

// An empty data drive (a mistyped drive letter makes one) never replaces a
// set that holds records.
bool RefusedAsEmpty(FileSystem& fs, Report& report, const BackUpJob& job, const SetFiles& files) {
  std::map<std::string, uint64_t> sizes;
  for (const auto& [name, bytes] : files) sizes[name] = bytes.size();
  if (RecordsIn(sizes) != 0) return false;
  uint64_t kept = RecordsOnDiskette(fs, job.target);
  if (kept == 0) return false;
  report.Line(std::string("THE BACK-UP IS REFUSED: DRIVE ") + job.data_drive +
              " HOLDS NO RECORD, " + Drive(job.diskette) + " HOLDS " + std::to_string(kept) +
              " RECORD(S)");
  report.Line("THE SET ON " + Drive(job.diskette) + " IS KEPT; NOTHING ON IT WAS CHANGED");
  return true;
}

// The new set is written beside the one it keeps: the medium must have
// room for all of it (and its manifest) before the first byte goes there.
bool RefusedForRoom(FileSystem& fs, Report& report, const BackUpJob& job, const SetFiles& files) {
  std::optional<uint64_t> free = fs.FreeBytes(job.target);
  if (!free) return false;
  uint64_t needed = EncodeManifest(ManifestOf(files, job.date)).size();
  for (const auto& file : files) needed += file.second.size();
  if (*free >= needed) return false;
  FailedKeeping(fs, report, job, Drive(job.diskette) + " IS TOO FULL",
                std::string("DRIVE ") + job.diskette + " HAS " + Kb(*free, false) +
                    " KB FREE; THE NEW SET NEEDS " + Kb(needed, true) +
                    " KB BESIDE THE ONE IT KEEPS");
  return true;
}

void StopPointOf(const BackUpJob& job) {
  if (job.stop_point) job.stop_point();
}

bool RunBackUp(FileSystem& fs, Report& report, const BackUpJob& job) {
  StopPointOf(job);
  SetFiles files;
  try {
    files = ReadSetFiles(fs, job.source);
  } catch (const Condition& condition) {
    FailedKeeping(fs, report, job, "THE DATA FILES CANNOT BE READ: " + WhyItFailed(condition));
    return false;
  }
  if (files.empty()) {
    FailedKeeping(fs, report, job,
                  std::string("DRIVE ") + job.data_drive + " HOLDS NO DATA FILES (*.DAT)");
    return false;
  }
  if (RefusedAsEmpty(fs, report, job, files)) return false;
  try {
    // What a stopped back-up left goes first: its files take room too.
    TidySetPlace(fs, BackUpPlace(job.target));
  } catch (const Condition& condition) {
    FailedKeeping(fs, report, job, WhyItFailed(condition));
    return false;
  }
  if (RefusedForRoom(fs, report, job, files)) return false;
  StopPointOf(job);
  try {
    ReplaceBackUpSet(
        fs, job.target, files, job.date,
        [&](const std::string& name) {
          report.Line("COPIED " + name + " TO " + Drive(job.diskette));
        },
        job.stop_point);
  } catch (const SetNotInPlace& failure) {
    report.Line("THE NEW BACK-UP IS WRITTEN BUT NOT YET IN PLACE: " + std::string(failure.what()));
    report.Line("THE NEXT BACK-UP OR ZOLRESTORE FROM " + Drive(job.diskette) + " PUTS IT IN PLACE");
    return false;
  } catch (const Condition& condition) {
    FailedKeeping(fs, report, job, WhyItFailed(condition));
    return false;
  }
  report.Line(std::to_string(files.size()) + " FILE(S) BACKED UP TO " + Drive(job.diskette) +
              " AS ONE SET, DATED " + ShownSetDate(job.date));
  return true;
}

}  // namespace

bool BackUpFolder(FileSystem& fs, Console& console, const BackUpJob& job) {
  Report report(console);
  bool done = false;
  try {
    done = RunBackUp(fs, report, job);
  } catch (const Interrupted&) {
    // Before its commit the new set's files are gone again; the log says
    // so, the screen shows nothing more after a stop.
    FailedKeeping(fs, report, job, "IT WAS STOPPED");
    AppendToLog(fs, console, job, report.lines());
    throw;
  }
  AppendToLog(fs, console, job, report.lines());
  return done;
}

bool BackUpDataFiles(Console& console, DriveLock& data_lock, char data_drive, char diskette_drive,
                     const SharedState& state) {
  BackUpJob job;
  job.data_drive = data_drive;
  job.diskette = diskette_drive;
  job.date = ManifestDateNow();
  job.pm_date = TodayText(state);
  job.stop_point = StopPoint;
  FileSystem& fs = PosixFileSystem();
  DriveLock target_lock;
  try {
    job.source = DriveFolder(data_drive);
    job.target = DriveFolder(diskette_drive);
    if (!data_lock.Acquire(job.source)) {
      ShowDriveInUse(console, data_drive);
      return false;
    }
    if (SameFolder(job.source, job.target)) {
      Report report(console);
      report.Line("THE NEW BACK-UP FAILED: " + Drive(diskette_drive) + " IS THE DATA DRIVE " +
                  data_drive + " ITSELF; NOTHING WAS COPIED");
      AppendToLog(fs, console, job, report.lines());
      return false;
    }
    if (!target_lock.Acquire(job.target)) {
      Report report(console);
      FailedKeeping(fs, report, job,
                    Drive(diskette_drive) + " IS A DATA FOLDER IN USE BY ANOTHER OPERATOR");
      AppendToLog(fs, console, job, report.lines());
      return false;
    }
    // A restore into the data folder stopped after its commit is finished
    // first, as every start does; one that cannot be (its RESTORE.SWP
    // damaged) leaves files that may be a mix of two sets, and no set is
    // made of them. A set never carries a journal: its groups go on the
    // files next.
    FinishCommittedSet(fs, DataPlace(job.source));
    RecoverJournal(job.source);
  } catch (const Condition& condition) {
    // A diskette folder that cannot be opened (a stick not there): what it
    // keeps cannot be known. The data folder takes the log line when this
    // run holds it.
    Report report(console);
    if (job.target.empty()) {
      report.Line("THE NEW BACK-UP FAILED: " + WhyItFailed(condition));
      report.Line("WHAT IS ON " + Drive(diskette_drive) + " CANNOT BE READ");
    } else {
      FailedKeeping(fs, report, job, WhyItFailed(condition));
    }
    if (HoldsDataFolder(data_lock, job.source)) AppendToLog(fs, console, job, report.lines());
    return false;
  }
  return BackUpFolder(fs, console, job);
}

}  // namespace zol
