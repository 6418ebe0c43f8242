#include "UrlPolicy.h"

#include <QFileInfo>

namespace {

// A page from anywhere but the local disk. An empty URL (a navigation the program asked
// for) and an opaque origin ("null") are not; the top-level page decides for those.
bool IsRemote(const QUrl& url) {
    return !url.scheme().isEmpty() && !url.isLocalFile();
}

} // namespace

RequestDecision DecideRequest(const QUrl& url, const QUrl& initiator, const QUrl& firstParty,
                              const std::function<std::string(const std::string&)>& localFileOf) {
    if (!url.isLocalFile()) return {};
    if (IsRemote(initiator) || IsRemote(firstParty)) return {RequestDecision::Block, {}};
    if (QFileInfo::exists(url.toLocalFile()) || !localFileOf) return {};
    const std::string found = localFileOf(url.toString(QUrl::FullyEncoded).toStdString());
    if (found.empty()) return {}; // the page shows it missing, as the engine does
    QUrl to = QUrl::fromLocalFile(QString::fromStdString(found));
    if (to.toLocalFile() == url.toLocalFile()) return {};
    to.setQuery(url.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return {RequestDecision::Redirect, to};
}
