// Where the bytes of one exported file go, a piece at a time, so that a
// file of the full data set never has to be held whole.
#ifndef ZOL_EXPORT_CSV_SINK_H_
#define ZOL_EXPORT_CSV_SINK_H_

#include <cstddef>
#include <string>

namespace zol {

class CsvSink {
 public:
  virtual ~CsvSink() = default;
  virtual void Write(const std::string& bytes) = 0;
};

// Keeps every byte (for the tests).
class StringSink : public CsvSink {
 public:
  void Write(const std::string& more) override { bytes += more; }
  std::string bytes;
};

}  // namespace zol

#endif  // ZOL_EXPORT_CSV_SINK_H_
