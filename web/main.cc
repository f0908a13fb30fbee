// zolweb: the read-only web view of the PM data for the supervisor: what is
// due, what was done, what it cost, as pages and plots.
//
//   zolweb [--listen ADDR:PORT] [--token-file FILE] [--today DDMMMYY] DRIVE|FOLDER
//
// It never writes a data file and never takes the operator's lock. Serves
// until Ctrl-C or SIGTERM (exit 0); exit 2 when it cannot listen or read the
// folder.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "common/data_check.h"
#include "common/snapshot.h"
#include "web/access.h"
#include "web/options.h"
#include "web/server.h"

namespace zol {
namespace web {
namespace {

constexpr const char* kUsage =
    "usage: zolweb [--listen ADDR:PORT] [--token-file FILE] [--today DDMMMYY] DRIVE|FOLDER";

int Refuse(const std::string& why) {
  std::fprintf(stderr, "zolweb: %s\n", why.c_str());
  return 2;
}

int Main(int argc, char** argv) {
  WebOptions options;
  std::string why;
  if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), &options, &why)) {
    std::fprintf(stderr, "zolweb: %s\n%s\n", why.c_str(), kUsage);
    return 2;
  }
  ServerSettings settings;
  settings.host = options.host;
  settings.port = options.port;
  settings.today = options.today != 0 ? options.today : SystemToday();
  if (!FolderToCheck(options.drive, &settings.folder, &why)) return Refuse(why);
  if (!options.token_file.empty() && !ReadTokenFile(options.token_file, &settings.token, &why)) {
    return Refuse(why);
  }
  if (settings.token.empty() && !IsLoopback(settings.host)) {
    return Refuse("listening on " + settings.host +
                  " lets other machines in: give --token-file with a secret of at least 32 "
                  "characters");
  }
  Snapshot first;
  if (!TakeSnapshot(settings.folder, &first, &why)) return Refuse(why);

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
  std::printf("zolweb: the PM view of %s is at %s/\n", settings.folder.c_str(),
              server.Address().c_str());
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
