// Records of one kind through their file: what is written is read back as
// the same record, a walk ends past the last record, a record past the end
// reads as zero bytes, and a file of another record length is refused.
#include "storage/record_file_of.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "base/condition.h"
#include "storage/file_system.h"
#include "tests/testing.h"

namespace zol {
namespace {

class RecordFileOfTest : public ::testing::Test {
 protected:
  RecordFile& Open(size_t length) {
    file_ = std::make_unique<RecordFile>(OpenPosixFile(dir_ / "F.DAT"), length);
    return *file_;
  }
  std::string Bytes() const { return testing::ReadFileBytes(dir_ / "F.DAT"); }

  testing::TempDir dir_;
  std::unique_ptr<RecordFile> file_;
};

TEST_F(RecordFileOfTest, WrittenTradesReadBackAndAWalkEndsPastTheLast) {
  RecordFileOf<TradeRecord> trades(Open(TradeRecord::kLength));
  trades.Write(1, TradeRecord{"weld", 12.5f});
  trades.Write(2, TradeRecord{"ELECTRICAL", 20});  // cut to six characters
  // 12.5 is 00 00 48 41, 20 is 00 00 A0 41.
  EXPECT_EQ(Bytes(), std::string("weld  \0\0\x48\x41"
                                 "ELECTR\0\0\xA0\x41",
                                 20));
  TradeRecord trade{"OLD", 1};
  ASSERT_TRUE(trades.Read(2, &trade));
  EXPECT_EQ(trade.trade_craft, "ELECTR");
  EXPECT_EQ(trade.hourly_rate, 20);
  EXPECT_FALSE(trades.Read(3, &trade));
  EXPECT_EQ(trade.trade_craft, "ELECTR") << "a read past the end leaves the record as it was";
  EXPECT_EQ(trades.RecordCount(), 2);
  EXPECT_EQ(trades.LengthBytes(), 20u);
  EXPECT_THROW(trades.Read(0, &trade), Condition);
}

TEST_F(RecordFileOfTest, ARecordPastTheEndReadsAsZeroBytes) {
  RecordFileOf<EquipmentRecord> equipment(Open(EquipmentRecord::kLength));
  EquipmentRecord past = equipment.Read(4);
  EXPECT_EQ(past.equipment_id, std::string(5, '\0'));
  EXPECT_EQ(past.equipment_comments[3], std::string(40, '\0'));
  EXPECT_EQ(past.parts_attached, 0);
  EquipmentRecord reused;
  reused.equipment_description = "KEPT?";
  equipment.ReadOrZeros(1, &reused);
  EXPECT_EQ(reused.equipment_description, std::string(20, '\0'));
  EXPECT_EQ(Bytes(), "") << "reading writes nothing";
}

TEST_F(RecordFileOfTest, AnEncodedRecordIsWrittenAsItWasWhenEncoded) {
  RecordFileOf<HistoryRecord> history(Open(HistoryRecord::kLength));
  HistoryRecord record{"EQ1", "P1", 91173, "R", 0, 2.5f};
  EncodedRecord<HistoryRecord> encoded(record);
  record.part_id = "LATER";
  history.Write(1, std::move(encoded));
  EXPECT_EQ(history.Read(1).part_id, "P1   ");
}

TEST_F(RecordFileOfTest, AFileOfAnotherRecordLengthIsRefused) {
  RecordFile& index = Open(IndexRecord::kLength);
  EXPECT_THROW(RecordFileOf<HistoryRecord>{index}, std::logic_error);
  EXPECT_NO_THROW(RecordFileOf<IndexRecord>{index});
}

}  // namespace
}  // namespace zol
