#pragma once
// The Windows namespace. Inside the front-end every path is a Windows path in Windows-1252
// (E:\BMP\CABINAL.BMP); at each boundary with the host a drive map turns it into a host
// path. Each component is found without regard to case, as on a CD, so the front-end's
// upper-case names find the files whatever case the host gives them.
#include "Types.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace disc {
class Image;
}

// A drive: a host folder, or a CD's image, read in place and never written.
class TDrive {
  public:
    static TDrive Folder(std::string hostFolder);
    static TDrive Image(std::shared_ptr<const disc::Image> image, std::string imageFile);

    bool IsImage() const { return image_ != nullptr; }
    // A folder drive's host folder; empty for an image.
    const std::string& HostFolder() const { return folder_; }
    // The host folder with its symbolic links followed, as it was when the drive was made;
    // nullopt when it could not be followed then. What the drive's names reach is judged
    // against it, so that it is not followed again for every name.
    const std::optional<std::string>& RealFolder() const { return realFolder_; }
    // An image drive's image and its host file.
    const disc::Image* DiscImage() const { return image_.get(); }
    const std::string& ImageFile() const { return imageFile_; }

  private:
    std::string folder_, imageFile_;
    std::optional<std::string> realFolder_;
    std::shared_ptr<const disc::Image> image_;
};

// Drive letters and the drives they stand for. No letter stands for the host's root: what a
// disc's files name can reach only the drives the program was given.
class TDriveMap {
  public:
    // Letter in either case; HostFolder an absolute host path. False for anything else.
    bool Map(char letter, const std::string& hostFolder);
    bool Map(char letter, TDrive drive);
    void Unmap(char letter);
    // The host folder of a folder drive; nullopt for an image or an unmapped letter.
    std::optional<std::string> Folder(char letter) const;
    // The drive of a letter, or null.
    const TDrive* Drive(char letter) const;
    // Upper-case letters and their drives.
    const std::map<char, TDrive>& Drives() const { return drives_; }

  private:
    std::map<char, TDrive> drives_;
};

class TExtractedFiles;

// The program's view of the Windows namespace, held by the system (System.h).
struct TNamespace {
    TDriveMap drives;
    AnsiString currentDir; // empty until set or first asked for
    AnsiString program;
    std::vector<AnsiString> arguments;
    // Files of image drives copied out for the desktop's programs (DriveFile.h), removed
    // with the namespace.
    std::shared_ptr<TExtractedFiles> extracted;
};

// The system's drive map.
TDriveMap& DriveMap();

// The folder relative paths start from; at first the program's folder. Always ends in "\".
AnsiString GetCurrentDir();
// False, and nothing changes, when Dir is no existing folder.
bool SetCurrentDir(const AnsiString& dir);

// Where a Windows path leads: its drive, and the place on it, each component found without
// regard to case, as HostPath finds them.
struct TDrivePlace {
    char letter = 0;
    TDrive drive;
    // On a folder drive the host path; on an image the path as the disc spells it ("/" the
    // root, "/BMP/CABINAL.BMP").
    std::string path;
    // False when the last component is missing in a folder that is there: a place where a
    // file could be made, on a folder drive.
    bool exists = false;
};
// Nullopt where HostPath gives nothing, for either kind of drive.
std::optional<TDrivePlace> FindOnDrive(const AnsiString& winPath);

// The UTF-8 host path of a Windows path on a folder drive (an image's files have none). Backslash
// and slash both separate; a relative path starts from the current folder; ".." stops at the
// drive's root. Every existing component is found without regard to case; a missing last component
// is kept as written, so that a file can be created there. Nullopt when the path is empty, names an
// unmapped drive or a network share, or a component before the last does not exist as a folder
// (what the system calls "path not found"), and when the path, its symbolic links followed, leaves
// the drive's folder: a link on a disc that points elsewhere on the host leads nowhere.
std::optional<std::string> HostPath(const AnsiString& winPath);
// The Windows path of a host path, under the folder drive whose folder holds it most
// closely; empty when no drive holds it. Host names the code page cannot spell come out
// with '?' in their place.
AnsiString WinPathFromHost(const std::string& hostPath);

// The user's private temporary folder, created on first use with mode 0700 and refused
// when it is not a real folder owned by the user: $XDG_RUNTIME_DIR/kyrel when that folder
// is usable, else $XDG_CACHE_HOME/kyrel/tmp (~/.cache/kyrel/tmp). It is a drive of its own:
// the letter that already stands for it, else the last letter no drive has, mapped on first
// use (Z: unless the command line took it). Returned as that drive's root ("Z:\"); empty
// when no such folder can be had or every letter is taken.
AnsiString GetTempPath();
// The host folder behind GetTempPath, or nullopt.
std::optional<std::string> PrivateTempFolder();
// The user's home folder: $HOME when it is absolute, else the account's; nullopt without one.
std::optional<std::string> HomeFolder();
// The user's folder that an XDG variable names when it is absolute, else the one under the
// home folder ("XDG_CACHE_HOME", ".cache"); nullopt without a home folder.
std::optional<std::string> XdgFolder(const char* variable, const char* underHome);
// The program's own folder among the user's caches, $XDG_CACHE_HOME/kyrel (~/.cache/kyrel),
// created on first use with mode 0700 and refused when it is not a real folder owned by the
// user.
std::optional<std::string> PrivateCacheFolder();
// The host folder the running program's file is in (what the installed files lie beside).
std::string HostProgramFolder();

// ---- Command line ------------------------------------------------------------------------

// ParamStr(0) is the program file as a Windows path; 1..ParamCount() are the arguments the
// front-end was given; any other index gives an empty text.
AnsiString ParamStr(int index);
int ParamCount();

// The name the program file has on its CD.
inline constexpr const char* kProgramFileName = "KYREL.EXE";

// Sets up the Windows namespace from the host command line:
//   --cd DIR|IMAGE        the CD the program runs from: drive D:, program D:\KYREL.EXE
//   --drive L=DIR|IMAGE   maps drive letter L (repeatable; D: is the CD's own letter)
// A folder is read as it is; a file is read as a CD image (DiscImage.h). Without --cd,
// BundledCdDir is the CD. Every other argument reaches the front-end as it stands, converted
// from UTF-8 to Windows-1252. The drive map starts afresh and the current folder is the CD's
// root. On a bad option (status 2) or an image that cannot be read (status 1) it says why
// in one line and changes nothing.
struct TCommandLineError {
    std::string text; // empty: the command line was good
    int status = 0;
    explicit operator bool() const { return !text.empty(); }
};
[[nodiscard]] TCommandLineError ParseCommandLine(int argc, char** argv,
                                                 const std::string& bundledCdDir);
// For tests: the program file and arguments as the front-end sees them; the current folder
// becomes the program's. The drive map stays as it is.
void SetCommandLine(const AnsiString& programPath, std::vector<AnsiString> arguments);
