// One column of the identifier index in flat memory: for each identifier the
// slots that hold it, in order, and which slots are free. Built from the
// index file's bytes in one pass with a few allocations, so that a program
// start costs the same reading 100 slots as the file costs to read.
#ifndef ZOL_STORAGE_INDEX_COLUMN_H_
#define ZOL_STORAGE_INDEX_COLUMN_H_

#include <cstdint>
#include <string>
#include <vector>

namespace zol {

// A five-character column field as one number; 0 for a free field (one that
// compares below "0"), which no identifier can be.
uint64_t IdentifierKey(const char* field);

class IndexColumnSlots {
 public:
  // Slots 1 to `slot_count`, slot k's field at bytes[(k - 1) * stride + offset].
  void Build(const std::string& bytes, size_t stride, size_t offset, int slot_count);

  // Slot k now holds `key` (0: is free); slot k must not be in the column
  // under another key. A k past the slots known grows the column, the slots
  // in between free.
  void Add(int k, uint64_t key);
  // Slot k no longer holds `key`.
  void Remove(int k, uint64_t key);

  // The first slot holding the key, 0 when none does.
  int First(uint64_t key) const;
  // The first free slot, 0 when every slot known is taken.
  int FirstFree() const;

 private:
  struct Entry {
    uint64_t key = 0;  // 0: an empty entry of the table
    int32_t first = 0;
    int32_t last = 0;
  };
  void Grow(int slot_count);
  size_t Home(uint64_t key) const;
  Entry* Find(uint64_t key);
  const Entry* Find(uint64_t key) const;
  Entry& Insert(uint64_t key);
  void Erase(Entry* entry);
  void Rehash(size_t capacity);

  int slot_count_ = 0;
  // An open-addressing table of the identifiers (linear probing, at most
  // half full) and, per slot, the next slot holding the same identifier.
  std::vector<Entry> table_;
  size_t used_ = 0;
  std::vector<int32_t> next_;        // next_[k], 0 at the end of a chain
  std::vector<uint64_t> free_bits_;  // bit k - 1: slot k is free
};

}  // namespace zol

#endif  // ZOL_STORAGE_INDEX_COLUMN_H_
