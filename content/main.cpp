// kyrel-mkcd: writes the demo CD.
//   kyrel-mkcd --maps DIR OUTDIR          the CD, from the screens' image maps in DIR
//   kyrel-mkcd --maps DIR --docs DOCS CD  PNGs of the screens as shown, from a written CD
//   kyrel-mkcd --icons DIR                the desktop launcher's icon in its usual sizes
#include "draw.h"
#include "generate.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>

namespace {

const char* kUsage = "usage: kyrel-mkcd --maps DIR [--docs DOCSDIR] OUTDIR\n"
                     "       kyrel-mkcd --icons DIR\n";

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
    std::filesystem::path maps, docs, icons, out;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--icons") && i + 1 < argc)
            icons = argv[++i];
        else if (!std::strcmp(argv[i], "--maps") && i + 1 < argc)
            maps = argv[++i];
        else if (!std::strcmp(argv[i], "--docs") && i + 1 < argc)
            docs = argv[++i];
        else if (argv[i][0] != '-' && out.empty())
            out = argv[i];
        else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (icons.empty() && (maps.empty() || out.empty())) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        mkcd::draw::loadFonts();
        if (!icons.empty())
            mkcd::writeIcons(icons, {16, 24, 32, 48, 64, 128, 256});
        else if (docs.empty())
            mkcd::generateCd(out, mkcd::Maps::load(maps));
        else
            mkcd::renderDocs(out, docs, mkcd::Maps::load(maps));
    } catch (const std::exception& e) {
        std::cerr << "kyrel-mkcd: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
