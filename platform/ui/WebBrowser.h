#pragma once
// The web browser control: a page, picture or document shown by address, with the engine's
// own history. Its component (IWebBrowserView) comes from the program's browser module;
// tests give a fake of their own.
#include "NativeControl.h"
#include "Types.h"

#include <functional>
#include <string>

// The class id under which the browser component is made.
inline constexpr const char* kWebBrowserClassId = "{EAB22AC3-30C1-11CF-A7EB-0000C05BAE0B}";

// Command numbers of CommandStateChange.
constexpr int CSC_NAVIGATEFORWARD = 1;
constexpr int CSC_NAVIGATEBACK = 2;

class IWebBrowserView : public INativeView {
  public:
    // Starts loading a URL (file:, http: or https:); what cannot be shown is the page's
    // own affair.
    virtual void Navigate(const std::string& url) = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Stop() = 0;
    // Set by the control: the view calls it on the GUI thread, from the program's queue
    // (Application->Post), whenever going back or forward becomes possible or impossible.
    std::function<void(int command, bool enable)> CommandStateChange;
    // Set by the control: maps a file: URL of the engine's to the host file it means, the
    // Windows namespace's way (drive letters, any case), so that links and pictures inside
    // a CD's pages are found; empty when it names nothing there.
    std::function<std::string(const std::string& fileUrl)> ResolveFileUrl;
};

class TWebBrowser1 : public TNativeControl {
  public:
    // Raises EOleError when the browser cannot be made.
    explicit TWebBrowser1(TWinControl* parent);

    // A local Windows path ("D:\WEB\INDEX.HTM"), a file:/// address with a drive letter, or
    // an http(s) address; empty shows a blank page. Raises EOleError for an address of no
    // kind the browser reads, or a path that leads nowhere (an unmapped drive, a missing
    // folder on the way).
    void Navigate(const AnsiString& address);
    void GoBack();
    void GoForward();
    void Stop();

    std::function<void(TObject* Sender, int Command, bool Enable)> OnCommandStateChange;

  private:
    IWebBrowserView& Web();
};

// The URL that the browser is given for an address, as Navigate reads it: Windows paths
// and file:/// addresses become file: URLs of the host file (its real name where one
// matches in any case, else the translated path); http(s) addresses are kept as they are;
// the empty address is the blank page. Empty for an address of no kind the browser reads.
std::string WebAddressToUrl(const AnsiString& address);
// The host file that a file: URL names, found the namespace's way; empty when none does.
std::string HostFileOfUrl(const std::string& fileUrl);
