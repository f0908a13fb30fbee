// The identifier index PM$INDEX.DAT: record k holds the identifiers of part
// k, equipment k and inventory item k in three independent columns. The
// index holds at most 32000 slots. It is kept in memory, loaded once when
// the files are opened and updated on every write this program makes, so a
// look-up costs the same on 100 slots and on 32000; the answers are those of
// a scan from record 1 (first match, first free slot), and the file stays
// the one truth: every registration and release is written at once.
#ifndef ZOL_STORAGE_INDEX_H_
#define ZOL_STORAGE_INDEX_H_

#include <stdexcept>
#include <string>

#include "base/records.h"
#include "storage/index_column.h"
#include "storage/record_file.h"

namespace zol {

inline constexpr int kIndexCapacity = 32000;

enum class IndexColumn { kPart = 0, kEquipment = 1, kInventory = 2 };

// No slot up to 32000 is free: the program shows the capacity failure and
// ends at once.
class IndexFull : public std::runtime_error {
 public:
  IndexFull() : std::runtime_error("index full") {}
};

// A text compares below "0": empty, or its first character sorts before the
// digit 0 (blank, zero byte, "-", "$", ...). Such an argument is absent and
// such a column field is free.
bool ComparesBelowZero(const std::string& text);

// Upper-cases the letters a to z of a text in place.
void UpperCase(std::string& text);

class IdentifierIndex {
 public:
  // Loads the whole file; the index keeps using it for its writes.
  explicit IdentifierIndex(RecordFile& file);
  // Forgets what it holds and loads the file again (after a group of
  // writes was given up, so that its registrations are gone here too).
  void Reload();

  // The first slot whose column holds the identifier, or 0. The column is
  // the part's when that argument is present, else the equipment's, else
  // the inventory's; no argument present gives 0. Upper-cases the three
  // texts in place.
  int FindRecordNumber(std::string& part_id, std::string& equipment_id, std::string& inventory_id);

  // The first slot whose column holds the identifier (compared in upper
  // case), or 0; an identifier that compares below "0" is absent and found
  // nowhere.
  RecordNumber Find(IndexColumn column, const std::string& identifier);

  // The slot a registration of the identifier in the column would take,
  // writing nothing (see ChooseSlot).
  RecordNumber FreeSlotFor(IndexColumn column, const std::string& identifier);

  // The slot a registration would take, writing nothing: the first free
  // slot of the column, or 0 when no argument is present or the identifier
  // stands in the column before that slot. Throws IndexFull when no slot up
  // to 32000 is free. Upper-cases the three texts in place.
  int ChooseSlot(std::string& part_id, std::string& equipment_id, std::string& inventory_id);

  // Writes each non-empty argument into its own column of slot k (padded or
  // cut to five characters), keeping the other columns.
  void Assign(RecordNumber k, const std::string& part_id, const std::string& equipment_id,
              const std::string& inventory_id);

  // ChooseSlot, then Assign when a slot was chosen.
  int RegisterIdentifier(std::string& part_id, std::string& equipment_id,
                         std::string& inventory_id);

  // Blanks one column of slot k and writes the slot back.
  void Release(RecordNumber k, IndexColumn column);

  // Slot k as the file holds it (a slot past the end reads as free).
  IndexRecord Slot(RecordNumber k) const;
  int slot_count() const { return slot_count_; }

 private:
  int FreeSlotIn(IndexColumn column, const std::string& identifier);
  // Upper-cases the three texts in place, then ChooseColumn.
  static bool UpperCasedColumn(std::string& part_id, std::string& equipment_id,
                               std::string& inventory_id, IndexColumn* column,
                               const std::string** argument);
  static bool ChooseColumn(const std::string& part_id, const std::string& equipment_id,
                           const std::string& inventory_id, IndexColumn* column,
                           const std::string** argument);
  // A column's slots are gathered at its first use: a program that never
  // looks up a column (zolrpt never registers, the inventory column is never
  // searched) does not pay for it at every start.
  IndexColumnSlots& Column(IndexColumn column);
  const char* Field(int k, IndexColumn column) const;
  void Store(int k, const IndexRecord& record);

  RecordFile& file_;
  std::string bytes_;  // the file's slots as it holds them, slot k at (k - 1) * 15
  int slot_count_ = 0;
  bool built_[3] = {false, false, false};
  IndexColumnSlots columns_[3];
};

}  // namespace zol

#endif  // ZOL_STORAGE_INDEX_H_
