// What a page may reach: the drives through their own scheme, file: addresses of a drive
// turned into it, nothing else of the host and nothing of the network; links to the web and
// to mail for the desktop; and the type of a drive's file, by its name or by its content.
#include "UrlPolicy.h"

#include <gtest/gtest.h>

TEST(RequestPolicy, OnlyTheDrivesAndWhatAPageMakesItself) {
    struct Case {
        const char* url;
        RequestDecision::Kind kind;
        const char* to;
    } cases[] = {
        {"kyrel://d/WEBS/IMG/Rojo.PNG", RequestDecision::Allow, ""},
        {"data:image/png;base64,AAAA", RequestDecision::Allow, ""},
        {"about:blank", RequestDecision::Allow, ""},
        {"blob:kyrel://d/0f1e", RequestDecision::Allow, ""},
        // The CD's own way of naming its files, and the picture page's.
        {"file:///D:/ART/FOTO.JPG", RequestDecision::Redirect, "kyrel://d/ART/FOTO.JPG"},
        {"file:///d:/art/a%20b%23c.jpg?x=1", RequestDecision::Redirect,
         "kyrel://d/art/a%20b%23c.jpg?x=1"},
        {"file://localhost/E:/X.HTM", RequestDecision::Redirect, "kyrel://e/X.HTM"},
        {"file:///D:", RequestDecision::Redirect, "kyrel://d/"},
        // Anything else of the host.
        {"file:///etc/passwd", RequestDecision::Block, ""},
        {"file:///home/u/D:/X", RequestDecision::Block, ""},
        {"file:///D:x/Y", RequestDecision::Block, ""},
        {"file://server/D:/X.HTM", RequestDecision::Block, ""},
        // The network, every way.
        {"http://127.0.0.1:8080/p.png", RequestDecision::Block, ""},
        {"https://example.org/", RequestDecision::Block, ""},
        {"ws://127.0.0.1:8080/", RequestDecision::Block, ""},
        {"ftp://example.org/x", RequestDecision::Block, ""},
        {"qrc:/x.png", RequestDecision::Block, ""},
    };
    for (const Case& c : cases) {
        const RequestDecision d = DecideRequest(QUrl(c.url));
        EXPECT_EQ(d.kind, c.kind) << c.url;
        EXPECT_EQ(d.to, QUrl(c.to)) << c.url;
    }
}

TEST(RequestPolicy, PagesGoOnlyToTheDrivesAndLinksOutGoToTheDesktop) {
    struct Case {
        const char* url;
        bool mainFrame;
        Navigation decision;
    } cases[] = {
        {"kyrel://d/WEBS/SEGUNDA.HTM", true, Navigation::Follow},
        {"file:///D:/WEBS/SEGUNDA.HTM", true, Navigation::Follow},
        {"about:blank", true, Navigation::Follow},
        {"http://example.org/", true, Navigation::Outside},
        {"HTTPS://example.org/", false, Navigation::Outside},
        {"mailto:a@example.org", true, Navigation::Outside},
        {"file:///etc/passwd", true, Navigation::Refuse},
        {"data:text/html,hola", true, Navigation::Refuse},
        {"data:text/html,hola", false, Navigation::Follow},
        {"ftp://example.org/", true, Navigation::Refuse},
        {"javascript:alert(1)", true, Navigation::Refuse},
        {"chrome://settings", true, Navigation::Refuse},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideNavigation(QUrl(c.url), c.mainFrame), c.decision)
            << c.url << (c.mainFrame ? "" : " in a frame");
}

TEST(ContentType, ByTheExtensionElseByTheContent) {
    struct Case {
        const char* name;
        QByteArray head;
        const char* type;
    } cases[] = {
        {"/WEBS/INDEX.HTM", "anything", "text/html"},
        {"/webs/index.Html", "", "text/html"},
        {"/ART/FOTO.JPG", "GIF89a", "image/jpeg"}, // the name decides where it can
        {"/A.CSS", "", "text/css"},
        {"/A.GIF", "", "image/gif"},
        // No extension, or one the program does not know: the content.
        {"/WEBS/LEEME", "  \r\n<HTML><BODY>", "text/html"},
        {"/WEBS/PAGINA.001", "<!DOCTYPE html>", "text/html"},
        {"/WEBS/NOTA.TXX", "\xEF\xBB\xBF<html>", "text/html"},
        {"/ART/FOTO", "\xFF\xD8\xFF\xE0", "image/jpeg"},
        {"/ART/DIBUJO.X", "GIF87a", "image/gif"},
        {"/ART/P", "\x89PNG\r\n\x1A\n", "image/png"},
        {"/LEEME", "Hola, mundo.\r\n", "text/plain"},
        {"/DATOS.BIN", QByteArray("\x00\x01\x02", 3), "application/octet-stream"},
        {"/VACIO", "", "text/plain"},
        {"/DIR.HTM/X", "<html>", "text/html"},
    };
    for (const Case& c : cases) EXPECT_EQ(ContentTypeOf(c.name, c.head), c.type) << c.name;
}
