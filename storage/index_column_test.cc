/*
 * Checks the keys made from column fields and the answers of IndexColumnSlots, first on small
 * columns written out by hand, then on thousands of random changes. The small cases build a column
 * from bytes and change it by Remove with the old key followed by Add with the new one, as the
 * class requires. The random case keeps a plain array of what each slot holds and compares the
 * final answers with it.
 */
#include "storage/index_column.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace zol {
namespace {

// Joins the fields with nothing between them, so each must be written with its full five
// characters, blanks included, or the ones after it shift.
std::string Fields(std::initializer_list<const char*> identifiers) {
  std::string bytes;
  for (const char* identifier : identifiers) bytes += identifier;
  return bytes;
}

TEST(IdentifierKey, AFieldBelowZeroIsFreeAndEveryOtherIsItsOwnKey) {
  EXPECT_EQ(IdentifierKey("     "), 0u);
  EXPECT_EQ(IdentifierKey(std::string(5, '\0').data()), 0u);
  EXPECT_EQ(IdentifierKey("-AB12"), 0u);
  EXPECT_EQ(IdentifierKey("$AB12"), 0u);
  EXPECT_NE(IdentifierKey("0    "), 0u);
  EXPECT_NE(IdentifierKey("AB1  "), IdentifierKey("AB1 X"));
  EXPECT_EQ(IdentifierKey("AB1  "), IdentifierKey("AB1  "));
}

TEST(IndexColumnSlots, FindsTheFirstSlotOfAnIdentifierAndTheFirstFreeSlot) {
  // Slots 1 to 5; a foreign file may hold an identifier twice.
  std::string bytes = Fields({"AB1  ", "     ", "CD2  ", "AB1  ", "-X   "});
  IndexColumnSlots column;
  column.Build(bytes, 5, 0, 5);
  EXPECT_EQ(column.First(IdentifierKey("AB1  ")), 1);
  EXPECT_EQ(column.First(IdentifierKey("CD2  ")), 3);
  EXPECT_EQ(column.First(IdentifierKey("EF3  ")), 0);
  EXPECT_EQ(column.FirstFree(), 2);

  column.Remove(1, IdentifierKey("AB1  "));
  column.Add(1, 0);
  EXPECT_EQ(column.First(IdentifierKey("AB1  ")), 4) << "the second holder comes first now";
  EXPECT_EQ(column.FirstFree(), 1);

  // Slots 1, 2 and 5 were the free ones; filling all three leaves none. Slot 1 also goes back in
  // front of slot 4 in the chain of AB1.
  column.Remove(1, 0);
  column.Add(1, IdentifierKey("AB1  "));
  column.Remove(2, 0);
  column.Add(2, IdentifierKey("ZZ9  "));
  column.Remove(5, 0);
  column.Add(5, IdentifierKey("YY8  "));
  EXPECT_EQ(column.First(IdentifierKey("AB1  ")), 1);
  EXPECT_EQ(column.FirstFree(), 0) << "every slot known is taken";

  column.Add(9, IdentifierKey("NEW  "));
  EXPECT_EQ(column.First(IdentifierKey("NEW  ")), 9);
  EXPECT_EQ(column.FirstFree(), 0) << "slots 6 to 8 are added only as the index writes them";
}

TEST(IndexColumnSlots, ReadsItsFieldAtTheGivenOffsetOfEachSlot) {
  // Three columns of five characters a slot; the middle one is read.
  std::string bytes = Fields({"P1   ", "E1   ", "     ", "P2   ", "     ", "I2   "});
  // Slot 1 is read at byte 5 and slot 2 at 15 + 5 = 20, which is blank and so free.
  IndexColumnSlots equipment;
  equipment.Build(bytes, 15, 5, 2);
  EXPECT_EQ(equipment.First(IdentifierKey("E1   ")), 1);
  EXPECT_EQ(equipment.First(IdentifierKey("P1   ")), 0);
  EXPECT_EQ(equipment.FirstFree(), 2);
}

// Random adds and removes, checked against sets of slots: the chains keep
// their order and the table finds every identifier after any erasure.
TEST(IndexColumnSlots, AgreesWithAPlainModelThroughManyChanges) {
  constexpr int kSlots = 3000;
  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> slot_of(1, kSlots);
  std::uniform_int_distribution<int> key_of(0, 400);  // many repeats; 0 is free
  std::vector<uint64_t> held(kSlots + 1, 0);
  IndexColumnSlots column;
  // Starting with no slots leaves the table at its smallest size, so the up to 400 keys also make
  // it grow.
  column.Build(std::string(), 5, 0, 0);
  // Enters each slot as free, matching the zeros in held; growth alone would not set the bits.
  for (int k = 1; k <= kSlots; ++k) column.Add(k, 0);
  for (int step = 0; step < 20000; ++step) {
    int k = slot_of(random);
    uint64_t key = static_cast<uint64_t>(key_of(random));
    column.Remove(k, held[static_cast<size_t>(k)]);
    column.Add(k, key);
    held[static_cast<size_t>(k)] = key;
  }
  std::map<uint64_t, int> first;
  int first_free = 0;
  // Walks down, so the last value stored for a key, and for first_free, is the lowest slot.
  for (int k = kSlots; k >= 1; --k) {
    if (held[static_cast<size_t>(k)] == 0) {
      first_free = k;
    } else {
      first[held[static_cast<size_t>(k)]] = k;
    }
  }
  EXPECT_EQ(column.FirstFree(), first_free);
  for (uint64_t key = 1; key <= 400; ++key) {
    auto it = first.find(key);
    EXPECT_EQ(column.First(key), it == first.end() ? 0 : it->second) << key;
  }
}

}  // namespace
}  // namespace zol
