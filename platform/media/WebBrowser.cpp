#include "WebBrowser.h"

#include "FileUrl.h"
#include "Shell.h"
#include "SysUtils.h"
#include "WinPath.h"

#include <cctype>

namespace {

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

bool IsWebAddress(const std::string& s) {
    return StartsWithNoCase(s, "http://") || StartsWithNoCase(s, "https://");
}

// The path of a file: URL, decoded, without its query or fragment.
std::string UrlPath(const std::string& url) {
    std::string rest = url.substr(5); // after "file:"
    if (rest.rfind("//", 0) == 0) {
        std::size_t slash = rest.find('/', 2);
        rest = slash == std::string::npos ? "/" : rest.substr(slash);
    }
    std::size_t cut = rest.find_first_of("?#");
    if (cut != std::string::npos) rest.resize(cut);
    return PercentDecoded(rest);
}

// "/D:/WEB/A.HTM" or "D:/WEB/A.HTM": a Windows path written the way URLs write it.
bool IsDrivePath(const std::string& path, std::size_t at) {
    return path.size() >= at + 2 && std::isalpha(static_cast<unsigned char>(path[at])) &&
           path[at + 1] == ':';
}

constexpr char kDriveUrlStart[] = "kyrel://";

} // namespace

std::string WebAddressToUrl(const AnsiString& address) {
    if (address.empty()) return "about:blank";
    if (IsWebAddress(address)) return AnsiToUtf8(address);
    AnsiString winPath = address;
    if (StartsWithNoCase(address, "file:")) {
        std::string path = UrlPath(AnsiToUtf8(address));
        if (IsDrivePath(path, 1) && path[0] == '/') path.erase(0, 1);
        if (!IsDrivePath(path, 0)) return {};
        winPath = Utf8ToAnsi(path);
    }
    if (winPath.empty() || !FindOnDrive(winPath)) return {};
    // The page's own address keeps the path as the CD names it: its links are read against
    // it, and each is found in any case when it is read.
    const AnsiString full = ExpandFileName(winPath);
    std::string path = AnsiToUtf8(full.substr(2));
    for (char& c : path)
        if (c == '\\') c = '/';
    return kDriveUrlStart + std::string(1, static_cast<char>(std::tolower(full[0]))) +
           PercentEncoded(path);
}

AnsiString WinPathOfDriveUrl(const std::string& url) {
    if (!StartsWithNoCase(url, kDriveUrlStart)) return {};
    const std::string rest = url.substr(sizeof kDriveUrlStart - 1);
    if (rest.empty() || !std::isalpha(static_cast<unsigned char>(rest[0])) ||
        (rest.size() > 1 && rest[1] != '/'))
        return {};
    std::string path = rest.size() > 1 ? rest.substr(1) : "/";
    path.resize(path.find_first_of("?#") == std::string::npos ? path.size()
                                                              : path.find_first_of("?#"));
    AnsiString win = AnsiString(1, static_cast<char>(std::toupper(rest[0]))) + ":" +
                     Utf8ToAnsi(PercentDecoded(path));
    for (char& c : win)
        if (c == '/') c = '\\';
    return win;
}

TWebBrowser1::TWebBrowser1(TWinControl* parent) : TNativeControl(parent, kWebBrowserClassId) {
    if (!dynamic_cast<IWebBrowserView*>(&View())) throw EOleError("The class is not a web browser");
    Web().CommandStateChange = [this](int command, bool enable) {
        if (OnCommandStateChange) OnCommandStateChange(this, command, enable);
    };
    Web().OutsideLink = [](const std::string& url) { OpenOutside(url); };
}

IWebBrowserView& TWebBrowser1::Web() {
    return static_cast<IWebBrowserView&>(View());
}

void TWebBrowser1::OpenOutside(const std::string& url) {
    // Only what a page may hand on: the web to the desktop's browser, mail to its mail
    // program, each address as one argument.
    if (!IsWebAddress(url) && !StartsWithNoCase(url, "mailto:")) return;
    ShellExecute(nullptr, nullptr, Utf8ToAnsi(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TWebBrowser1::Navigate(const AnsiString& address) {
    if (IsWebAddress(address)) return OpenOutside(AnsiToUtf8(address));
    const std::string url = WebAddressToUrl(address);
    if (url.empty()) throw EOleError("The address cannot be opened: " + address);
    Web().Navigate(url);
}

void TWebBrowser1::GoBack() {
    Web().GoBack();
}

void TWebBrowser1::GoForward() {
    Web().GoForward();
}

void TWebBrowser1::Stop() {
    Web().Stop();
}
