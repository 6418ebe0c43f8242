#pragma once

#include "PuzzleData.h"

#include <QDialog>

namespace puzzle {

// The About window: a fixed dialog with no control box, closed only by its OK button.
class FrmAbout : public QDialog {
  public:
    FrmAbout(const PuzzleData& data, QWidget* parent);
};

} // namespace puzzle
