/*
 * Builds the About dialog entirely in its constructor, placing four labels and an OK button at
 * twip positions scaled once for the widget's screen. Labels 2 and 4 and the title come from the
 * deliverable's data, the other texts are shared.
 */
#include "FrmAbout.h"

#include "Forms.h"

#include <QLabel>
#include <QPushButton>

namespace puzzle {

FrmAbout::FrmAbout(const PuzzleData& data, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("FrmAbout");
    setWindowTitle(data.aboutCaption);
    setFont(FormFont());
    setModal(true);
    const Twips twips = DisplayTwips(*this);

    auto label = [&](const char* name, const QString& text, QRect bounds) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        // Otherwise Qt would guess the format and could read a text with tags as rich text.
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setGeometry(bounds);
    };
    label("Label1", kLabel1, twips.Rect(105, 120, 4590, 855));
    label("Label2", data.label2, twips.Rect(120, 1200, 4575, 870));
    label("Label3", kLabel3, twips.Rect(120, 2235, 4590, 1170));
    label("Label4", data.label4, twips.Rect(120, 3600, 4590, 1425));

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("Command1");
    ok->setGeometry(twips.Rect(3600, 5100, 1095, 435));
    // Accepting ends the exec() that the main window waits in.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    move(twips(1965), twips(1590));
    setFixedSize(twips.Size(4785, 5640));
}

} // namespace puzzle
