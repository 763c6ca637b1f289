#pragma once
// A small compact JSON writer for the save record: no indentation, members in the
// order they are written, texts escaped. Texts that are not valid UTF-8 are written
// with U+FFFD in place of the bad bytes, so the file always reads back.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonWriter {
  public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The name of the next member of the current object.
    void Key(std::string_view name);
    void String(std::string_view value);
    void Int(int64_t value);
    void Bool(bool value);

    const std::string& Text() const { return out; }

  private:
    void BeforeValue();
    void Open(char bracket);
    void Close(char bracket);

    std::string out;
    std::vector<bool> hasElement;  // per open container: something was written in it
    bool afterKey = false;
};

// Appends value as a quoted, escaped JSON string.
void AppendJsonString(std::string& out, std::string_view value);
