// The pieces every page is made of: escaped text, dates as the plant reads
// them, the page's frame with its menu, and the data of a plot handed to
// the page's script as JSON in a data block (never as code).
#ifndef ZOL_WEB_HTML_H_
#define ZOL_WEB_HTML_H_

#include <string>

namespace zol {
namespace web {

// Text made safe for HTML content and for quoted attribute values.
std::string Escape(const std::string& text);
void AppendEscaped(std::string* out, const std::string& text);

// A record's stored text: decoded from code page 437, trailing blanks and
// zero bytes dropped.
std::string StoredText(const std::string& bytes);

// A day number as the plant reads it ("22 JUN 1991", "01 JAN 1992") in a <time> element
// carrying the ISO date; empty for 0 and for no date at all.
std::string DateCell(float day_number);
std::string PlainDate(float day_number);  // "22 JUN 1991", empty for none

// A number as the pages show it: whole numbers without a point, others with
// at most seven significant digits.
std::string NumberText(double value);

// JSON text made safe inside <script type="application/json">: no "<", ">"
// or "&" can end the element or start a comment there.
std::string JsonForScript(const std::string& json);

// The frame of a page: head, menu, title, the body as given, the foot.
// `scripts` is true on pages with plots: the plot script and Chart.js are
// loaded and a note is shown when Chart.js is not installed.
struct PageFrame {
  std::string title;   // plain text, escaped here
  std::string body;    // HTML
  bool plots = false;  // the page draws plots
  bool chart_available = true;
  // The log-in page links nothing: before the log-in every other address
  // answers 401, which the browser would report as a failed load.
  bool stylesheet = true;
  std::string menu = {};  // the menu's HTML ("<nav>...</nav>"); empty for the plant's own
};
std::string RenderPage(const PageFrame& frame);
// The log-in page's style sheet, answered before the log-in too.
inline constexpr const char* kSignInStylePath = "/sign-in.css";
inline constexpr const char* kSignInStyle =
    "body { font-family: sans-serif; margin: 0.5em; color: #111; overflow-wrap: anywhere; }\n"
    "nav a { display: inline-block; min-height: 44px; line-height: 44px; padding: 0 0.3em; }\n"
    "label { display: block; margin: 0.5em 0; }\n"
    "input, button { display: block; width: 100%; max-width: 30em; min-height: 44px;\n"
    "  font-size: 16px; box-sizing: border-box; }\n"
    ".warning { background: #b22; color: #fff; padding: 0.5em; }\n";
// The same in two pieces around a body written later (body unused here).
std::string PageHead(const PageFrame& frame);
inline constexpr const char* kPageTail = "</body>\n</html>\n";

// One plot: a <canvas> and its data block; `plot_json` is the JSON the plot
// script reads (type, labels, datasets).
std::string PlotBlock(const std::string& id, const std::string& caption,
                      const std::string& plot_json);

// A query's value or link target made safe in a URL.
std::string UrlEncode(const std::string& text);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_HTML_H_
