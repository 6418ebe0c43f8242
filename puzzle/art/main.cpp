// Draws the puzzle's pictures and icons into the folder given on the command line:
// quomel.png and brevila.png (300 x 300, 256 colours) and icon-N.png for each icon size.
#include "Pictures.h"
#include "Quantize.h"

#include <QDir>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(".")) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    auto save = [&](const QImage& image, const QString& name) {
        if (!image.save(out.filePath(name), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(name)));
            return false;
        }
        return true;
    };
    bool ok = save(art::ToIndexed256(art::DrawQuomel()), "quomel.png") &&
              save(art::ToIndexed256(art::DrawBrevila()), "brevila.png");
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        ok = ok && save(art::DrawIcon(size), QString("icon-%1.png").arg(size));
    return ok ? 0 : 1;
}
