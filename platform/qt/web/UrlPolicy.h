#pragma once
// Which local files a page may have, and where they are. A CD's pages name their pictures
// and links in whatever case their author typed, while the files on the host keep the case
// they were written with: a file: request for a name that does not exist is sent on to the
// file the program finds for it. Remote pages never get a local file.
#include <QUrl>

#include <functional>
#include <string>

struct RequestDecision {
    enum Kind { Allow, Block, Redirect };
    Kind kind = Allow;
    QUrl to; // for Redirect
};

// The request for `url`, made by a page of origin `initiator` (empty when the program itself
// navigates) within the top-level page `firstParty`. `localFileOf` maps a file: URL to the
// host file it means, or "".
RequestDecision DecideRequest(const QUrl& url, const QUrl& initiator, const QUrl& firstParty,
                              const std::function<std::string(const std::string&)>& localFileOf);
