#include "playerdata/JsonWriter.h"

#include <string>

#include "playerdata/Utf8Text.h"

namespace {

void AppendEscaped(std::string& out, std::string_view value) {
    static constexpr char hex[] = "0123456789abcdef";
    for (char ch : value) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                } else {
                    out += ch;
                }
        }
    }
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view value) {
    out += '"';
    if (IsValidUtf8(value))
        AppendEscaped(out, value);
    else
        AppendEscaped(out, ReplaceInvalidUtf8(value));
    out += '"';
}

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
