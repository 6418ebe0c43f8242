#pragma once
// The path and file routines of the class library's system unit, with its text routines
// (Text.h). Paths are Windows paths in Windows-1252; every routine that touches a file maps
// its path through the drive map (WinPath.h).
#include "Text.h"
#include "Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IDriveFile;

// ---- Windows paths -----------------------------------------------------------------------

// Up to and including the last "\" or ":".
AnsiString ExtractFilePath(const AnsiString& fileName);
// After the last "\" or ":".
AnsiString ExtractFileName(const AnsiString& fileName);
// From the last "." after the last "\" or ":", dot included; empty when there is none.
AnsiString ExtractFileExt(const AnsiString& fileName);
// Replaces the extension (or appends Extension when there is none).
AnsiString ChangeFileExt(const AnsiString& fileName, const AnsiString& extension);
// The absolute form of a Windows path: a relative path starts from the current folder, "/"
// becomes "\", "." and ".." are resolved (".." stops at the root). A trailing "\" stays.
// Network paths (\\server\share) and an empty text come back unchanged.
AnsiString ExpandFileName(const AnsiString& fileName);
// S with a "\" at its end; an empty S gives "\".
AnsiString IncludeTrailingBackslash(const AnsiString& s);
AnsiString ExcludeTrailingBackslash(const AnsiString& s);

// ---- Files -------------------------------------------------------------------------------

// An existing file that is not a folder.
bool FileExists(const AnsiString& fileName);
bool DirectoryExists(const AnsiString& name);
// Removes a file (never a folder); false when it is missing or cannot be removed.
bool DeleteFile(const AnsiString& fileName);
// Creates one folder; its parent must exist.
bool CreateDir(const AnsiString& dir);
// Removes an empty folder.
bool RemoveDir(const AnsiString& dir);

// The whole file. EFOpenError naming the file when it cannot be opened or read.
std::vector<std::uint8_t> ReadFileBytes(const AnsiString& fileName);
// The same in two steps, for a reader that looks into the open file first: the file, or
// EFOpenError naming it; then all of its bytes, or EFOpenError naming it.
std::unique_ptr<IDriveFile> OpenFileToRead(const AnsiString& fileName);
std::vector<std::uint8_t> ReadFileBytes(IDriveFile& file, const AnsiString& fileName);
// Creates or replaces the file. EFCreateError (a kind of EFOpenError) naming the file when
// it cannot be created or written.
void WriteFileBytes(const AnsiString& fileName, const void* data, std::size_t size);
void WriteFileBytes(const AnsiString& fileName, const std::vector<std::uint8_t>& bytes);
void WriteFileBytes(const AnsiString& fileName, std::string_view bytes);
// The message of the error raised for a file that cannot be created.
AnsiString CreateErrorText(const AnsiString& fileName);

// ---- Folder listing ----------------------------------------------------------------------

constexpr int faReadOnly = 0x01;
constexpr int faHidden = 0x02;
constexpr int faSysFile = 0x04;
constexpr int faVolumeID = 0x08;
constexpr int faDirectory = 0x10;
constexpr int faArchive = 0x20;
constexpr int faAnyFile = 0x3F;

// The system's answers from FindFirst and FindNext.
constexpr int ERROR_FILE_NOT_FOUND = 2;
constexpr int ERROR_PATH_NOT_FOUND = 3;
constexpr int ERROR_NO_MORE_FILES = 18;

struct TSearchState;

struct TSearchRec {
    AnsiString Name;
    int Attr = 0;
    std::int64_t Size = 0;
    // What FindFirst collected; shared so that a copy of the record goes on the same listing.
    std::shared_ptr<TSearchState> FindHandle;
};

// Lists the entries of the folder named by Path that match its last component (the wildcards
// * and ?, without regard to case; "*.*" matches every name). Entries whose attributes
// include faHidden, faSysFile, faVolumeID or faDirectory are returned only when Attr asks
// for them. A folder below a drive's root begins with "." and "..", as the system lists
// them; the rest follow in name order. Names the code page cannot spell are left out,
// since no Windows path could open them. Returns 0 with the first entry in F, or
// ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND.
int FindFirst(const AnsiString& path, int attr, TSearchRec& f);
// 0 with the next entry, or ERROR_NO_MORE_FILES.
int FindNext(TSearchRec& f);
void FindClose(TSearchRec& f);
// The wildcard rule of FindFirst, for one name.
bool MatchesMask(const AnsiString& name, const AnsiString& mask);
