// Photographs both deliverables' windows for the documentation: the board at start, the
// board in play, and the About window. Usage: puzzle-shots OUTPUT-FOLDER
#include "FrmAbout.h"
#include "PictureForm.h"
#include "PuzzleData.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <cstdint>
#include <cstdio>

namespace {

// The same shuffle on every run, so the pictures in the docs only change when the program does.
class FixedRandom final : public puzzle::PuzzleRandom {
  public:
    void Randomize() override { state_ = 20240601u; }
    double Rnd() override {
        state_ = state_ * 1664525u + 1013904223u;
        return double(state_ >> 8) / double(1u << 24);
    }

  private:
    std::uint32_t state_ = 0;
};

bool Save(QWidget& window, const QDir& out, const QString& name) {
    const QString path = out.filePath(name + ".png");
    if (window.grab().save(path)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(".");
    bool ok = true;
    for (const puzzle::PuzzleData* data : {&puzzle::QuomelData(), &puzzle::BrevilaData()}) {
        puzzle::PictureForm form(*data, std::make_unique<FixedRandom>());
        form.show();
        ok = Save(form, out, data->fileName) && ok;

        // Scrambled, then a few tiles slid along the bottom row and up the last column.
        form.findChild<QPushButton*>("Scramble")->click();
        for (int k : {22, 7}) form.PicQuad(k).OnClick();
        ok = Save(form, out, data->fileName + "-play") && ok;

        puzzle::FrmAbout about(*data, &form);
        about.show();
        ok = Save(about, out, data->fileName + "-about") && ok;
    }
    return ok ? 0 : 1;
}
