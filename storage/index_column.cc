/*
 * Keeps, for one column, a hash table from identifier key to the first and last slot holding it,
 * with next_ linking the slots between in rising order. Free slots stand apart, as bits, and are
 * in no chain. Thus First reads one table entry and FirstFree scans words of bits. To change a
 * slot, call Remove with its old key and then Add with the new one; in between, the slot is
 * neither free nor held.
 */
#include "storage/index_column.h"

namespace zol {
namespace {

constexpr size_t kFieldWidth = 5;
constexpr size_t kSmallestTable = 64;

// Knuth's multiplicative hash, spreading near keys ("A0001", "A0002", ...)
// over the table.
constexpr uint64_t kSpread = 0x9E3779B97F4A7C15ull;

}  // namespace

// Packs the five bytes with the first one highest: "A0001" becomes 0x4130303031. The first byte is
// at least '0', so the key cannot be 0. The field needs no terminating zero, but five bytes must
// be readable.
uint64_t IdentifierKey(const char* field) {
  if (static_cast<unsigned char>(field[0]) < '0') return 0;
  uint64_t key = 0;
  for (size_t i = 0; i < kFieldWidth; ++i) key = key << 8 | static_cast<unsigned char>(field[i]);
  return key;
}

void IndexColumnSlots::Build(const std::string& bytes, size_t stride, size_t offset,
                             int slot_count) {
  *this = IndexColumnSlots();
  // Sized for the case that every slot holds a different identifier, so that Add never has to
  // rehash during the build: 100 slots need 202 entries and get 256.
  size_t capacity = kSmallestTable;
  while (capacity < 2 * static_cast<size_t>(slot_count) + 2) capacity *= 2;
  Rehash(capacity);
  Grow(slot_count);
  for (int k = 1; k <= slot_count; ++k) {
    Add(k, IdentifierKey(bytes.data() + static_cast<size_t>(k - 1) * stride + offset));
  }
}

// Only ever grows. next_ has one element more because slots count from 1 and 0 means none. New
// bits are clear, so a new slot is not free until Add is called for it with key 0.
void IndexColumnSlots::Grow(int slot_count) {
  if (slot_count <= slot_count_) return;
  next_.resize(static_cast<size_t>(slot_count) + 1, 0);
  free_bits_.resize((static_cast<size_t>(slot_count) + 63) / 64, 0);
  slot_count_ = slot_count;
}

void IndexColumnSlots::Add(int k, uint64_t key) {
  Grow(k);
  size_t bit = static_cast<size_t>(k - 1);
  if (key == 0) {
    free_bits_[bit / 64] |= uint64_t{1} << (bit % 64);
    return;
  }
  free_bits_[bit / 64] &= ~(uint64_t{1} << (bit % 64));
  Entry* entry = Find(key);
  if (!entry) {
    entry = &Insert(key);
    entry->first = entry->last = k;
    next_[static_cast<size_t>(k)] = 0;
    return;
  }
  // The chain stays in slot order: a slot is most often added at its end
  // (the file read in order), at once.
  if (k > entry->last) {
    next_[static_cast<size_t>(entry->last)] = k;
    next_[static_cast<size_t>(k)] = 0;
    entry->last = k;
  } else if (k < entry->first) {
    next_[static_cast<size_t>(k)] = entry->first;
    entry->first = k;
  } else {
    // For a slot between first and last, finds the holder just before it: adding 5 to the chain 2,
    // 9 stops at 2 and links 2 to 5 and 5 to 9.
    int before = entry->first;
    while (next_[static_cast<size_t>(before)] < k) before = next_[static_cast<size_t>(before)];
    next_[static_cast<size_t>(k)] = next_[static_cast<size_t>(before)];
    next_[static_cast<size_t>(before)] = k;
  }
}

void IndexColumnSlots::Remove(int k, uint64_t key) {
  if (k < 1 || k > slot_count_) return;
  size_t bit = static_cast<size_t>(k - 1);
  if (key == 0) {
    free_bits_[bit / 64] &= ~(uint64_t{1} << (bit % 64));
    return;
  }
  Entry* entry = Find(key);
  if (!entry) return;
  if (entry->first == k) {
    if (entry->last == k) {
      Erase(entry);
      return;
    }
    // The old link in next_[k] may stay, as Add sets it again before slot k joins a chain.
    entry->first = next_[static_cast<size_t>(k)];
    return;
  }
  int before = entry->first;
  while (before != 0 && next_[static_cast<size_t>(before)] != k) {
    before = next_[static_cast<size_t>(before)];
  }
  if (before == 0) return;
  next_[static_cast<size_t>(before)] = next_[static_cast<size_t>(k)];
  if (entry->last == k) entry->last = before;
}

int IndexColumnSlots::First(uint64_t key) const {
  if (key == 0) return 0;
  const Entry* entry = Find(key);
  return entry ? entry->first : 0;
}

int IndexColumnSlots::FirstFree() const {
  for (size_t word = 0; word < free_bits_.size(); ++word) {
    // The count of trailing zeros is undefined for 0, so empty words are skipped. Bit 2 of word 1
    // is slot 64 + 2 + 1 = 67.
    if (free_bits_[word] != 0) {
      return static_cast<int>(word * 64 + static_cast<size_t>(__builtin_ctzll(free_bits_[word])) +
                              1);
    }
  }
  return 0;
}

// The mask works as a remainder only because the table's size is a power of two: it starts so and
// is doubled.
size_t IndexColumnSlots::Home(uint64_t key) const {
  return static_cast<size_t>((key * kSpread) >> 32) & (table_.size() - 1);
}

const IndexColumnSlots::Entry* IndexColumnSlots::Find(uint64_t key) const {
  if (table_.empty()) return nullptr;
  // Ends because the table is at most half full, so the probe meets an empty entry.
  for (size_t at = Home(key);; at = (at + 1) & (table_.size() - 1)) {
    if (table_[at].key == key) return &table_[at];
    if (table_[at].key == 0) return nullptr;
  }
}

IndexColumnSlots::Entry* IndexColumnSlots::Find(uint64_t key) {
  return const_cast<Entry*>(static_cast<const IndexColumnSlots*>(this)->Find(key));
}

IndexColumnSlots::Entry& IndexColumnSlots::Insert(uint64_t key) {
  // May move the whole table, so an Entry pointer obtained earlier is no longer good after this.
  if (table_.empty() || 2 * (used_ + 1) > table_.size()) {
    Rehash(table_.empty() ? kSmallestTable : 2 * table_.size());
  }
  size_t at = Home(key);
  while (table_[at].key != 0) at = (at + 1) & (table_.size() - 1);
  table_[at].key = key;
  ++used_;
  return table_[at];
}

// Linear probing without tombstones: the entries after the erased one move
// back into the gap when their home allows it.
void IndexColumnSlots::Erase(Entry* entry) {
  size_t mask = table_.size() - 1;
  size_t gap = static_cast<size_t>(entry - table_.data());
  for (size_t at = (gap + 1) & mask; table_[at].key != 0; at = (at + 1) & mask) {
    size_t home = Home(table_[at].key);
    // The entry may fill the gap when its home does not lie after the gap
    // on the way round to it.
    if (((at - home) & mask) >= ((at - gap) & mask)) {
      table_[gap] = table_[at];
      gap = at;
    }
  }
  table_[gap] = Entry();
  --used_;
}

void IndexColumnSlots::Rehash(size_t capacity) {
  std::vector<Entry> old = std::move(table_);
  table_.assign(capacity, Entry());
  used_ = 0;
  for (const Entry& entry : old) {
    if (entry.key == 0) continue;
    size_t at = Home(entry.key);
    while (table_[at].key != 0) at = (at + 1) & (capacity - 1);
    // The chains need no change: next_ goes by slot number, not by place in the table.
    table_[at] = entry;
    ++used_;
  }
}

}  // namespace zol
