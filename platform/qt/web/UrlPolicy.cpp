/*
 * Sorts URLs by what may be done with them, and names the type of a file's content. DecideRequest
 * settles a single load and DecideNavigation a move to another page; both rest on
 * DriveUrlOfFileUrl, which gives an empty URL for what it cannot turn into a drive URL.
 * ContentTypeOf stands apart and goes by the name first, then by the first bytes.
 */
#include "UrlPolicy.h"

#include "WebModuleInterface.h"

#include <QHash>

namespace {

bool IsDriveScheme(const QUrl& url) {
    return url.scheme() == QLatin1String(kyweb::kDriveScheme);
}

// Schemes whose content is the page's own making, never fetched from anywhere.
bool IsInline(const QUrl& url) {
    const QString s = url.scheme();
    return s == QLatin1String("data") || s == QLatin1String("blob") || s == QLatin1String("about");
}

// ASCII only: QChar's own isLetter would let in letters that name no drive.
bool IsLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

QUrl DriveUrlOfFileUrl(const QUrl& url) {
    if (url.scheme() != QLatin1String("file")) return {};
    if (!url.host().isEmpty() && url.host() != QLatin1String("localhost")) return {};
    // "/D:/WEBS/A.HTM", encoded as the engine wrote it.
    const QString path = url.path(QUrl::FullyEncoded);
    if (path.size() < 3 || path[0] != QLatin1Char('/') || !IsLetter(path[1]) ||
        path[2] != QLatin1Char(':'))
        return {};
    // Turns away "/D:WEBS", which has no slash after the colon; "/D:" alone passes and becomes the
    // root "/".
    if (path.size() > 3 && path[3] != QLatin1Char('/')) return {};
    QUrl to;
    to.setScheme(QLatin1String(kyweb::kDriveScheme));
    to.setHost(path.mid(1, 1).toLower());
    // The path is still percent-encoded, and StrictMode takes it as such: "%20" stays "%20".
    to.setPath(path.size() > 3 ? path.mid(3) : QStringLiteral("/"), QUrl::StrictMode);
    if (url.hasQuery()) to.setQuery(url.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return to.isValid() ? to : QUrl();
}

RequestDecision DecideRequest(const QUrl& url) {
    if (IsDriveScheme(url) || IsInline(url)) return {};
    if (const QUrl drive = DriveUrlOfFileUrl(url); !drive.isEmpty())
        return {RequestDecision::Redirect, drive};
    // Web addresses end here as well: a page cannot load from them, though DecideNavigation sends
    // a link to one outside.
    return {RequestDecision::Block, {}};
}

Navigation DecideNavigation(const QUrl& url, bool mainFrame) {
    if (IsDriveScheme(url) || !DriveUrlOfFileUrl(url).isEmpty()) return Navigation::Follow;
    // Tested apart from the other inline URLs, which the main frame is refused below.
    if (url == QUrl(QStringLiteral("about:blank"))) return Navigation::Follow;
    const QString s = url.scheme();
    if (s == QLatin1String("http") || s == QLatin1String("https") || s == QLatin1String("mailto"))
        return Navigation::Outside;
    // A frame may hold what its page made itself; the view is always one of the CD's pages.
    if (!mainFrame && IsInline(url)) return Navigation::Follow;
    // Reached by a data URL in the main frame, or by a scheme no test knows, such as ftp.
    return Navigation::Refuse;
}

QByteArray ContentTypeOf(const QString& name, const QByteArray& head) {
    static const QHash<QString, QByteArray> byExtension{
        {"htm", "text/html"},       {"html", "text/html"},    {"shtml", "text/html"},
        {"txt", "text/plain"},      {"css", "text/css"},      {"js", "text/javascript"},
        {"xml", "text/xml"},        {"gif", "image/gif"},     {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},     {"jpe", "image/jpeg"},    {"png", "image/png"},
        {"bmp", "image/bmp"},       {"ico", "image/x-icon"},  {"wav", "audio/wav"},
        {"mid", "audio/midi"},      {"midi", "audio/midi"},   {"mp3", "audio/mpeg"},
        {"avi", "video/x-msvideo"}, {"mpg", "video/mpeg"},    {"mpeg", "video/mpeg"},
        {"pdf", "application/pdf"}, {"svg", "image/svg+xml"}, {"webp", "image/webp"},
    };
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder: "A.B/README" has its dot at 1 and its slash
    // at 3, so no extension. A known extension settles the type without a look at the bytes.
    if (dot > slash) {
        auto it = byExtension.find(name.mid(dot + 1).toLower());
        if (it != byExtension.end()) return *it;
    }
    struct Magic {
        const char* bytes;
        int size;
        const char* type;
    };
    static const Magic magics[] = {
        {"GIF8", 4, "image/gif"},
        {"\xFF\xD8\xFF", 3, "image/jpeg"},
        {"\x89PNG\r\n\x1A\n", 8, "image/png"},
        {"BM", 2, "image/bmp"},
        {"%PDF-", 5, "application/pdf"},
    };
    for (const Magic& m : magics)
        if (head.startsWith(QByteArray::fromRawData(m.bytes, m.size))) return m.type;
    // Markup after any blanks: a page, whatever its name says.
    QByteArray start = head.left(512).trimmed().toLower();
    // A byte order mark hides the blanks behind it from the first trim, hence the second.
    if (start.startsWith("\xEF\xBB\xBF")) start = start.mid(3).trimmed();
    // The blank in "<a " keeps out "<abbr", while "<p" also takes "<pre".
    for (const char* tag :
         {"<!doctype html", "<html", "<head", "<body", "<title", "<script", "<!--", "<table",
          "<frameset", "<p", "<h1", "<a ", "<img", "<center", "<font", "<br"})
        if (start.startsWith(tag)) return "text/html";
    // Text, or bytes the engine can only offer to keep.
    for (char c : head)
        if (static_cast<unsigned char>(c) < 0x09 ||
            (static_cast<unsigned char>(c) > 0x0D && static_cast<unsigned char>(c) < 0x20))
            return "application/octet-stream";
    // An empty head ends here too. Bytes from 0x80 up count as text; the cast keeps them from
    // turning negative where char is signed.
    return "text/plain";
}
