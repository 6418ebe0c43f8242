// The real kyrel on damaged copies of the demo CD: each file the screens read at start, on
// the cabin's power-on and at the menu's lever, missing, empty, cut short, of another type,
// or a folder or a named pipe in its place. Each run ends by itself, without a crash or a
// hang, with the outcome the screens give: the general error box (naming the file where the
// file cannot be opened at all), silence and an empty picture elsewhere, and the end of the
// program when a screen's own picture cannot be read as one.
#include "RunKyrel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Screen points: the window is centred at (192, 144) on the 1024 x 768 screen.
constexpr int kX = 192, kY = 144;

enum class Fault { Missing, Empty, Truncated, WrongType, Unreadable, Folder, Pipe };

const char* Name(Fault f) {
    switch (f) {
    case Fault::Missing:
        return "missing";
    case Fault::Empty:
        return "empty";
    case Fault::Truncated:
        return "cut short";
    case Fault::WrongType:
        return "of another type";
    case Fault::Unreadable:
        return "unreadable";
    case Fault::Folder:
        return "a folder";
    case Fault::Pipe:
        return "a named pipe";
    }
    return "";
}

void Damage(const fs::path& file, Fault fault) {
    switch (fault) {
    case Fault::Missing:
        fs::remove(file);
        break;
    case Fault::Empty:
        std::ofstream(file, std::ios::trunc).flush();
        break;
    case Fault::Truncated: {
        const std::string bytes = ReadHostFile(file.string());
        std::ofstream(file, std::ios::trunc | std::ios::binary) << bytes.substr(0, 300);
        break;
    }
    case Fault::WrongType:
        std::ofstream(file, std::ios::trunc) << "<HTML><BODY>no es lo que parece</BODY></HTML>\r\n";
        break;
    case Fault::Unreadable:
        fs::permissions(file, fs::perms::none);
        break;
    case Fault::Folder:
        fs::remove(file);
        fs::create_directory(file);
        break;
    case Fault::Pipe: // as an archive can hold one; nothing ever writes to it
        fs::remove(file);
        ::mkfifo(file.c_str(), 0644);
        break;
    }
}

// What a run ends with: the program's exit status, and the text the error box shows (empty
// when no box may show).
struct Expected {
    int exitCode;
    std::string box;
};

struct Row {
    const char* file;
    Fault fault;
    Expected expected;
};

const std::string kInvalid = "Bitmap image is not valid";
std::string CannotOpen(const char* file) {
    std::string windows = std::string("D:\\") + file;
    for (char& c : windows)
        if (c == '/') c = '\\';
    return "Cannot open file \"" + windows + "\"";
}

