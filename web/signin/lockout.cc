/*
 * Turns repeated wrong secrets for a name into a timed wait, kept in one map under one mutex. A
 * caller asks Waiting before it checks a secret, then reports the outcome through Failed or
 * Succeeded; Waiting itself changes nothing.
 */
#include "web/signin/lockout.h"

#include <algorithm>

namespace zol {
namespace web {

bool Lockout::Waiting(const std::string& name, Clock::duration* left) {
  std::lock_guard<std::mutex> hold(mutex_);
  auto found = names_.find(name);
  if (found == names_.end()) return false;
  Clock::time_point now = now_();
  if (now >= found->second.wait_until) return false;
  *left = found->second.wait_until - now;
  return true;
}

bool Lockout::Failed(const std::string& name) {
  std::lock_guard<std::mutex> hold(mutex_);
  Clock::time_point now = now_();
  if (names_.size() >= kMostNames && names_.count(name) == 0) {
    Forget(now);
    if (names_.size() >= kMostNames) return false;
  }
  Record& record = names_[name];
  auto& failures = record.failures;
  failures.erase(std::remove_if(failures.begin(), failures.end(),
                                [now](Clock::time_point t) { return now - t >= kWindow; }),
                 failures.end());
  failures.push_back(now);
  if (static_cast<int>(failures.size()) < kTries) return false;
  // An empty list gives the name five fresh tries once the wait is over.
  failures.clear();
  record.wait_until = now + kWait;
  return true;
}

void Lockout::Succeeded(const std::string& name) {
  std::lock_guard<std::mutex> hold(mutex_);
  names_.erase(name);
}

void Lockout::Forget(Clock::time_point now) {
  for (auto i = names_.begin(); i != names_.end();) {
    const Record& r = i->second;
    // Failures are kept in time order, so back() is the newest: once it has left the window, so
    // have the others.
    bool stale = now >= r.wait_until && (r.failures.empty() || now - r.failures.back() >= kWindow);
    i = stale ? names_.erase(i) : std::next(i);
  }
}

}  // namespace web
}  // namespace zol
