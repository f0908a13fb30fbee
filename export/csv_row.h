// One row of an exported file, field by field in the form other tools read:
// texts trimmed and in UTF-8, numbers in plain decimal, dates in ISO form.
// A stored value that is no date or no number is written raw or left empty
// and named, with its file, record and column.
#ifndef ZOL_EXPORT_CSV_ROW_H_
#define ZOL_EXPORT_CSV_ROW_H_

#include <string>
#include <vector>

#include "export/csv_sink.h"
#include "plant/record_fields.h"

namespace zol {

class CsvRowWriter : public FieldSink {
 public:
  // The rows go to `sink` a large piece at a time; `problems` collects the
  // lines naming bad values. `guard_formulas` puts a ' before a text that a
  // spreadsheet would take as a formula (GuardedTextCell).
  CsvRowWriter(std::string file_name, CsvSink* sink, std::vector<std::string>* problems,
               bool guard_formulas = true)
      : file_name_(std::move(file_name)),
        sink_(sink),
        problems_(problems),
        guard_formulas_(guard_formulas) {}
  virtual ~CsvRowWriter() { Flush(); }
  // Hands what is written so far to the sink.
  void Flush();

  void Header(const std::vector<std::string>& columns);
  // Starts a row; `record` names it in a problem line.
  void Begin(long record);
  void End();

  // A fixed-width text field, guarded against formulas when asked.
  void Text(const std::string& stored) override;
  void Whole(long value) override;
  void Single(const char* column, float value) override;
  void Date(const char* column, float day_number) override;
  // The first day the PM falls due by its cycle: empty when the cycle is 0
  // or the last date is 0 or no date.
  void Due(float last_date, float cycle) override;
  // The man-hours as the history reports print them, "2:30".
  void HoursMinutes(const char* column, float man_hours) override;

 private:
  void Field(const std::string& text);
  void Problem(const char* column, const std::string& raw, const char* what);

  static constexpr size_t kPieceBytes = 1 << 20;
  std::string file_name_;
  CsvSink* sink_;
  std::string piece_;
  std::string* out_ = &piece_;
  std::vector<std::string>* problems_;
  long record_ = 0;
  bool first_ = true;
  bool guard_formulas_;
};

}  // namespace zol

#endif  // ZOL_EXPORT_CSV_ROW_H_
