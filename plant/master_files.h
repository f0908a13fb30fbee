// The equipment and parts master files as the main menu changes them: the
// add, change and delete of an equipment record, the add, change, move and
// delete of a part, each with its index entry and its parent's count of
// attached parts, each one group of writes (see WriteGroup) in the order
// these records have always been written. The dialogues ask and show; the
// import adds and replaces records through the same calls.
//
// The rule of the counts: an equipment's parts_attached is 0 when it is
// added, goes up by 1 when a part naming it is added or moved to it, and
// down by 1 when such a part is deleted or moved away; nothing else
// changes it, and an equipment whose count is not 0 is not deleted.
#ifndef ZOL_PLANT_MASTER_FILES_H_
#define ZOL_PLANT_MASTER_FILES_H_

#include <string>
#include <vector>

#include "base/records.h"
#include "storage/data_files.h"
#include "storage/write_group.h"

namespace zol {

// Whether a part can be moved (or changed) as asked.
enum class PartMove {
  kDone,             // written (for a check: both parents found)
  kNoCurrentParent,  // the equipment the part names is not on file
  kNoNewParent,      // the equipment named as its new parent is not on file
};

class MasterFiles {
 public:
  explicit MasterFiles(DataFiles& files) : files_(files) {}

  // The record number of an identifier in the part or the equipment column
  // of the index, 0 when it is not there. Upper-cases the identifier.
  RecordNumber FindPart(std::string& part_id);
  RecordNumber FindEquipment(std::string& equipment_id);
  // Record k; a record past the end of the file reads as zero bytes.
  PartRecord ReadPart(RecordNumber record_number);
  EquipmentRecord ReadEquipment(RecordNumber record_number);

  // The record number a new identifier would take (the first free slot of
  // its column), writing nothing; 0 when the identifier is on file already
  // or counts as no identifier (it sorts below "0"). Throws IndexFull when
  // no slot up to 32000 is free. Upper-cases the identifier.
  RecordNumber ChooseEquipmentSlot(std::string& equipment_id);
  RecordNumber ChoosePartSlot(std::string& part_id);

  // --- Equipment ---------------------------------------------------------

  // Adds the record at the slot ChooseEquipmentSlot gives for its
  // identifier: the index entry, then the record, active, its identifier
  // upper case and with no parts attached. Returns the record number (0 when the identifier is
  // refused: nothing is written) and leaves in *record what the file now holds.
  RecordNumber AddEquipment(EquipmentRecord* record);
  // Writes a changed record back. Its count of attached parts stays the
  // one on file: only the parts' adds, moves and deletes change it.
  void ChangeEquipment(RecordNumber record_number, const EquipmentRecord& record);
  // Parts still name the equipment (a count that is not 0, negative ones
  // included): it cannot be deleted.
  static bool HasPartsAttached(const EquipmentRecord& record);
  // Frees the identifier's slot, then marks the record deleted (every other
  // byte of both stays). Returns false, writing nothing, while parts are
  // attached.
  bool DeleteEquipment(RecordNumber record_number);

  // --- Parts ---------------------------------------------------------------

  // Adds the part, which must name its parent by record number: the index
  // entry at the first free slot of the part column, the part record there
  // (active, its identifiers upper case), then the parent's count up by 1. Returns the part's
  // record number, 0 when its identifier is refused (nothing is written).
  RecordNumber AddPart(const PartRecord& part, RecordNumber parent_number);
  // Whether the part could move to the equipment `new_parent_id`: kDone
  // when its current parent and the new one are both on file. Writes
  // nothing.
  PartMove CheckMove(const PartRecord& part, std::string new_parent_id);
  // Moves the part to the equipment `new_parent_id` and writes it back:
  // the current parent's count down by 1, the new parent's up by 1 (both
  // written even when the part stays with the same equipment, whose count
  // then is as it was), then the part with its new equipment_id. Nothing is
  // written unless both parents are found.
  PartMove MovePart(RecordNumber record_number, PartRecord* part, const std::string& new_parent_id);
  // Writes a changed part back. A part that now names other equipment than
  // the record on file moves there, as MovePart does.
  PartMove ChangePart(RecordNumber record_number, PartRecord* part);
  // Marks the part deleted, frees its slot in the part column, then lowers
  // its parent's count by 1. Returns false when the parent is not found:
  // the part is deleted all the same and no count changes.
  bool DeletePart(RecordNumber record_number, PartRecord* part);

 private:
  friend class MasterBatch;
  void WriteCount(RecordNumber record_number, float change);
  DataFiles& files_;
};

// Equipment and parts added and replaced in bulk in one group (the import),
// by the rules of AddEquipment, AddPart and ChangePart, with each parent's
// count of attached parts written once at the end instead of once a part.
// The records are taken as the caller's buffers and may be changed.
class MasterBatch {
 public:
  // Opens the group; Commit writes the counts and commits it.
  explicit MasterBatch(MasterFiles& master);

  // Adds the equipment as AddEquipment does; 0 when its identifier is
  // refused (nothing is written then). The record reaches the file at the
  // commit, with the parts the batch attached to it counted.
  RecordNumber AddEquipment(EquipmentRecord* record);
  // Writes a changed equipment record back as ChangeEquipment does.
  void ChangeEquipment(RecordNumber record_number, EquipmentRecord* record);
  // Adds the part to the equipment its equipment_id names, as AddPart
  // does. Returns its record number, 0 when its identifier is refused or
  // its equipment is not on file (nothing is written then).
  RecordNumber AddPart(PartRecord* part);
  // Writes the part over record k. When it names other equipment than the
  // record on file, the count of the equipment it leaves goes down by 1 and
  // of the one it joins up by 1, each where it is on file (a part whose
  // parent went missing is still replaced).
  void ReplacePart(RecordNumber record_number, const PartRecord& part);

  void Commit();

 private:
  void Count(RecordNumber equipment, float change);

  MasterFiles& master_;
  WriteGroup group_;
  // Of equipment record k at k - 1: the change of its count, and the bytes
  // of an equipment added by the batch, written once at the commit with its
  // count (none of the batch reads them back before).
  std::vector<float> changes_;
  std::vector<EquipmentRecord> added_;  // an empty identifier: none added there
};

}  // namespace zol

#endif  // ZOL_PLANT_MASTER_FILES_H_
