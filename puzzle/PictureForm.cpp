/*
 * Joins the board's rules to the widgets of the main window. The constructor cuts the picture into
 * cells and makes the boxes and buttons; a click then changes board_, and ShowBoard copies the
 * board's state to the boxes. The boxes hold no game state of their own, so each change to board_
 * must be followed by ShowBoard.
 */
#include "PictureForm.h"

#include "Forms.h"
#include "FrmAbout.h"

#include <QImage>
#include <QPushButton>

namespace puzzle {

namespace {
constexpr int kCell = 60;
} // namespace

std::array<QPixmap, PuzzleBoard::kBoxes> CutPicture(const QImage& picture) {
    std::array<QPixmap, PuzzleBoard::kBoxes> cells;
    for (int k = 0; k < PuzzleBoard::kBoxes; ++k) {
        // Cell 7 is in column 2 of row 1, so it is cut at x 120, y 60.
        const QImage cell = picture.copy((k % PuzzleBoard::kSide) * kCell,
                                         (k / PuzzleBoard::kSide) * kCell, kCell, kCell);
        cells[static_cast<std::size_t>(k)] = QPixmap::fromImage(cell);
    }
    return cells;
}

// The form keeps a reference to data, which must outlive it, and takes ownership of random.
PictureForm::PictureForm(const PuzzleData& data, std::unique_ptr<PuzzleRandom> random,
                         QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      data_(data), random_(std::move(random)), cells_(CutPicture(QImage(data.picture))) {
    setObjectName("PictureForm");
    setWindowTitle(data.formCaption);
    setWindowIcon(PuzzleIcon());
    setFont(FormFont());
    const Twips twips = DisplayTwips(*this);

    for (int k = 0; k < PuzzleBoard::kBoxes; ++k) {
        auto* box = new PictureBox(this);
        box->setObjectName(QString("PicQuad(%1)").arg(k));
        // At 96 dots per inch 930 twips are 62 pixels, the 60 of a cell and a one-pixel frame on
        // both sides; the step of 960 is 64 pixels, which leaves a gap of 2.
        box->setGeometry(twips.Rect(120 + 960 * (k % 5), 120 + 960 * (k / 5), 930, 930));
        box->OnClick = [this, k] { PicQuad_Click(k); };
        PicQuad_[static_cast<std::size_t>(k)] = box;
    }

    auto button = [&](const char* name, const char* text, QRect bounds,
                      void (PictureForm::*click)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(bounds);
        connect(b, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
        return b;
    };
    Scramble_ = button("Scramble", "Scramble!", twips.Rect(120, 5040, 1215, 390),
                       &PictureForm::Scramble_Click);
    Command1_ = button("Command1", "About This Puzzle", twips.Rect(1440, 5040, 2025, 390),
                       &PictureForm::Command1_Click);
    Quit_ = button("Quit", "QUIT", twips.Rect(3570, 5040, 1320, 375), &PictureForm::Quit_Click);

    move(twips(2010), twips(1740));
    setFixedSize(twips.Size(5010, 5535));
    // Must come after the loop above, because ShowBoard goes through the pointers in PicQuad_.
    Form_Load();
}

PictureForm::~PictureForm() = default;

void PictureForm::Form_Load() {
    board_ = PuzzleBoard();
    ShowBoard();
}

void PictureForm::PicQuad_Click(int Index) {
    // MoveTile refuses a click outside the blank's row and column, and then nothing needs to be
    // shown.
    if (board_.MoveTile(Index)) ShowBoard();
}

void PictureForm::Scramble_Click() {
    board_.Scramble(*random_);
    ShowBoard();
}

void PictureForm::Command1_Click() {
    FrmAbout about(data_, this);
    about.exec();
}

void PictureForm::Quit_Click() {
    close();
}

void PictureForm::SetBoard(const std::array<int, PuzzleBoard::kBoxes>& pictures, int blank) {
    // Set throws for a blank outside the board before it changes anything.
    board_.Set(pictures, blank);
    ShowBoard();
}

void PictureForm::ShowBoard() {
    // Only the boxes whose picture or visibility changed are repainted.
    for (int k = 0; k < PuzzleBoard::kBoxes; ++k) {
        PictureBox& box = PicQuad(k);
        // Cell throws std::out_of_range for a cell number outside 0 ... 24.
        box.SetPicture(Cell(board_.Picture(k)));
        box.setVisible(board_.Visible(k));
    }
}

} // namespace puzzle
