#include "Shell.h"

#include "DriveFile.h"
#include "Environment.h"
#include "FileUrl.h"

#include "SysUtils.h"
#include "System.h"
#include "WinPath.h"

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDrivePath(const AnsiString& s) {
    return s.size() >= 3 && IsLetter(s[0]) && s[1] == ':' && (s[2] == '\\' || s[2] == '/');
}

bool IsExecutableFile(const std::string& hostPath) {
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(hostPath.c_str(), X_OK) == 0;
}

// The URL scheme of S in lower case, or empty. One letter before ":" is a drive.
std::string Scheme(const AnsiString& s) {
    auto colon = s.find(':');
    if (colon == AnsiString::npos || colon < 2 || !IsLetter(s[0])) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        char c = s[i];
        bool ok = IsLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!ok) return {};
        scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    return scheme;
}

// A program or document named by a Windows path: the host file, or the shell's error code.
struct Target {
    int error = 0;
    std::string host;
};

// The host file a desktop program is given for a Windows path: on a folder drive the path
// itself, whether the file is there or not; on an image a copy of the file (DriveFile.h).
std::optional<std::string> HostFileOf(const AnsiString& winPath) {
    if (auto host = HostPath(winPath)) return host;
    return HostFileFor(winPath);
}

Target FindTarget(const AnsiString& winPath) {
    const auto place = FindOnDrive(winPath);
    if (!place) return {SE_ERR_PNF, {}};
    if (place->drive.IsImage()) {
        if (auto copy = HostFileFor(winPath)) return {0, *copy};
        return {SE_ERR_FNF, {}};
    }
    const std::optional<std::string> host = place->path;
    struct stat st {};
    if (::stat(host->c_str(), &st) == 0) return {0, *host};
    if (UpperCase(ExtractFileExt(winPath)) == ".EXE") {
        auto bare = HostPath(ChangeFileExt(winPath, ""));
        if (bare && IsExecutableFile(*bare)) return {0, *bare};
    }
    return {SE_ERR_FNF, {}};
}

