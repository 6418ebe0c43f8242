#pragma once

#include "PictureBox.h"
#include "PuzzleBoard.h"
#include "PuzzleData.h"

#include <QPixmap>
#include <QWidget>
#include <array>
#include <memory>

class QPushButton;

namespace puzzle {

// The main window: the board of 25 picture boxes and the row of three buttons.
class PictureForm : public QWidget {
  public:
    PictureForm(const PuzzleData& data, std::unique_ptr<PuzzleRandom> random,
                QWidget* parent = nullptr);
    ~PictureForm() override;

    PictureBox& PicQuad(int index) const { return *PicQuad_.at(static_cast<std::size_t>(index)); }
    std::int16_t BlankIndex() const { return board_.BlankIndex(); }
    const PuzzleBoard& Board() const { return board_; }
    // Cell k of the picture, the object the boxes share.
    const QPixmap& Cell(int k) const { return cells_.at(static_cast<std::size_t>(k)); }

    // Lays the board out as given, as if play had led there.
    void SetBoard(const std::array<int, PuzzleBoard::kBoxes>& pictures, int blank);

  private:
    void Form_Load();
    void PicQuad_Click(int Index);
    void Scramble_Click();
    void Command1_Click();
    void Quit_Click();

    void ShowBoard();

    const PuzzleData& data_;
    std::unique_ptr<PuzzleRandom> random_;
    PuzzleBoard board_;
    std::array<QPixmap, PuzzleBoard::kBoxes> cells_;
    std::array<PictureBox*, PuzzleBoard::kBoxes> PicQuad_{};
    QPushButton* Scramble_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* Quit_ = nullptr;
};

// Cuts the 300 x 300 picture into its 25 cells of 60 x 60, row by row.
std::array<QPixmap, PuzzleBoard::kBoxes> CutPicture(const QImage& picture);

} // namespace puzzle
