/*
 * Translates between the addresses a program gives and the URLs the browser view loads. Navigate
 * turns an address into a URL through WebAddressToUrl, and HostFileOfUrl maps the view's own file:
 * URLs back to host files. Both decode with UrlPath and go through HostPath for drive letters. The
 * constructor wires the view's two callbacks, and the history calls pass straight on to the view.
 */
#include "WebBrowser.h"

#include "FileUrl.h"
#include "SysUtils.h"
#include "WinPath.h"

#include <cctype>
#include <filesystem>

namespace {

// The prefix must be given in lower case, since the folding is done on s alone.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

// The path of a file: URL, decoded, without its query or fragment.
std::string UrlPath(const std::string& url) {
    std::string rest = url.substr(5); // after "file:"
    if (rest.rfind("//", 0) == 0) {
        std::size_t slash = rest.find('/', 2);
        rest = slash == std::string::npos ? "/" : rest.substr(slash);
    }
    // Cut before decoding, so that a "%23" or "%3F" in a file name is not taken for the start of a
    // fragment or query.
    std::size_t cut = rest.find_first_of("?#");
    if (cut != std::string::npos) rest.resize(cut);
    return PercentDecoded(rest);
}

// "/D:/WEB/A.HTM" or "D:/WEB/A.HTM": a Windows path written the way URLs write it.
bool IsDrivePath(const std::string& path, std::size_t at) {
    return path.size() >= at + 2 && std::isalpha(static_cast<unsigned char>(path[at])) &&
           path[at + 1] == ':';
}

} // namespace

std::string HostFileOfUrl(const std::string& fileUrl) {
    if (!StartsWithNoCase(fileUrl, "file:")) return {};
    const std::string path = UrlPath(fileUrl);
    std::optional<std::string> host;
    // IsDrivePath has by then required three characters, so path[0] exists.
    if (IsDrivePath(path, 1) && path[0] == '/') {
        host = HostPath(Utf8ToAnsi(path.substr(1)));
    } else if (IsDrivePath(path, 0)) {
        host = HostPath(Utf8ToAnsi(path));
    } else {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) return path;
        // A host path spelled in another case than the CD's: found again through the drive
        // that holds it.
        AnsiString win = WinPathFromHost(path);
        if (!win.empty()) host = HostPath(win);
    }
    std::error_code ec;
    // HostPath can give a path where no file stands, hence the second look at the disk. With an
    // error_code a failed check counts as not found and does not throw.
    if (!host || !std::filesystem::exists(*host, ec)) return {};
    return *host;
}

std::string WebAddressToUrl(const AnsiString& address) {
    if (address.empty()) return "about:blank";
    if (StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://"))
        return AnsiToUtf8(address);
    AnsiString winPath = address;
    if (StartsWithNoCase(address, "file:")) {
        std::string path = UrlPath(AnsiToUtf8(address));
        if (IsDrivePath(path, 1) && path[0] == '/') path.erase(0, 1);
        if (!IsDrivePath(path, 0)) return {};
        winPath = Utf8ToAnsi(path);
    }
    if (winPath.empty()) return {};
    std::optional<std::string> host = HostPath(winPath);
    if (!host) return {};
    return FileUrl(*host);
}

TWebBrowser1::TWebBrowser1(TWinControl* parent) : TNativeControl(parent, kWebBrowserClassId) {
    // This check is what lets Web() use a static_cast.
    if (!dynamic_cast<IWebBrowserView*>(&View())) throw EOleError("The class is not a web browser");
    // The handler is read when the event comes, so it may be set or replaced after construction.
    Web().CommandStateChange = [this](int command, bool enable) {
        if (OnCommandStateChange) OnCommandStateChange(this, command, enable);
    };
    Web().ResolveFileUrl = HostFileOfUrl;
}

IWebBrowserView& TWebBrowser1::Web() {
    return static_cast<IWebBrowserView&>(View());
}

void TWebBrowser1::Navigate(const AnsiString& address) {
    const std::string url = WebAddressToUrl(address);
    // An empty URL means failure here, as the empty address has already become about:blank.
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
