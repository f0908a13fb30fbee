// The command line of zolweb:
//   zolweb [--listen ADDR:PORT] [--token-file FILE] [--today DDMMMYY] DRIVE|FOLDER
#ifndef ZOL_WEB_OPTIONS_H_
#define ZOL_WEB_OPTIONS_H_

#include <string>
#include <vector>

namespace zol {
namespace web {

struct WebOptions {
  std::string host = "127.0.0.1";
  int port = 8437;
  std::string token_file;
  float today = 0;    // day number; 0: the system date
  std::string drive;  // a drive letter or a folder
};

// False with *why (one line) when the arguments are not a command line of
// the program.
bool ParseOptions(const std::vector<std::string>& args, WebOptions* options, std::string* why);

// "ADDR:PORT", "[v6]:PORT"; port 0 takes any free port.
bool ParseListen(const std::string& text, std::string* host, int* port);

// Today's day number from the system clock.
float SystemToday();

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_OPTIONS_H_
