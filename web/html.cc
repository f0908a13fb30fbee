#include "web/html.h"

#include <cmath>
#include <cstdio>

#include "base/cp437.h"
#include "base/dates.h"
#include "web/calendar.h"

namespace zol {
namespace web {
namespace {

// The menu of every page.
const char* const kMenu =
    "<nav><a href=\"/\">Overview</a> <a href=\"/due\">Due</a> <a href=\"/work-orders\">Work orders</a> "
    "<a href=\"/forecast\">Forecast</a> <a href=\"/calendar\">Calendar</a> "
    "<a href=\"/equipment\">Equipment</a> <a href=\"/history\">History</a> "
    "<a href=\"/labels\">Labels</a></nav>\n";

}  // namespace

void AppendEscaped(std::string* out, const std::string& text) {
  if (text.find_first_of("&<>\"'") == std::string::npos) {
    *out += text;  // most texts have nothing to escape
    return;
  }
  // Each input character is looked at once, so the ampersand of an inserted entity is not escaped
  // again. Text that was already escaped would be, so escape exactly once. Bytes above ASCII pass
  // unchanged, which keeps UTF-8 whole.
  for (char c : text) {
    const char* entity = nullptr;
    if (c == '&') entity = "&amp;";
    if (c == '<') entity = "&lt;";
    if (c == '>') entity = "&gt;";
    if (c == '"') entity = "&quot;";
    if (c == '\'') entity = "&#39;";
    if (entity) {
      *out += entity;
    } else {
      *out += c;
    }
  }
}

std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(&out, text);
  return out;
}

std::string StoredText(const std::string& bytes) {
  // Trims the raw bytes before decoding, blanks and zero bytes in any mix from the end; blanks
  // inside the text stay. A field of nothing but padding becomes empty.
  size_t end = bytes.size();
  while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0')) --end;
  return Cp437ToUtf8(bytes.substr(0, end));
}

namespace {

// Two digits for the day, as the plant writes its dates (01JAN92).
std::string PlainText(const CivilDate& date) {
  std::string day = std::to_string(date.day);
  if (day.size() < 2) day.insert(0, 1, '0');
  // Months count from 1 and the names from 0, so June, month 6, reads entry 5. The date must come
  // from a successful ToCivil, or the index could leave the array.
  return day + " " + kMonthNames[date.month - 1] + " " + std::to_string(date.year);
}

}  // namespace

std::string PlainDate(float day_number) {
  CivilDate date;
  if (!ToCivil(day_number, &date)) return "";
  return PlainText(date);
}

std::string DateCell(float day_number) {
  CivilDate date;
  if (!ToCivil(day_number, &date)) return "";
  return "<time datetime=\"" + IsoText(date) + "\">" + PlainText(date) + "</time>";
}

std::string NumberText(double value) {
  if (!std::isfinite(value)) return "";
  char text[32];
  // The bound keeps the cast within long long and the value exact. So 12.0 gives "12" and
  // 1234.5678 gives "1234.568", while 1e15 itself falls through to "1e+15".
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    return std::to_string(static_cast<long long>(value));
  } else {
    std::snprintf(text, sizeof text, "%.7g", value);
  }
  return text;
}

std::string JsonForScript(const std::string& json) {
  std::string out;
  out.reserve(json.size());
  for (char c : json) {
    // Outside strings JSON has none of these; inside one the escape reads
    // back as the same character.
    switch (c) {
      case '<':
        out += "\\u003c";
        break;
      case '>':
        out += "\\u003e";
        break;
      case '&':
        out += "\\u0026";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string PageHead(const PageFrame& frame) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      Escape(frame.title) + " - PM view</title>\n";
  // The log-in page has a small sheet of its own, which every request may
  // load: its fields and buttons fit a phone's screen and finger.
  page += std::string("<link rel=\"stylesheet\" href=\"") +
          (frame.stylesheet ? "/static/style.css" : kSignInStylePath) + "\">\n";
  // The Chart.js script has no defer and so runs while the page is parsed; plots.js is deferred
  // until parsing ends, when both the library and the canvases exist.
  if (frame.plots) {
    if (frame.chart_available) page += "<script src=\"/static/chart.js\"></script>\n";
    page += "<script src=\"/static/plots.js\" defer></script>\n";
  }
  // A menu given by the caller goes in as HTML, unescaped, unlike the title. The explicit
  // std::string gives both arms of the choice one type.
  page += "</head>\n<body>\n" + (frame.menu.empty() ? std::string(kMenu) : frame.menu) + "<h1>" +
          Escape(frame.title) + "</h1>\n";
  if (frame.plots && !frame.chart_available) {
    page +=
        "<p class=\"note\" id=\"no-plots\">The plots need Chart.js (the Debian package "
        "libjs-chart.js), which is not installed on this server; the tables show the same "
        "figures.</p>\n";
  }
  return page;
}

std::string RenderPage(const PageFrame& frame) { return PageHead(frame) + frame.body + kPageTail; }

// The id is written twice, on the canvas and in data-canvas, and this pairs the data with its
// canvas. Two plots on one page therefore need different ids.
std::string PlotBlock(const std::string& id, const std::string& caption,
                      const std::string& plot_json) {
  return "<figure class=\"plot\"><figcaption>" + Escape(caption) +
         "</figcaption><div class=\"plot-area\"><canvas id=\"" + Escape(id) +
         "\"></canvas></div><script type=\"application/json\" class=\"plot-data\" data-canvas=\"" +
         Escape(id) + "\">" + JsonForScript(plot_json) + "</script></figure>\n";
}

std::string UrlEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a negative char shifted right would index before kHex. Byte 0xC3
  // becomes %C3, and a blank becomes %20, which PercentDecode reads back with or without its plus
  // rule. Slashes and ampersands are encoded too, so pass one value, not a whole address.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace web
}  // namespace zol
