#include "web/options.h"

#include <ctime>

#include "common/dates.h"

namespace zol {
namespace web {

bool ParseListen(const std::string& text, std::string* host, int* port) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  std::string address = text.substr(0, colon);
  if (address.front() == '[') {
    if (address.back() != ']' || address.size() < 3) return false;
    address = address.substr(1, address.size() - 2);
  } else if (address.find(':') != std::string::npos) {
    return false;  // a v6 address goes in brackets
  }
  long value = 0;
  for (char c : text.substr(colon + 1)) {
    if (c < '0' || c > '9' || value > 65535) return false;
    value = value * 10 + (c - '0');
  }
  if (value > 65535) return false;
  *host = address;
  *port = static_cast<int>(value);
  return true;
}

bool ParseOptions(const std::vector<std::string>& args, WebOptions* options, std::string* why) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool takes_value = arg == "--listen" || arg == "--token-file" || arg == "--today";
    if (takes_value && i + 1 >= args.size()) {
      *why = arg + " needs a value";
      return false;
    }
    if (arg == "--listen") {
      if (!ParseListen(args[++i], &options->host, &options->port)) {
        *why = "--listen takes ADDR:PORT, such as 127.0.0.1:8437 or [::1]:8437";
        return false;
      }
    } else if (arg == "--token-file") {
      options->token_file = args[++i];
    } else if (arg == "--today") {
      MonthTable months;
      DateParts parts;
      std::string message;
      const std::string& text = args[++i];
      if (text.size() != 7 || DateToDayNumber(text, 999999, months, &parts, &message) != 0 ||
          parts.day_number == 0) {
        *why = "--today takes a date as DDMMMYY, such as 22JUN91";
        return false;
      }
      options->today = parts.day_number;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      *why = "unknown option " + arg;
      return false;
    } else if (!options->drive.empty()) {
      *why = "one drive or folder only";
      return false;
    } else {
      options->drive = arg;
    }
  }
  if (options->drive.empty()) {
    *why = "name the drive letter or the data folder";
    return false;
  }
  return true;
}

float SystemToday() {
  std::time_t now = std::time(nullptr);
  std::tm local;
  localtime_r(&now, &local);
  return static_cast<float>(local.tm_year * 1000 + local.tm_yday + 1);
}

}  // namespace web
}  // namespace zol
