#include "kycheck.h"

#include "BmpReader.h"
#include "DriveFile.h"
#include "GifDecoder.h"
#include "Strings.h"
#include "SysUtils.h"
#include "WavDecoder.h"
#include "WinPath.h"
#include "kyfiles.h"
#include "kylib.h"
#include "kymenu.h"
#include "kymenu_catalog.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the program makes of a file, and so what it must hold.
enum class TKind { Bmp, Gif, Wav, Catalog, AnyFile, Folder };

TKind KindOf(kyfiles::TKind kind) {
    switch (kind) {
    case kyfiles::TKind::Gif:
        return TKind::Gif;
    case kyfiles::TKind::Wav:
        return TKind::Wav;
    default:
        return TKind::Bmp;
    }
}

// The file's name as the user knows it: relative to the CD's root where it lies on the CD.
AnsiString OnCd(const AnsiString& file) {
    const AnsiString root = ExtractFilePath(ParamStr(0));
    if (!root.empty() && file.size() > root.size() &&
        AnsiSameText(file.substr(0, root.size()), root))
        return file.substr(root.size());
    return file;
}

class TChecker {
  public:
    std::vector<TCheckProblem> Run() {
        // Two names may lead to one file (the cabin's picture is read from the program's
        // folder and from the content's); each file is checked once.
        std::vector<AnsiString> checked;
        for (const kyfiles::TScreenFile& file : kyfiles::All) {
            const AnsiString path = ScreenFilePath(file);
            if (std::any_of(checked.begin(), checked.end(),
                            [&](const AnsiString& seen) { return AnsiSameText(seen, path); }))
                continue;
            checked.push_back(path);
            Check(path, KindOf(file.kind), "");
        }
        for (int section = 0; section < kSections; ++section) CheckCatalog(section);
        return std::move(problems_);
    }

  private:
    void Report(const AnsiString& file, std::string fault, const std::string& namedBy) {
        problems_.push_back({file, std::move(fault), namedBy});
    }

    // True when the file is there and of its kind; otherwise reports why not.
    bool Check(const AnsiString& file, TKind kind, const std::string& namedBy) {
        const TFileStatus status = FileStatus(file);
        switch (status.kind) {
        case TFileStatus::Missing:
            Report(file, "missing", namedBy);
            return false;
        case TFileStatus::Unreachable:
            Report(file, "cannot be reached: " + status.why, namedBy);
            return false;
        case TFileStatus::Folder:
            if (kind == TKind::Folder) return true;
            Report(file, "is a folder, not a file", namedBy);
            return false;
        case TFileStatus::File:
            if (kind != TKind::Folder) break;
            Report(file, "is a file, not a folder", namedBy);
            return false;
        }
        std::string why;
        const std::unique_ptr<IDriveFile> opened = OpenDriveFile(file, &why);
        if (!opened) {
            Report(file, "unreadable: " + why, namedBy);
            return false;
        }
        if (status.size == 0) {
            Report(file, "empty", namedBy);
            return false;
        }
        switch (kind) {
        case TKind::Bmp:
        case TKind::Gif:
            return CheckPicture(file, kind, namedBy);
        case TKind::Wav:
            // The player's own decoder: what it refuses is silence in the program.
            if (DecodeWav(*opened)) return true;
            Report(file, "not a sound the player reads", namedBy);
            return false;
        default:
            return true;
        }
    }

    bool CheckPicture(const AnsiString& file, TKind kind, const std::string& namedBy) {
        std::vector<std::uint8_t> bytes;
        try {
            bytes = ReadFileBytes(file);
        } catch (const std::exception& e) {
            Report(file, std::string("unreadable: ") + e.what(), namedBy);
            return false;
        }
        std::string error;
        const bool ok = kind == TKind::Bmp
                            ? ReadBmp(bytes.data(), bytes.size(), error).has_value()
                            : DecodeGif(bytes.data(), bytes.size(), error).has_value();
        if (!ok)
            Report(file,
                   (kind == TKind::Bmp ? "not a BMP picture: " : "not a GIF picture: ") + error,
                   namedBy);
        return ok;
    }

    // The catalog is read as the menu reads it, one line at a time so that each target can
    // be traced to its line.
    void CheckCatalog(int section) {
        const AnsiString catalog = CatalogPath(section);
        if (!Check(catalog, TKind::Catalog, "")) return;
        TStringList lines;
        try {
            lines.LoadFromFile(catalog);
        } catch (const std::exception& e) {
            Report(catalog, std::string("unreadable: ") + e.what(), "");
            return;
        }
        const TKind kind = SectionTargetsFolders(section) ? TKind::Folder : TKind::AnyFile;
        for (int i = 0; i < lines.Count(); ++i) {
            TStringList line, titles, targets;
            line.Add(lines[i]);
            SplitCatalog(line, titles, targets);
            if (targets.Count() == 0 || targets[0] == "*") continue;
            Check(SectionDir(section) + targets[0], kind,
                  AnsiToUtf8(OnCd(catalog)) + " line " + std::to_string(i + 1) + ": " +
                      AnsiToUtf8(lines[i]));
        }
    }

    std::vector<TCheckProblem> problems_;
};

} // namespace

std::vector<TCheckProblem> CheckContent() {
    return TChecker().Run();
}

std::string DescribeProblem(const TCheckProblem& problem) {
    std::string line = AnsiToUtf8(OnCd(problem.file)) + ": " + problem.fault;
    if (!problem.namedBy.empty()) line += " (" + problem.namedBy + ")";
    return line;
}
