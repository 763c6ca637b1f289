/*
 * Builds JSON text front to back in one string, placing commas and colons itself. Callers must
 * pair each Begin with its End and call Key before a member's value, since nothing here checks the
 * nesting.
 */
#include "playerdata/JsonWriter.h"

#include <string>

#include "engine/core/JsonText.h"
#include "playerdata/Utf8Text.h"

void AppendJsonString(std::string& out, std::string_view value) {
    if (IsValidUtf8(value))
        engine::AppendJsonString(out, value);
    else
        engine::AppendJsonString(out, ReplaceInvalidUtf8(value));
}

// Runs before a key or value to decide on the comma. In {"a":1,"b":2} the key "b" finds the
// object's flag set and adds one, while 2 follows a key and just clears afterKey.
void JsonWriter::BeforeValue() {
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (!hasElement.empty()) {
        if (hasElement.back()) out += ',';
        hasElement.back() = true;
    }
}

void JsonWriter::Open(char bracket) {
    BeforeValue();
    out += bracket;
    hasElement.push_back(false);
}

void JsonWriter::Close(char bracket) {
    out += bracket;
    if (!hasElement.empty()) hasElement.pop_back();
}

void JsonWriter::BeginObject() {
    Open('{');
}
void JsonWriter::EndObject() {
    Close('}');
}
void JsonWriter::BeginArray() {
    Open('[');
}
void JsonWriter::EndArray() {
    Close(']');
}

void JsonWriter::Key(std::string_view name) {
    BeforeValue();
    AppendJsonString(out, name);
    out += ':';
    afterKey = true;
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendJsonString(out, value);
}

void JsonWriter::Int(int64_t value) {
    BeforeValue();
    out += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out += value ? "true" : "false";
}
