// The due PMs as an iCalendar feed (RFC 5545) that a calendar program can
// subscribe to: one all-day event per PM due, its UID the same on every
// load for the same part, kind and due date.
#ifndef ZOL_WEB_ICAL_FEED_H_
#define ZOL_WEB_ICAL_FEED_H_

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "web/due_list.h"
#include "web/plant.h"

namespace zol {
namespace web {

inline constexpr const char* kFeedPath = "/calendar.ics";
inline constexpr long kFeedDays = 90;

struct FeedChoice {
  long days = kFeedDays;   // due within these days of today, or late
  std::string department;  // shown codes, empty for all
  std::string trade;
};

// The feed written a few dozen events at a time (at full capacity it
// holds 96000); `base_url` makes the part pages' addresses, `now` the stamp
// of the events.
class FeedWriter {
 public:
  FeedWriter(std::shared_ptr<const Plant> plant, const FeedChoice& choice, std::string base_url,
             std::time_t now);
  // Appends the next piece; false after the last.
  bool Next(std::string* out);

 private:
  std::shared_ptr<const Plant> plant_;
  FeedChoice choice_;
  std::shared_ptr<const std::vector<DuePm>>
      due_;  // shared by the feed's clients: chosen as written
  std::string base_url_, stamp_;
  size_t next_ = 0;
  bool started_ = false;
};

// A TEXT value escaped: backslash, semicolon, comma and line ends.
std::string FeedText(const std::string& text);
// One content line folded at 75 octets (never inside a UTF-8 character),
// each piece ended by CRLF.
std::string FoldedLine(const std::string& line);

// Who may load the feed beyond the view's own rules: a request that carries
// ?key= is served when it is the feed key and refused (401) otherwise; one
// without it is a request like any other.
enum class FeedAccess { kAsAnyPage, kByKey, kRefused };
FeedAccess FeedAccessOf(const std::string& path, bool has_key, const std::string& key,
                        const std::string& feed_key);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_ICAL_FEED_H_
