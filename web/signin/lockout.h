// Five wrong secrets for one name within 15 minutes make that name wait 15
// minutes: guessing a PIN by trying them all takes years, not an evening.
#ifndef ZOL_WEB_SIGNIN_LOCKOUT_H_
#define ZOL_WEB_SIGNIN_LOCKOUT_H_

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace zol {
namespace web {

class Lockout {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kTries = 5;
  static constexpr std::chrono::minutes kWindow{15};
  static constexpr std::chrono::minutes kWait{15};
  // Names remembered at most; an attacker's flood of names forgets the
  // ones that wait for nothing, never one that waits.
  static constexpr size_t kMostNames = 10000;

  explicit Lockout(std::function<Clock::time_point()> now = [] { return Clock::now(); })
      : now_(std::move(now)) {}

  // Whether the name must wait; *left is how long then.
  bool Waiting(const std::string& name, Clock::duration* left);
  // A wrong secret for the name: true when it now has to wait.
  bool Failed(const std::string& name);
  // The right secret: the name's wrong ones are forgotten.
  void Succeeded(const std::string& name);

 private:
  struct Record {
    std::vector<Clock::time_point> failures;  // within the window
    Clock::time_point wait_until{};
  };
  void Forget(Clock::time_point now);
  std::function<Clock::time_point()> now_;
  std::mutex mutex_;
  std::unordered_map<std::string, Record> names_;
};

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_SIGNIN_LOCKOUT_H_
