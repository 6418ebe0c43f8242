// The launcher's icon the build draws: every size the desktop asks for, square, with the
// octagon on a transparent ground, so it sits on any panel or menu colour.
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

TEST(LauncherIcon, EverySizeIsTheOctagonOnTransparency) {
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string file =
            std::string(KYREL_ICON_DIR) + "/kyrel-" + std::to_string(size) + ".png";
        const QImage icon(QString::fromStdString(file));
        ASSERT_EQ(icon.size(), QSize(size, size)) << file;
        ASSERT_TRUE(icon.hasAlphaChannel()) << file;
        const int last = size - 1, mid = size / 2, edge = std::max(1, size / 16);
        for (QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
            EXPECT_EQ(qAlpha(icon.pixel(corner)), 0)
                << file << " " << corner.x() << "," << corner.y();
        for (QPoint inside : {QPoint(mid, mid), QPoint(mid, edge), QPoint(edge, mid)})
            EXPECT_EQ(qAlpha(icon.pixel(inside)), 255)
                << file << " " << inside.x() << "," << inside.y();
    }
}
