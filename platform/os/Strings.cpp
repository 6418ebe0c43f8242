/*
 * Keeps text lines in one vector and turns them into a single text and back. Loading hands the
 * whole file's bytes to SetText, and saving writes what Text builds, so a saved file ends its
 * lines in CR LF whatever breaks were loaded. Indexed access passes CheckIndex before it touches
 * the vector.
 */
#include "Strings.h"

#include "SysUtils.h"

// Limit is itself a valid index. Access passes Count() - 1, which is -1 for an empty list and so
// refuses every index.
void TStrings::CheckIndex(int index, int limit) const {
    if (index < 0 || index > limit)
        throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
}

AnsiString& TStrings::operator[](int index) {
    CheckIndex(index, Count() - 1);
    return lines_[static_cast<std::size_t>(index)];
}

const AnsiString& TStrings::operator[](int index) const {
    CheckIndex(index, Count() - 1);
    return lines_[static_cast<std::size_t>(index)];
}

int TStrings::Add(const AnsiString& s) {
    lines_.push_back(s);
    return Count() - 1;
}

void TStrings::Insert(int index, const AnsiString& s) {
    CheckIndex(index, Count());
    lines_.insert(lines_.begin() + index, s);
}

void TStrings::Delete(int index) {
    CheckIndex(index, Count() - 1);
    lines_.erase(lines_.begin() + index);
}

int TStrings::IndexOf(const AnsiString& s) const {
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(lines_[static_cast<std::size_t>(i)], s)) return i;
    return -1;
}

AnsiString TStrings::Text() const {
    AnsiString text;
    for (const auto& line : lines_) text += line + "\r\n";
    return text;
}

void TStrings::SetText(const AnsiString& text) {
    lines_.clear();
    std::size_t end = text.find('\0');
    if (end == AnsiString::npos) end = text.size();
    std::size_t i = 0;
    while (i < end) {
        std::size_t start = i;
        while (i < end && text[i] != '\r' && text[i] != '\n') ++i;
        lines_.push_back(text.substr(start, i - start));
        // CR is tried before LF, so CR LF counts as one break: "a\r\n\nb" gives "a", "" and "b".
        if (i < end && text[i] == '\r') ++i;
        if (i < end && text[i] == '\n') ++i;
    }
}

void TStrings::LoadFromFile(const AnsiString& fileName) {
    auto bytes = ReadFileBytes(fileName);
    SetText(AnsiString(bytes.begin(), bytes.end()));
}

void TStrings::SaveToFile(const AnsiString& fileName) const {
    WriteFileBytes(fileName, Text());
}
