// zolweb: the web view of the PM data for the supervisor: what is due, what
// was done, what it cost, as pages and plots; and the work orders returned
// from the machine by the shop floor.
//
//   zolweb [--listen ADDR:PORT] [--token-file FILE] [--users FILE] [--public-url URL]
//          [--today DDMMMYY] [--late-after DAYS] [--feed-key-file FILE] DRIVE|FOLDER
//   zolweb --database URL [the same options but --feed-key-file]
//   zolweb --add-user NAME --role close|view --users FILE
//   zolweb --remove-user NAME --users FILE
//
// It reads the files without the operator's lock. It writes only the returns
// log as a return comes in, and enters waiting returns into the parts and
// history files only while it holds the drive's lock for a moment, as the
// programs take it; with --database it writes nothing. Serves
// until Ctrl-C or SIGTERM (exit 0); exit 2 when it cannot listen or read the
// folder.
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/command_line.h"
#include "base/today.h"
#include "plant/data_check.h"
#include "storage/snapshot.h"
#include "web/access.h"
#include "web/central/central_view.h"
#include "web/options.h"
#include "web/server.h"
#include "web/signin/accounts.h"

namespace zol {
namespace web {
namespace {

const ProgramUsage kUsage{
    "zolweb",
    "DRIVE|FOLDER",
    "Serves a view of the PM data on a drive (C: $ZOL_DRIVE_C, or the folder ./C)\n"
    "or in a folder to a web browser: what is due, what was done, what it cost. It\n"
    "reads consistent copies of the files while an operator works. It writes only\n"
    "the work orders returned on a part's page (the returns log), and enters them\n"
    "into the parts and history while no operator works on the drive. It serves\n"
    "until Ctrl-C or SIGTERM.",
    {{"listen", 0, "ADDR:PORT", "listen there (default: 127.0.0.1:8437; port 0: any free port)"},
     {"token-file", 0, "FILE",
      "every request must carry the secret in FILE (at least 32 characters, the file mode "
      "600), or sign in with it at /login"},
     {"users", 0, "FILE",
      "people sign in with a name and a secret of FILE (mode 600; made by --add-user)"},
     {"public-url", 0, "URL",
      "the plant's address of this view (http://10.1.2.3:8437/): what QR codes and links "
      "hold (default: the listening address)"},
     {"add-user", 0, "NAME",
      "adds or replaces NAME in the users file; the secret is asked twice (or read as one "
      "line of standard input)"},
     {"role", 0, "ROLE", "with --add-user: view (reads every page) or close (also records work)"},
     {"remove-user", 0, "NAME", "removes NAME from the users file"},
     {"today", 0, "DDMMMYY", "today's date (default: the system clock's)"},
     {"late-after", 0, "DAYS", "work orders open longer than DAYS days are late (default: 14)"},
     {"feed-key-file", 0, "FILE",
      "beyond loopback the calendar feed takes ?key= with the secret in FILE (at least 32 "
      "characters, not the token)"},
     {"database", 0, "URL",
      "serves, read only, every plant that zolsync keeps in the central PostgreSQL database "
      "at URL (postgresql://user@host/db, or PG* variables with an empty URL) instead of a "
      "folder"}},
    0,
    1,
    "Listening beyond loopback needs --token-file or --users.\n"
    "Exit status: 0 stopped by Ctrl-C or SIGTERM (or the account added or removed),\n"
    "2 it cannot listen, read the folder or its token or users file, 64 bad command\n"
    "line.\n"};

int Refuse(const std::string& why) {
  std::fprintf(stderr, "zolweb: %s\n", why.c_str());
  return 2;
}

// Large answers (a page of every part) are allocated and freed by any of
// the server's threads: each is mapped and unmapped by itself, and the
// threads share two arenas, so freed memory goes back to the system instead
// of staying with each thread.
void KeepMemoryLow() {
  mallopt(M_ARENA_MAX, 2);
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
}

int BadLine(const std::string& why) {
  std::fprintf(stderr, "zolweb: %s (see zolweb --help)\n", why.c_str());
  return 64;
}

// One line of the terminal without echo, or of standard input.
bool ReadSecretLine(const std::string& prompt, bool terminal, std::string* secret) {
  struct termios before {};
  if (terminal) {
    std::fprintf(stderr, "%s", prompt.c_str());
    std::fflush(stderr);
    tcgetattr(0, &before);
    struct termios quiet = before;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(0, TCSAFLUSH, &quiet);
  }
  bool got = static_cast<bool>(std::getline(std::cin, *secret));
  if (terminal) {
    tcsetattr(0, TCSAFLUSH, &before);
    std::fprintf(stderr, "\n");
  }
  if (!secret->empty() && secret->back() == '\r') secret->pop_back();
  return got;
}

int ChangeUsers(const CommandLine& line) {
  if (!line.Has("users")) return BadLine("--add-user and --remove-user need --users FILE");
  if (!line.operands().empty()) return BadLine("--add-user and --remove-user take no folder");
  std::string path = line.Value("users"), why;
  bool adding = line.Has("add-user");
  std::string name = line.Value(adding ? "add-user" : "remove-user");
  if (!ValidAccountName(name)) {
    return BadLine("a name has 1 to 20 letters, digits, \".\", \"_\" or \"-\"");
  }
  Accounts accounts;
  if (!accounts.Load(path, true, &why)) return Refuse(why);
  if (!adding) {
    if (!accounts.Remove(name)) return Refuse("there is no " + name + " in " + path);
    if (!accounts.Save(path, &why)) return Refuse(why);
    std::printf("zolweb: %s removed from %s\n", name.c_str(), path.c_str());
    return 0;
  }
  Role role;
  if (!line.Has("role") || !RoleFromName(line.Value("role"), &role)) {
    return BadLine("--add-user needs --role close or --role view");
  }
  bool terminal = ::isatty(0) != 0;
  std::string secret, again;
  if (!ReadSecretLine("Secret for " + name + ": ", terminal, &secret)) {
    return Refuse("no secret was given for " + name);
  }
  if (!ValidSecret(secret, &why)) return Refuse(why);
  if (terminal && (!ReadSecretLine("The same again: ", terminal, &again) || again != secret)) {
    return Refuse("the two secrets differ: nothing was changed");
  }
  accounts.Put({name, role, HashSecret(secret)});
  if (!accounts.Save(path, &why)) return Refuse(why);
  std::printf("zolweb: %s (%s) is in %s\n", name.c_str(), RoleName(role), path.c_str());
  return 0;
}

int Main(int argc, char** argv) {
  KeepMemoryLow();
  CommandLine line;
  if (std::optional<int> status = ReadCommandLine(kUsage, argc, argv, &line)) return *status;
  if (line.Has("add-user") && line.Has("remove-user")) {
    return BadLine("--add-user or --remove-user, not both");
  }
  if (line.Has("add-user") || line.Has("remove-user")) return ChangeUsers(line);
  // Serving takes its folder: the usage with it, so that its lack is told as any other's.
  ProgramUsage serving = kUsage;
  serving.min_operands = line.Has("database") ? 0 : 1;
  serving.max_operands = line.Has("database") ? 0 : 1;
  line = CommandLine();
  if (std::optional<int> status = ReadCommandLine(serving, argc, argv, &line)) return *status;
  if (line.Has("role")) return BadLine("--role goes with --add-user");
  if (line.Has("database") && line.Has("feed-key-file")) {
    // The centre's calendar feeds are opened by the view's token or an account only.
    return BadLine("--feed-key-file goes with a folder, not with --database");
  }
  ServerSettings settings;
  std::string why;
  if (line.Has("listen") && !ParseListen(line.Value("listen"), &settings.host, &settings.port)) {
    return Refuse("--listen takes ADDR:PORT, such as 127.0.0.1:8437 or [::1]:8437");
  }
  if (line.Has("today")) {
    if (!TodayFromText(line.Value("today"), &settings.today, &why))
      return RefuseCommandLine(kUsage, "option --today: " + why);
  } else if (!TodayFromClock(&settings.today)) {
    return Refuse("the system clock's date lies outside 1941 to 2040; give --today");
  }
  if (line.Has("database")) {
    settings.database = line.Value("database");
    // The centre's view is read by many at once: a thread a core.
    settings.limits.threads =
        std::max(settings.limits.threads, static_cast<int>(std::thread::hardware_concurrency()));
  } else if (!FolderToCheck(line.operands()[0], &settings.folder, &why)) {
    return Refuse(why);
  }
  if (line.Has("public-url") && !ParsePublicUrl(line.Value("public-url"), &settings.public_url)) {
    return BadLine(
        "--public-url takes the plant's address of this view, such as "
        "http://10.1.2.3:8437/");
  }
  if (line.Has("token-file") && !ReadTokenFile(line.Value("token-file"), &settings.token, &why)) {
    return Refuse(why);
  }
  if (line.Has("late-after") &&
      !ParseLateAfter(line.Value("late-after"), &settings.late_after_days)) {
    return Refuse("--late-after takes a whole number of days from 0 to 36500");
  }
  if (line.Has("feed-key-file")) {
    if (!ReadTokenFile(line.Value("feed-key-file"), &settings.feed_key, &why)) return Refuse(why);
    if (settings.feed_key == settings.token) {
      return Refuse("the feed key must be a secret of its own, not the view's token");
    }
  }
  if (line.Has("users")) {
    if (!settings.people.Load(line.Value("users"), false, &why)) return Refuse(why);
    if (settings.people.size() == 0) {
      return Refuse("the users file " + line.Value("users") +
                    " holds no account: add one with zolweb --add-user NAME --role close|view "
                    "--users " +
                    line.Value("users"));
    }
    settings.accounts = true;
    settings.users_file = line.Value("users");
  }
  if (settings.token.empty() && !settings.accounts && !IsLoopback(settings.host)) {
    return Refuse("listening on " + settings.host +
                  " lets other machines in: give --users FILE, or --token-file with a secret "
                  "of at least 32 characters");
  }
  if (line.Has("database")) {
    CentralView centre(settings.database, settings.today);  // it can be read
    if (!centre.Open(&why)) return Refuse(why);
  } else {
    Snapshot first;  // the folder can be read: let go before serving
    if (!TakeSnapshot(settings.folder, &first, &why)) return Refuse(why);
  }

  // Ctrl-C and SIGTERM are taken by one thread that stops the server; every
  // other thread has them blocked.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  WebServer server(settings);
  if (!server.Bind(&why)) return Refuse(why);
  if (line.Has("database")) {  // the address may hold a password: not shown
    std::printf("zolweb: the PM view of the central database's plants is at %s/\n",
                server.Address().c_str());
  } else {
    std::printf("zolweb: the PM view of %s is at %s/\n", settings.folder.c_str(),
                server.Address().c_str());
  }
  std::fflush(stdout);
  std::atomic<bool> signalled{false};
  std::thread stopper([&server, &stop_signals, &signalled] {
    int signal_number = 0;
    sigwait(&stop_signals, &signal_number);
    signalled = true;
    server.Stop();
  });
  server.Serve();
  // The server stopped by itself: the stopper is woken to end too.
  if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return 0;
}

}  // namespace
}  // namespace web
}  // namespace zol

int main(int argc, char** argv) { return zol::web::Main(argc, argv); }
