#include "mainmenu/backup.h"

#include <vector>

#include "base/condition.h"
#include "base/dates.h"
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

void FailedKeeping(FileSystem& fs, Report& report, const BackUpJob& job, const std::string& why) {
  report.Line("THE NEW BACK-UP FAILED: " + why);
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
  try {
    std::unique_ptr<RawFile> log = fs.OpenFile(job.source + "/" + kLogFile);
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
  if (source.empty()) return false;
  try {
    return data_lock.Acquire(source);
  } catch (const Condition&) {
    return false;
  }
}

bool RunBackUp(FileSystem& fs, Report& report, const BackUpJob& job) {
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
  try {
    ReplaceBackUpSet(fs, job.target, files, job.date, [&](const std::string& name) {
      report.Line("COPIED " + name + " TO " + Drive(job.diskette));
    });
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
  bool done = RunBackUp(fs, report, job);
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
    // A set never carries a journal: its groups go on the files first.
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
