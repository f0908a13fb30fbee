#include "mainmenu/backup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "common/condition.h"
#include "common/dates.h"
#include "common/drives.h"

namespace zol {
namespace {

class CopyFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& what, int err) {
  throw CopyFailure(what + ": " + std::strerror(err));
}

bool EndsInDat(const std::string& name) {
  if (name.size() < 5) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == ".DAT";
}

std::vector<std::string> DataFileNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) Fail("CANNOT READ " + folder, errno);
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    struct stat st;
    if (EndsInDat(name) && ::stat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      names.push_back(name);
    }
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

void WriteAll(int fd, const char* data, size_t size, const std::string& path) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("CANNOT WRITE " + path, n < 0 ? errno : ENOSPC);
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Copies one file through a temporary name in the target folder.
void CopyFile(const std::string& from, const std::string& folder, const std::string& name) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) Fail("CANNOT READ " + from, errno);
  std::string temporary = folder + "/." + name + ".part";
  std::string target = folder + "/" + name;
  int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    int err = errno;
    ::close(in);
    Fail("CANNOT WRITE " + temporary, err);
  }
  try {
    char buffer[1 << 16];
    for (;;) {
      ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) Fail("CANNOT READ " + from, errno);
      if (n == 0) break;
      WriteAll(out, buffer, static_cast<size_t>(n), temporary);
    }
    if (::fsync(out) != 0) Fail("CANNOT WRITE " + temporary, errno);
  } catch (...) {
    ::close(in);
    ::close(out);
    ::unlink(temporary.c_str());
    throw;
  }
  ::close(in);
  if (::close(out) != 0) {
    int err = errno;
    ::unlink(temporary.c_str());
    Fail("CANNOT WRITE " + temporary, err);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    int err = errno;
    ::unlink(temporary.c_str());
    Fail("CANNOT WRITE " + target, err);
  }
  SyncFolder(folder);
}

std::string FolderIdentity(const std::string& folder) {
  char* real = ::realpath(folder.c_str(), nullptr);
  if (!real) return folder;
  std::string identity(real);
  std::free(real);
  return identity;
}

std::string TodayText(const SharedState& state) {
  if (state.today <= 0 || state.today >= 999999) return "";
  MonthTable months;
  CalendarDate date = DayNumberToDate(state.today, months);
  char text[32];
  std::snprintf(text, sizeof text, "%02d%s%02d", static_cast<int>(date.day),
                kMonthNames[static_cast<int>(date.month) - 1], static_cast<int>(date.year));
  return text;
}

void AppendToLog(const std::string& data_folder, char diskette, const SharedState& state,
                 const std::vector<std::string>& names) {
  std::time_t now = std::time(nullptr);
  char clock[40];
  std::strftime(clock, sizeof clock, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  std::string entry = std::string("BACK-UP ") + clock;
  std::string today = TodayText(state);
  if (!today.empty()) entry += " (PM DATE " + today + ")";
  entry += std::string(" TO DRIVE ") + diskette + ":\n";
  for (const std::string& name : names) entry += "  " + name + "\n";
  std::string path = data_folder + "/BACKUP.LOG";
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) Fail("CANNOT WRITE " + path, errno);
  try {
    WriteAll(fd, entry.data(), entry.size(), path);
    ::fsync(fd);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
}

}  // namespace

std::vector<std::string> BackUpDataFiles(Console& console, char data_drive, char diskette_drive,
                                         const SharedState& state) {
  std::vector<std::string> copied;
  try {
    std::string source = DriveFolder(data_drive);
    std::string target = DriveFolder(diskette_drive);
    if (FolderIdentity(source) == FolderIdentity(target)) {
      throw CopyFailure("THE DISKETTE DRIVE IS THE DATA DRIVE; NOTHING WAS COPIED");
    }
    std::vector<std::string> names = DataFileNames(source);
    for (const std::string& name : names) {
      CopyFile(source + "/" + name, target, name);
      copied.push_back(name);
      console.TextLine(std::string("BACKED UP ") + name + " TO DRIVE " + diskette_drive + ":");
    }
    if (names.empty()) console.TextLine("NO DATA FILES (*.DAT) FOUND TO BACK UP");
    AppendToLog(source, diskette_drive, state, copied);
    console.TextLine(std::to_string(copied.size()) + " FILE(S) BACKED UP");
  } catch (const CopyFailure& failure) {
    console.TextLine(std::string("BACK-UP FAILED: ") + failure.what());
  } catch (const Condition& condition) {
    console.TextLine(std::string("BACK-UP FAILED: ") + condition.what());
  }
  return copied;
}

}  // namespace zol
