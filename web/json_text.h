// JSON written straight into text, a row at a time: the large answers of
// the API (32000 parts) are written without building a document first.
#ifndef ZOL_WEB_JSON_TEXT_H_
#define ZOL_WEB_JSON_TEXT_H_

#include <string>

namespace zol {
namespace web {

// A JSON string of UTF-8 text; "<", ">" and "&" are written as escapes, so
// that no text reads as markup wherever the JSON is put.
void AppendJsonString(std::string* out, const std::string& text);

// The shortest decimal text of a single that reads back to it ("0.1", "30",
// "10000000"); "null" for one that is not a number or infinite.
void AppendSingle(std::string* out, float value);
std::string SingleText(float value);

// One object, its members written in the order given.
class JsonObject {
 public:
  explicit JsonObject(std::string* out) : out_(out) { *out_ += '{'; }
  ~JsonObject() { *out_ += '}'; }
  JsonObject(const JsonObject&) = delete;
  JsonObject& operator=(const JsonObject&) = delete;

  void Text(const char* name, const std::string& text);
  void Whole(const char* name, long value);
  void Single(const char* name, float value);
  void Null(const char* name);
  // A member whose value is already JSON.
  void Raw(const char* name, const std::string& json);

 private:
  void Name(const char* name);
  std::string* out_;
  bool first_ = true;
};

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_JSON_TEXT_H_
