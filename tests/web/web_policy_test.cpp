// Which requests a page may make: a CD's page finds its files in any case, a remote page
// gets no local file, and everything else goes through untouched.
#include "UrlPolicy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>

TEST(RequestPolicy, LocalFilesAreFoundInAnyCaseAndNeverGivenToRemotePages) {
    QTemporaryDir cd;
    ASSERT_TRUE(cd.isValid());
    ASSERT_TRUE(QDir(cd.path()).mkpath("webs/img"));
    const std::string root = cd.path().toStdString();
    QFile(cd.path() + "/webs/img/rojo.png").open(QIODevice::WriteOnly);
    QFile(cd.path() + "/webs/index.htm").open(QIODevice::WriteOnly);
    auto file = [&](const std::string& p) {
        return QUrl::fromLocalFile(QString::fromStdString(root + p));
    };
    // What the program finds for a URL: only the pictures' folder spelled in capitals.
    std::map<std::string, std::string> found{
        {file("/webs/IMG/Rojo.PNG").toString(QUrl::FullyEncoded).toStdString(),
         root + "/webs/img/rojo.png"}};
    int asked = 0;
    auto localFileOf = [&](const std::string& url) {
        ++asked;
        auto it = found.find(url);
        return it == found.end() ? std::string() : it->second;
    };

    const QUrl page = file("/webs/index.htm"), remote("https://example.org/a.htm");
    const QUrl localOrigin("file:///"), remoteOrigin("https://example.org");
    struct Case {
        const char* what;
        QUrl url, initiator, firstParty;
        RequestDecision::Kind kind;
        QUrl to;
        bool asks;
    };
    const Case cases[] = {
        {"another case, from a local page", file("/webs/IMG/Rojo.PNG"), localOrigin, page,
         RequestDecision::Redirect, file("/webs/img/rojo.png"), true},
        {"another case, asked by the program",
         file("/webs/IMG/Rojo.PNG"),
         {},
         {},
         RequestDecision::Redirect,
         file("/webs/img/rojo.png"),
         true},
        {"the file as it is",
         file("/webs/img/rojo.png"),
         localOrigin,
         page,
         RequestDecision::Allow,
         {},
         false},
        {"a file found nowhere",
         file("/webs/NADA.HTM"),
         localOrigin,
         page,
         RequestDecision::Allow,
         {},
         true},
        {"a local file for a remote page",
         file("/webs/img/rojo.png"),
         remoteOrigin,
         remote,
         RequestDecision::Block,
         {},
         false},
        {"a local file inside a remote page",
         file("/webs/IMG/Rojo.PNG"),
         QUrl("null"),
         remote,
         RequestDecision::Block,
         {},
         false},
        {"a local page's remote picture",
         QUrl("https://example.org/p.png"),
         localOrigin,
         page,
         RequestDecision::Allow,
         {},
         false},
        {"a remote page's own picture",
         QUrl("https://example.org/p.png"),
         remoteOrigin,
         remote,
         RequestDecision::Allow,
         {},
         false},
    };
    for (const Case& c : cases) {
        asked = 0;
        RequestDecision d = DecideRequest(c.url, c.initiator, c.firstParty, localFileOf);
        EXPECT_EQ(d.kind, c.kind) << c.what;
        EXPECT_EQ(d.to, c.to) << c.what;
        EXPECT_EQ(asked > 0, c.asks) << c.what;
    }
}