std::optional<std::string> HostFolder(const AnsiString& winPath) {
    auto host = HostPath(winPath);
    struct stat st {};
    if (!host || ::stat(host->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return host;
}

// The host folder a program started there works in: a folder drive's own; for a folder of
// an image, which has none on the host, the private temporary folder.
std::optional<std::string> WorkingFolder(const AnsiString& winPath) {
    if (auto host = HostFolder(winPath)) return host;
    if (FileStatus(winPath).kind == TFileStatus::Folder) return HostPath(GetTempPath());
    return std::nullopt;
}

// A parameter text that names one document: without the blanks around it and without the
// quotes a caller may have put around the whole.
AnsiString OneDocument(const AnsiString& text) {
    auto first = text.find_first_not_of(" \t");
    if (first == AnsiString::npos) return "";
    auto last = text.find_last_not_of(" \t");
    AnsiString d = text.substr(first, last - first + 1);
    if (d.size() >= 2 && d.front() == '"' && d.back() == '"') d = d.substr(1, d.size() - 2);
    return d;
}

std::vector<std::string> HostArguments(const AnsiString& commandLine) {
    std::vector<std::string> out;
    for (const auto& a : SplitCommandLine(commandLine)) out.push_back(HostArgument(a));
    return out;
}

} // namespace

// ---- Free functions ----------------------------------------------------------------------

std::vector<AnsiString> SplitCommandLine(const AnsiString& s) {
    std::vector<AnsiString> out;
    std::size_t i = 0;
    const std::size_t n = s.size();
    for (;;) {
        while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= n) break;
        AnsiString arg;
        bool quoted = false;
        while (i < n) {
            char c = s[i];
            if ((c == ' ' || c == '\t') && !quoted) break;
            if (c == '\\') {
                std::size_t k = i;
                while (k < n && s[k] == '\\') ++k;
                std::size_t count = k - i;
                if (k < n && s[k] == '"') {
                    arg.append(count / 2, '\\');
                    if (count % 2) {
                        arg += '"';
                        i = k + 1;
                    } else {
                        i = k; // the quote opens or closes
                    }
                } else {
                    arg.append(count, '\\');
                    i = k;
                }
            } else if (c == '"') {
                if (quoted && i + 1 < n && s[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += c;
                ++i;
            }
        }
        out.push_back(std::move(arg));
    }
    return out;
}

std::string HostArgument(const AnsiString& argument) {
    if (IsDrivePath(argument) && DriveMap().Drive(argument[0])) {
        if (auto host = HostFileOf(argument)) return *host;
    }
    if (argument.size() > 5 && UpperCase(argument.substr(0, 5)) == "FILE:") {
        std::size_t i = 5;
        while (i < argument.size() && argument[i] == '/') ++i;
        AnsiString path = PercentDecoded(argument.substr(i));
        if (IsDrivePath(path) && DriveMap().Drive(path[0])) {
            if (auto host = HostFileOf(path)) return FileUrl(*host);
        }
    }
    return AnsiToUtf8(argument);
}

std::optional<std::string> FindHostProgram(const std::string& name) {
    const char* env = std::getenv("PATH");
    std::string path = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string folder = path.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/') {
            std::string candidate = folder + "/" + name;
            if (IsExecutableFile(candidate)) return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

int ShellExecute(const void* owner, const char* verb, const char* file, const char* parameters,
                 const char* directory, int showCmd) {
    return ShellService().ShellExecute(owner, verb, file, parameters, directory, showCmd);
}

unsigned WinExec(const char* commandLine, int showCmd) {
    return ShellService().WinExec(commandLine, showCmd);
}

IShell& ShellService() {
    return System().Shell();
}

// ---- The host's shell --------------------------------------------------------------------

struct HostShell::Children {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
};

HostShell::HostShell() : HostShell(FindHostProgram("xdg-open")) {}

HostShell::HostShell(std::optional<std::string> openerHostPath)
    : opener_(std::move(openerHostPath)), children_(std::make_shared<Children>()) {}

HostShell::~HostShell() = default;

int HostShell::ShellExecute(const void* /*owner*/, const char* verb, const char* file,
                            const char* parameters, const char* directory, int /*showCmd*/) {
    AnsiString v = verb ? UpperCase(verb) : AnsiString();
    if (!v.empty() && v != "OPEN" && v != "EXPLORE") return SE_ERR_NOASSOC;
    if (!file || !*file) return SE_ERR_FNF;
    AnsiString target = file;
    AnsiString folder = directory ? directory : "";

    std::optional<std::string> workingFolder;
    if (!folder.empty()) {
        workingFolder = WorkingFolder(folder);
        if (!workingFolder) return SE_ERR_PNF;
    } else {
        workingFolder = WorkingFolder(GetCurrentDir());
    }

    std::string scheme = Scheme(target);
    if (!scheme.empty()) {
        bool known = scheme == "http" || scheme == "https" || scheme == "ftp" ||
                     scheme == "mailto" || scheme == "file";
        if (!known || !opener_) return SE_ERR_NOASSOC;
        return Spawn(*opener_, {HostArgument(target)}, workingFolder);
    }

    bool relative =
        !(target.size() >= 2 && target[1] == ':') && target[0] != '\\' && target[0] != '/';
    if (relative && !folder.empty()) target = IncludeTrailingBackslash(folder) + target;
    Target t =
        AnsiSameText(target, kOpenerProgram) && opener_ ? Target{0, *opener_} : FindTarget(target);
    if (t.error) return t.error;
    if (IsExecutableFile(t.host)) {
        // The opener takes exactly one document or address. Its parameter text is that one,
        // whatever blanks a path holds: split, it would reach the opener as two arguments
        // and fail after the start had been reported.
        if (IsOpener(t.host)) {
            AnsiString document = OneDocument(parameters ? parameters : "");
            if (document.empty()) return Spawn(t.host, {}, workingFolder);
            return Spawn(t.host, {HostArgument(document)}, workingFolder);
        }
        return Spawn(t.host, HostArguments(parameters ? parameters : ""), workingFolder);
    }
    if (!opener_) return SE_ERR_NOASSOC;
    return Spawn(*opener_, {t.host}, workingFolder);
}

unsigned HostShell::WinExec(const char* commandLine, int /*showCmd*/) {
    AnsiString line = commandLine ? commandLine : "";
    if (line.empty()) return SE_ERR_FNF;

    // The program is the quoted first text, or else the shortest run of words up to a blank
    // that names an existing file, as the system reads an unquoted path with spaces.
    Target program;
    AnsiString rest;
    if (line[0] == '"') {
        auto close = line.find('"', 1);
        program =
            FindTarget(line.substr(1, close == AnsiString::npos ? AnsiString::npos : close - 1));
        rest = close == AnsiString::npos ? AnsiString() : line.substr(close + 1);
    } else {
        std::optional<Target> first;
        for (std::size_t end = 0; end <= line.size(); ++end) {
            if (end < line.size() && line[end] != ' ' && line[end] != '\t') continue;
            if (end == 0) continue;
            Target t = FindTarget(line.substr(0, end));
            if (!first) first = t;
            if (!t.error) {
                program = t;
                rest = line.substr(end);
                break;
            }
            if (end == line.size()) program = *first;
        }
    }
    if (program.error) return static_cast<unsigned>(program.error);
    if (!IsExecutableFile(program.host)) return ERROR_BAD_FORMAT;
    int r = Spawn(program.host, HostArguments(rest), WorkingFolder(GetCurrentDir()));
    return r > 32 ? kWinExecStarted : static_cast<unsigned>(r);
}

bool HostShell::IsOpener(const std::string& hostPath) const {
    std::error_code ec;
    return opener_ && std::filesystem::equivalent(hostPath, *opener_, ec);
}

int HostShell::Spawn(const std::string& program, const std::vector<std::string>& arguments,
                     const std::optional<std::string>& workingFolder) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (workingFolder) posix_spawn_file_actions_addchdir_np(&actions, workingFolder->c_str());

    // Its own session, so that the terminal's signals meant for us do not reach it, and the
    // signals we ignore back at their defaults.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The user's environment, not the one the program set for its own libraries.
    std::vector<std::string> environment = StartedProgramsEnvironment();
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    switch (error) {
    case 0:
        break;
    case ENOENT:
    case ENOTDIR:
        return SE_ERR_FNF;
    case EACCES:
    case EPERM:
        return SE_ERR_ACCESSDENIED;
    case ENOEXEC:
        return ERROR_BAD_FORMAT;
    default:
        return SE_ERR_OOM;
    }

    // A waiting thread per child reaps it, so no zombie is left and nothing global (such as
    // the SIGCHLD disposition) is touched.
    {
        std::lock_guard lock(children_->mutex);
        ++children_->running;
    }
    auto reap = [children = children_, pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        std::lock_guard lock(children->mutex);
        --children->running;
        children->ended.notify_all();
    };
    try {
        std::thread(reap).detach();
    } catch (const std::system_error&) {
        reap(); // no thread to be had: wait here rather than leave a zombie
    }
    return kShellExecuteStarted;
}

void HostShell::WaitForChildren() {
    std::unique_lock lock(children_->mutex);
    children_->ended.wait(lock, [&] { return children_->running == 0; });
}
