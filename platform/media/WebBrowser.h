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
    // Starts loading a URL (kyrel: for a file of a drive, or about:blank); what cannot be
    // shown is the page's own affair.
    virtual void Navigate(const std::string& url) = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Stop() = 0;
    // Set by the control: the view calls it on the GUI thread, from the program's queue
    // (Application->Post), whenever going back or forward becomes possible or impossible.
    std::function<void(int command, bool enable)> CommandStateChange;
    // Set by the control: the view calls it on the GUI thread, from the program's queue,
    // when the user clicked a link to a web or mail address, which the view does not follow.
    std::function<void(const std::string& url)> OutsideLink;
};

class TWebBrowser1 : public TNativeControl {
  public:
    // Raises EOleError when the browser cannot be made.
    explicit TWebBrowser1(TWinControl* parent);

    // A local Windows path ("D:\WEB\INDEX.HTM") or a file:/// address with a drive letter;
    // empty shows a blank page. An http(s) address goes to the desktop's browser, as a link
    // to one does: the view shows only the drives. Raises EOleError for an address of no
    // kind the browser reads, or a path that leads nowhere (an unmapped drive, a missing
    // folder on the way).
    void Navigate(const AnsiString& address);
    void GoBack();
    void GoForward();
    void Stop();

    std::function<void(TObject* Sender, int Command, bool Enable)> OnCommandStateChange;

  private:
    IWebBrowserView& Web();
    static void OpenOutside(const std::string& url);
};

// The URL that the browser is given for an address, as Navigate reads it: Windows paths
// and file:/// addresses become kyrel: URLs of the drive's file (kyrel://d/WEBS/INDEX.HTM,
// the path as written, percent-encoded UTF-8); http(s) addresses are kept as they are; the
// empty address is the blank page. Empty for an address of no kind the browser reads, or a
// path that leads nowhere.
std::string WebAddressToUrl(const AnsiString& address);
// The Windows path a kyrel: URL names (query and fragment left out); empty for any other.
AnsiString WinPathOfDriveUrl(const std::string& url);
