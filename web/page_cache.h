// Pages of a state of a plant, built once for all the clients that ask for
// the same address: 200 clients of the labels page hold one copy of it, not
// 200. A page is kept with the state it shows, and goes with it.
#ifndef ZOL_WEB_PAGE_CACHE_H_
#define ZOL_WEB_PAGE_CACHE_H_

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "web/plant.h"

namespace zol {
namespace web {

class PageCache {
 public:
  // At most this many bytes of pages are kept; a page beyond is built for
  // its client alone.
  static constexpr size_t kMostBytes = 8 * 1024 * 1024;

  struct Page {
    std::string type;
    std::shared_ptr<const std::string> body;
  };

  // The page of `address` for this state of the plant, if built already.
  bool Find(const std::shared_ptr<const Plant>& plant, const std::string& address, Page* page);
  void Put(const std::shared_ptr<const Plant>& plant, const std::string& address, Page page);
  // Held while a page that may be kept is built: the clients that ask for
  // it at the same time wait for the one copy instead of each building
  // their own.
  std::mutex& building() { return building_; }

 private:
  struct Kept {
    std::weak_ptr<const Plant> plant;  // never keeps an old state alive
    Page page;
  };
  void ForgetOldStates();
  std::mutex mutex_;
  std::mutex building_;
  std::map<std::string, Kept> pages_;
  size_t bytes_ = 0;
};

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_PAGE_CACHE_H_
