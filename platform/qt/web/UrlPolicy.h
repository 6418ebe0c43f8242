#pragma once
// What a page may reach. A CD's pages read the program's drives through the drive scheme
// and nothing else: no other file of the host, nothing of the network. A file: address that
// names a drive (file:///D:/ART/FOTO.JPG, as the CD's pages and the picture page write
// them) is read through the drive scheme; every other request is refused. A link to the web
// or to a mail address is the desktop's affair, and only when the user clicked it.
#include <QByteArray>
#include <QString>
#include <QUrl>

struct RequestDecision {
    enum Kind { Allow, Block, Redirect };
    Kind kind = Allow;
    QUrl to; // for Redirect
};

// A request the engine is about to make, for a page or for anything a page loads.
RequestDecision DecideRequest(const QUrl& url);

// The drive scheme's URL of a file: URL that names a drive path, or an empty URL.
QUrl DriveUrlOfFileUrl(const QUrl& url);

enum class Navigation {
    Follow,  // the view goes there
    Outside, // the desktop's browser or mail program, when the user clicked it
    Refuse,
};
// A page about to be replaced, in the view's main frame or in one of its frames.
Navigation DecideNavigation(const QUrl& url, bool mainFrame);

// The content type of a file of a drive: by its extension, or, where that says nothing
// (none, or one not known here), by its first bytes, as the browsers of the CD's time did.
QByteArray ContentTypeOf(const QString& name, const QByteArray& head);
