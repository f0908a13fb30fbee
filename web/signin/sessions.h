// Who is signed in: a session is a random value in a cookie, never derived
// from a secret, with its own random form token for the forms that write.
// A session ends after 12 hours without a request, and at sign-out.
#ifndef ZOL_WEB_SIGNIN_SESSIONS_H_
#define ZOL_WEB_SIGNIN_SESSIONS_H_

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace zol {
namespace web {

// What a person may do: `view` reads every page; `close` also records work done.
enum class Role { kView, kClose };
const char* RoleName(Role role);
bool RoleFromName(const std::string& name, Role* role);

struct Session {
  std::string name;  // the account's name ("token" for a sign-in by the token)
  Role role = Role::kView;
  std::string form_token;  // every form that writes carries it
};

// `bytes` random bytes from the system's generator, as hex.
std::string RandomHex(size_t bytes);

class Sessions {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::hours kIdle{12};
  // Beyond this many sessions, the one unused longest ends.
  static constexpr size_t kMost = 10000;

  explicit Sessions(std::function<Clock::time_point()> now = [] { return Clock::now(); })
      : now_(std::move(now)) {}

  // A new session: the cookie's value.
  std::string Open(const std::string& name, Role role);
  // The session of a cookie's value, its idle time starting again; none
  // when there is none or it has ended.
  std::optional<Session> Use(const std::string& id);
  void End(const std::string& id);
  size_t size() const;

 private:
  struct Entry {
    Session session;
    Clock::time_point last_use;
  };
  std::function<Clock::time_point()> now_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_SIGNIN_SESSIONS_H_
