// kyrel-mkcd: writes the demo CD.
//   kyrel-mkcd --maps DIR OUTDIR          the CD, from the screens' image maps in DIR
//   kyrel-mkcd --maps DIR --docs DOCS CD  PNGs of the screens as shown, from a written CD
#include "draw.h"
#include "generate.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>

namespace {

// The generator runs headless inside the build, where no per-user runtime folder exists; Qt's
// notice about it says nothing about the CD, so it is left out of the build's output.
void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (message.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
    std::cerr << message.toStdString() << '\n';
    if (type == QtFatalMsg) std::abort();
}

} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(quietHandler);
    QGuiApplication app(argc, argv);
    std::filesystem::path maps, docs, out;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--maps") && i + 1 < argc)
            maps = argv[++i];
        else if (!std::strcmp(argv[i], "--docs") && i + 1 < argc)
            docs = argv[++i];
        else if (argv[i][0] != '-' && out.empty())
            out = argv[i];
        else {
            std::cerr << "usage: kyrel-mkcd --maps DIR [--docs DOCSDIR] OUTDIR\n";
            return 2;
        }
    }
    if (maps.empty() || out.empty()) {
        std::cerr << "usage: kyrel-mkcd --maps DIR [--docs DOCSDIR] OUTDIR\n";
        return 2;
    }
    try {
        mkcd::draw::loadFonts();
        const auto imageMaps = mkcd::Maps::load(maps);
        if (docs.empty())
            mkcd::generateCd(out, imageMaps);
        else
            mkcd::renderDocs(out, docs, imageMaps);
    } catch (const std::exception& e) {
        std::cerr << "kyrel-mkcd: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