std::vector<Row> Rows() {
    std::vector<Row> rows;
    const Fault all[] = {Fault::Missing,    Fault::Empty,  Fault::Truncated, Fault::WrongType,
                         Fault::Unreadable, Fault::Folder, Fault::Pipe};
    auto cannotRead = [](Fault f) {
        return f == Fault::Missing || f == Fault::Unreadable || f == Fault::Folder ||
               f == Fault::Pipe;
    };
    // What is there but cannot be opened, apart from what is not found at all.
    auto cannotOpen = [](Fault f) { return f == Fault::Unreadable || f == Fault::Pipe; };
    // A screen's own pictures: found by the file name they were stored with, an empty
    // picture when none is found; one found that cannot be opened, or opens and is no
    // picture, ends the program at start.
    const struct {
        const char* file;
        const char* stored; // the file name the screen looks for
    } screens[] = {{"BMP/CABINAL.BMP", "BMP/cabinal.bmp"}, {"BMP/CABINAH.BMP", "BMP/cabinah.bmp"},
                   {"BMP/SALIRL.BMP", "BMP/salirl.bmp"},   {"BMP/MENUL.BMP", "BMP/menul.bmp"},
                   {"BMP/MENUH.BMP", "BMP/menuh.bmp"},     {"BMP/VISORL.BMP", "BMP/visorl.bmp"}};
    for (const auto& screen : screens)
        for (Fault f : all)
            rows.push_back({screen.file, f,
                            cannotOpen(f)   ? Expected{1, CannotOpen(screen.stored)}
                            : cannotRead(f) ? Expected{0, ""}
                                            : Expected{1, kInvalid}});
    // Pictures loaded by name: the error box names the file or says it is no picture, and
    // the program goes on.
    for (const char* file : {"BMP/MARCO.BMP", "BMP/FLECHA.BMP"})
        for (Fault f : all)
            rows.push_back({file, f, Expected{0, cannotRead(f) ? CannotOpen(file) : kInvalid}});
    // The switched-off cabin: looked for first, so that a CD without it shows nothing; one
    // that is there and cannot be opened is named.
    for (Fault f : all)
        rows.push_back({"BMP/NEGRO.BMP", f,
                        cannotOpen(f)   ? Expected{0, CannotOpen("BMP/NEGRO.BMP")}
                        : cannotRead(f) ? Expected{0, ""}
                                        : Expected{0, kInvalid}});
    // The animations and the sounds: silence and no picture.
    for (const char* file : {"BMP/BOLA.GIF", "BMP/TEMAS.GIF", "SND/PALANCA.WAV", "SND/BOTON.WAV"})
        for (Fault f : all) rows.push_back({file, f, Expected{0, ""}});
    // The first section's catalog, read at the lever: one that cannot be opened is named;
    // any text at all is a catalog, perhaps an empty one.
    for (Fault f : all)
        rows.push_back(
            {"EMANGA/EMANGA.INI", f,
             cannotRead(f) ? Expected{0, CannotOpen("EMANGA/EMANGA.INI")} : Expected{0, ""}});
    return rows;
}

std::string Click(int x, int y) {
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// Power on, the lever once the cabin is ready, CRUZ, and the end; every box answered.
std::string Scenario() {
    return "answer-all\nwait 300\n" + Click(kX + 103, kY + 175) + "wait 5000\n" +
           Click(kX + 324, kY + 416) + "wait 1500\n" + Click(kX + 431, kY + 421) +
           "wait 300\nquit\n";
}

} // namespace

TEST(KyrelBadCd, EveryDamagedFileEndsInTheScreensOwnOutcomeNeverACrashOrAHang) {
    const bool root = ::geteuid() == 0;
    std::vector<Row> rows;
    for (const Row& r : Rows())
        if (!(root && r.fault == Fault::Unreadable)) rows.push_back(r); // root reads anything
    // A few at a time: each run mostly waits for the cabin's start-up sequence.
    constexpr std::size_t kAtOnce = 4;
    std::vector<e2e::Outcome> outcomes(rows.size());
    for (std::size_t first = 0; first < rows.size(); first += kAtOnce) {
        std::vector<std::future<e2e::Outcome>> batch;
        std::vector<std::unique_ptr<e2e::Run>> dirs;
        for (std::size_t i = first; i < std::min(rows.size(), first + kAtOnce); ++i) {
            auto dir = std::make_unique<e2e::Run>();
            const fs::path cd = dir->File("cd");
            fs::copy(KYREL_CD, cd, fs::copy_options::recursive);
            Damage(cd / rows[i].file, rows[i].fault);
            const e2e::Run* run = dir.get();
            batch.push_back(std::async(std::launch::async, [run, cd] {
                return run->Script(Scenario(), 1024, 768, "--cd " + cd.string() + " D NC");
            }));
            dirs.push_back(std::move(dir));
        }
        for (std::size_t i = 0; i < batch.size(); ++i) outcomes[first + i] = batch[i].get();
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const e2e::Outcome& o = outcomes[i];
        SCOPED_TRACE(std::string(r.file) + " " + Name(r.fault));
        EXPECT_EQ(o.exitCode, r.expected.exitCode) << o.output;
        const auto box = o.output.find("box: ");
        if (r.expected.box.empty()) {
            EXPECT_EQ(box, std::string::npos) << o.output;
        } else {
            EXPECT_NE(o.output.find("box: Kyrel: " + r.expected.box), std::string::npos)
                << o.output;
        }
    }
}
