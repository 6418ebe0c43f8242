#pragma once
// Lists of single-byte text lines, the way the front-end reads catalogs and collects file
// names. Files are named by Windows paths and reached through the drive map.
#include "Exceptions.h"
#include "Types.h"

#include <vector>

// An index outside the list.
class EStringListError : public Exception {
  public:
    using Exception::Exception;
};

class TStrings {
  public:
    virtual ~TStrings() = default;

    int Count() const { return static_cast<int>(lines_.size()); }
    // EStringListError when Index is outside 0..Count-1.
    AnsiString& operator[](int index);
    const AnsiString& operator[](int index) const;
    const AnsiString& Strings(int index) const { return (*this)[index]; }
    void SetStrings(int index, const AnsiString& s) { (*this)[index] = s; }

    // The index of the new line.
    int Add(const AnsiString& s);
    // Index may be Count (appends).
    void Insert(int index, const AnsiString& s);
    void Delete(int index);
    void Clear() { lines_.clear(); }
    // The first line equal to S without regard to case (Windows-1252 letters included), or -1.
    int IndexOf(const AnsiString& s) const;

    // Every line followed by CR LF.
    AnsiString Text() const;
    // Splits at CR LF, a lone CR or a lone LF; a NUL byte ends the text. A line break at
    // the very end adds no empty line.
    void SetText(const AnsiString& text);

    // Replaces the lines with those of the file. EFOpenError (naming the file) when it
    // cannot be opened.
    void LoadFromFile(const AnsiString& fileName);
    // Writes Text to the file, creating or replacing it. EFCreateError when it cannot.
    void SaveToFile(const AnsiString& fileName) const;

    void Assign(const TStrings& other) { lines_ = other.lines_; }

    std::vector<AnsiString>::iterator begin() { return lines_.begin(); }
    std::vector<AnsiString>::iterator end() { return lines_.end(); }
    std::vector<AnsiString>::const_iterator begin() const { return lines_.begin(); }
    std::vector<AnsiString>::const_iterator end() const { return lines_.end(); }

  private:
    void CheckIndex(int index, int limit) const;

    std::vector<AnsiString> lines_;
};

class TStringList : public TStrings {};
