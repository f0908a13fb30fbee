#include "web/page_cache.h"

namespace zol {
namespace web {

void PageCache::Follow(const std::shared_ptr<const Plant>& plant) {
  if (plant_.lock() == plant) return;
  pages_.clear();
  bytes_ = 0;
  plant_ = plant;
}

bool PageCache::Find(const std::shared_ptr<const Plant>& plant, const std::string& address,
                     Page* page) {
  std::lock_guard<std::mutex> hold(mutex_);
  Follow(plant);
  auto found = pages_.find(address);
  if (found == pages_.end()) return false;
  *page = found->second;
  return true;
}

void PageCache::Put(const std::shared_ptr<const Plant>& plant, const std::string& address,
                    Page page) {
  std::lock_guard<std::mutex> hold(mutex_);
  Follow(plant);
  size_t size = page.body->size() + address.size();
  if (bytes_ + size > kMostBytes || pages_.count(address) > 0) return;
  bytes_ += size;
  pages_.emplace(address, std::move(page));
}

}  // namespace web
}  // namespace zol
