/*
 * Keeps built pages by address, each tied to the state of the plant it shows, and drops them once
 * that state is gone. Find and Put work under one mutex, and bytes_ stays the sum of body and
 * address sizes over the entries in the map.
 */
#include "web/page_cache.h"

namespace zol {
namespace web {

// Needs mutex_ held by the caller, as Put does. The size comes off bytes_ before the erase, which
// destroys the strings it is read from.
void PageCache::ForgetOldStates() {
  for (auto i = pages_.begin(); i != pages_.end();) {
    if (!i->second.plant.expired()) {
      ++i;
      continue;
    }
    bytes_ -= i->second.page.body->size() + i->first.size();
    i = pages_.erase(i);
  }
}

bool PageCache::Find(const std::shared_ptr<const Plant>& plant, const std::string& address,
                     Page* page) {
  std::lock_guard<std::mutex> hold(mutex_);
  auto found = pages_.find(address);
  // The address alone is not enough: an entry built from another state counts as not found.
  if (found == pages_.end() || found->second.plant.lock() != plant) return false;
  *page = found->second.page;
  return true;
}

void PageCache::Put(const std::shared_ptr<const Plant>& plant, const std::string& address,
                    Page page) {
  std::lock_guard<std::mutex> hold(mutex_);
  ForgetOldStates();
  auto found = pages_.find(address);
  if (found != pages_.end()) {  // a page of an older state still in use
    bytes_ -= found->second.page.body->size() + found->first.size();
    pages_.erase(found);
  }
  size_t size = page.body->size() + address.size();
  // An older page of this address is gone by now, so a new one that does not fit leaves the
  // address with no entry.
  if (bytes_ + size > kMostBytes) return;
  bytes_ += size;
  pages_.emplace(address, Kept{plant, std::move(page)});
}

}  // namespace web
}  // namespace zol
