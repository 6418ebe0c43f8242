/*
 * Supplies the screens with content paths, a wait that keeps messages flowing, sounds, and
 * launches through the shell. InitContentDirs has to run first, because ScreenFilePath and
 * PlaySoundFile build on the directory strings it fills. OpenInBrowser gets the registered command
 * from FindBrowserCommand, while SendMail goes through ShellRun, which cuts its texts to kMaxText.
 * Both launches judge success by a shell result above 32.
 */
#include "kylib.h"

#include "Clock.h"
#include "Registry.h"
#include "Shell.h"
#include "Sound.h"
#include "SysUtils.h"
#include "WinPath.h"

TBackForm* BackForm = nullptr;
AnsiString RootDir, BmpDir, SndDir, EmangaDir, WebsDir, ArtDir, SamDir, JaponesDir;

namespace {
// The system's calls take texts of at most this many characters; longer ones are cut.
constexpr std::size_t kMaxText = 255;

AnsiString Cut(const AnsiString& s) {
    return s.size() > kMaxText ? s.substr(0, kMaxText) : s;
}
} // namespace

void InitContentDirs() {
    AnsiString a = ParamStr(1);
    if (!a.empty())
        RootDir = AnsiString(1, a[0]) + ":\\";
    else
        RootDir = ExtractFilePath(ParamStr(0));
    BmpDir = RootDir + "BMP\\";
    SndDir = RootDir + "SND\\";
    EmangaDir = RootDir + "EMANGA\\";
    WebsDir = RootDir + "WEBS\\";
    ArtDir = RootDir + "ART\\";
    SamDir = RootDir + "SAM\\";
    JaponesDir = RootDir + "JAPONES\\";
}

AnsiString ScreenFilePath(const kyfiles::TScreenFile& file) {
    switch (file.where) {
    case kyfiles::TWhere::Stored:
    case kyfiles::TWhere::Program:
        // Only the file name of a stored path is kept, in capitals: c:\kyrel\bmp\cabinal.bmp is
        // read as BMP\CABINAL.BMP under the program's folder.
        return ExtractFilePath(ParamStr(0)) + "BMP\\" + UpperCase(ExtractFileName(file.name));
    case kyfiles::TWhere::Bmp:
        return BmpDir + file.name;
    case kyfiles::TWhere::Snd:
        return SndDir + file.name;
    }
    return "";
}

void DelayWithMessages(int Ms) {
    const std::uint32_t start = GetTickCount();
    Application->ProcessMessages();
    while (!Application->Terminated()) {
        // One reading a round, and a signed remainder: time that passed since the last look
        // ends the wait rather than wrapping it into one of 49 days. The 32-bit difference
        // survives the tick count's own wrap.
        const std::uint64_t now = Clock().NowMs();
        // With start at 1000, Ms at 50 and now at 1020, 20 ms have passed and 30 remain, so the
        // wait is set to end at 1050.
        const std::int64_t remaining =
            std::int64_t{Ms} - std::int64_t{static_cast<std::uint32_t>(now) - start};
        if (remaining <= 0) break;
        Application->WaitForWork(now + static_cast<std::uint64_t>(remaining));
        Application->ProcessMessages();
    }
}

void StopSound() {
    sndPlaySound(nullptr, SND_NODEFAULT);
}

void PlaySoundFile(const AnsiString& Name, bool Wait) {
    if (Name.empty()) {
        StopSound();
        return;
    }
    AnsiString path = Cut(SndDir + Name);
    // Without SND_ASYNC the call returns only when the sound has ended; SND_NODEFAULT keeps a
    // missing file silent.
    sndPlaySound(path.c_str(), Wait ? SND_NODEFAULT : (SND_ASYNC | SND_NODEFAULT));
}

AnsiString StripQuotes(const AnsiString& S) {
    std::size_t f = 0;
    while (f < S.size() && S[f] == '"') ++f;
    if (f >= S.size()) return "";
    std::size_t t = S.size();
    while (t > f && S[t - 1] == '"') --t;
    return S.substr(f, t - f);
}

void FindBrowserCommand(AnsiString& Program, AnsiString& Arguments) {
    Arguments.clear();
    AnsiString v;
    TRegistry reg;
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    if (reg.OpenKeyReadOnly(".htm")) {
        v = reg.ReadString("");
        reg.CloseKey();
    }
    if (!v.empty() && reg.OpenKeyReadOnly(v + "\\shell\\open\\command")) {
        v = reg.ReadString("");
        reg.CloseKey();
    }
    // Positions below are 1-based, as the command's own description counts them.
    std::size_t p = UpperCase(v).find(".EXE");
    // Without .EXE the whole text is taken as the program and Arguments stays empty.
    if (p == AnsiString::npos) {
        Program = v;
        return;
    }
    std::size_t len = v.size();
    // e is the position just after .EXE, moved on to the next space so that a closing quote stays
    // with the program. For "C:\a.exe" -x it goes from 10, the quote, to 11, the space.
    std::size_t e = p + 1 + 4;
    while (e <= len && v[e - 1] != ' ' && e < len) ++e;
    Program = StripQuotes(Trim(v.substr(0, std::min(e, len))));
    if (e >= len) return;
    Arguments = StripQuotes(Trim(v.substr(e - 1)));
    // %1 stands for the file to open. OpenInBrowser appends the file itself, so arguments holding
    // the placeholder are dropped whole.
    if (Arguments.find("%1") != AnsiString::npos) Arguments.clear();
}

bool OpenInBrowser(const AnsiString& Path) {
    AnsiString program, arguments;
    FindBrowserCommand(program, arguments);
    if (program.empty()) return false;
    AnsiString parameters = arguments + " file://" + Path;
    return ShellExecute(Application, nullptr, program.c_str(), parameters.c_str(), nullptr,
                        SW_SHOWNOACTIVATE) > 32;
}

bool SendMail(const AnsiString& Address) {
    AnsiString t = "mailto:" + Address + "?subject=" + "CD KYREL";
    return ShellRun(t, "", "", SW_SHOWNOACTIVATE) > 32;
}

int ShellRun(const AnsiString& FileName, const AnsiString& Parameters, const AnsiString& Directory,
             int ShowCmd) {
    AnsiString file = Cut(FileName), parameters = Cut(Parameters), directory = Cut(Directory);
    return ShellExecute(Application, nullptr, file.c_str(), parameters.c_str(), directory.c_str(),
                        ShowCmd);
}

AnsiString AddPathDelimiter(const AnsiString& S) {
    if (S.empty()) return "";
    char last = S.back();
    if (last == ':' || last == '\\') return S;
    if (S.size() == 1 && std::toupper(static_cast<unsigned char>(S[0])) >= 'A' &&
        std::toupper(static_cast<unsigned char>(S[0])) <= 'Z')
        return S + ":\\";
    return S + "\\";
}
