// A list made from one state of the plant (the due PMs, the open orders)
// made once for all the clients that read it at the same time: each holds
// it until its answer is written, and it goes when the last is done. 200
// clients of one list hold one copy of it, not 200.
#ifndef ZOL_WEB_SHARED_LIST_H_
#define ZOL_WEB_SHARED_LIST_H_

#include <map>
#include <memory>
#include <mutex>

#include "web/plant.h"

namespace zol {
namespace web {

template <typename Key, typename List>
class SharedLists {
 public:
  // The list of `key` for this state of the plant; `make()` makes it when
  // no client holds it now.
  template <typename Make>
  std::shared_ptr<const List> Get(const std::shared_ptr<const Plant>& plant, const Key& key,
                                  Make make) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (plant_.lock() != plant) {
      made_.clear();
      plant_ = plant;
    }
    for (auto i = made_.begin(); i != made_.end();) {
      i = i->second.expired() ? made_.erase(i) : std::next(i);
    }
    std::weak_ptr<const List>& slot = made_[key];
    std::shared_ptr<const List> list = slot.lock();
    if (!list) {
      list = std::make_shared<const List>(make());
      slot = list;
    }
    return list;
  }

 private:
  std::mutex mutex_;
  std::weak_ptr<const Plant> plant_;  // never keeps an old state alive
  std::map<Key, std::weak_ptr<const List>> made_;
};

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_SHARED_LIST_H_
