// A simulated day: random clicks (half of them on the buttons of the screen in front),
// drags, keys and changes of display over every screen, on the virtual clock, with the
// browser and movie components as fakes. Nothing may throw out of the program, the program
// may not end (the exit screen's SI is never pressed), and after the first hour the memory
// stays flat. $KYREL_DAY_HOURS sets the virtual hours (4 by default; the benchmark script
// runs 24), $KYREL_DAY_HOURLY prints the memory each hour; the figures are printed at the end.
#include "cabin_fixture.h"
#include "kyabout.h"
#include "kymenu.h"
#include "kysalir.h"
#include "kyvisor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <unistd.h>
#include <vector>

using namespace cabin;

namespace {

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The screen in front, whose buttons the day presses: a modal box first, else the viewer,
// the menu, the cabin.
THotImg* FrontHot() {
    if (SalirFrm && SalirFrm->Visible()) return SalirFrm->Hot.get();
    if (VisorFrm && VisorFrm->Visible()) return VisorFrm->Hot.get();
    if (MenuFrm && MenuFrm->Visible()) return MenuFrm->Hot.get();
    return MainFrm->Hot.get();
}

class Day {
  public:
    Day(Harness& h, unsigned seed) : h_(h), rng_(seed) {}

    // Schedules the next event before this one runs: an event may open a modal window,
    // whose loop then runs the next ones.
    void Next() {
        h_.At(h_.Now() + Pick(50, 4000), [this] {
            Next();
            Event();
        });
    }
    long events = 0;
    // Events that found in front: the ready cabin, the cabin starting or off, the menu, the
    // viewer, the exit screen; and the About box over any of them.
    long seen[6] = {};

  private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // A point on the button of the screen in front, or anywhere on the background.
    TPoint Target() {
        // The menu's list, whose lines the lever starts, and the About box's Aceptar.
        if (MenuFrm->Visible() && !SalirFrm->Visible() && Pick(0, 3) == 0) {
            const TGList& list = *MenuFrm->GList;
            return MenuFrm->ClientToScreen(
                {list.Left() + 40, list.Top() + Pick(0, 3) * list.ItemHeight() + 4});
        }
        if (AboutDlg->Visible() && Pick(0, 3) == 0) return AboutDlg->ClientToScreen({164, 232});
        THotImg* hot = FrontHot();
        if (Pick(0, 1) == 0 && hot->RgnList().Count() > 0) {
            const THSRgn& r = hot->RgnList().Items(Pick(0, hot->RgnList().Count() - 1));
            const TRect b = hot->GetRegionBounds(r.Name);
            return hot->ClientToScreen({(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
        }
        return {FondoFrm->Left() + Pick(0, FondoFrm->Width() - 1),
                FondoFrm->Top() + Pick(0, FondoFrm->Height() - 1)};
    }
    // The exit screen's SI would end the day.
    bool Ends(TPoint p) {
        if (!SalirFrm || !SalirFrm->Visible()) return false;
        const TRect si = SalirFrm->Hot->GetRegionBounds("SI");
        const TPoint q = SalirFrm->Hot->ScreenToClient(p);
        return q.X >= si.Left - 4 && q.X < si.Right + 4 && q.Y >= si.Top - 4 && q.Y < si.Bottom + 4;
    }

    void Event() {
        ++events;
        const THotImg* front = FrontHot();
        ++seen[front == MainFrm->Hot.get()    ? (MainFrm->PowerState == 7 ? 0 : 1)
               : front == MenuFrm->Hot.get()  ? 2
               : front == VisorFrm->Hot.get() ? 3
                                              : 4];
        if (AboutDlg && AboutDlg->Visible()) ++seen[5];
        const int kind = Pick(0, 99);
        if (kind < 70) {
            const TPoint p = Target();
            if (Ends(p)) return;
            if (kind < 60) {
                h_.Click(p.X, p.Y);
            } else {
                // A held press, sometimes dragged off: repeating buttons and the grip.
                h_.Press(p.X, p.Y);
                h_.At(h_.Now() + Pick(10, 1500), [this, p] {
                    TPoint q = Target();
                    if (Ends(q)) q = p;
                    h_.MoveTo(q.X, q.Y, ssLeft);
                    h_.Release(q.X, q.Y);
                });
            }
        } else if (kind < 95) {
            const unsigned keys[] = {VK_F12, VK_RETURN, VK_ESCAPE, VK_UP, VK_DOWN, 'A'};
            h_.Key(keys[Pick(0, 5)]);
        } else {
            const int widths[] = {640, 800, 1024};
            const int w = widths[Pick(0, 2)];
            h_.SetScreenSize(w, w * 3 / 4);
        }
    }

    Harness& h_;
    std::mt19937 rng_;
};

} // namespace

TEST(SimulatedDay, RandomUseOfEveryScreenNeitherFailsNorGrows) {
    const char* hoursSetting = std::getenv("KYREL_DAY_HOURS");
    const int hours = hoursSetting ? std::max(2, std::atoi(hoursSetting)) : 4;
    Harness h;
    TempFolder cd;
    WritePictures(cd);
    const char* catalogs[] = {"EMANGA/EMANGA.INI", "WEBS/WEBS.INI", "SAM/SAM.INI", "ART/ART.INI",
                              "JAPONES/JAPONES.INI"};
    for (const char* catalog : catalogs)
        cd.Write(catalog, "Uno=UNO.HTM\r\nDos=DOS.AVI\r\nTres=CARPETA\r\nTitulo\r\n");
    for (const char* dir : {"EMANGA", "WEBS", "SAM", "ART", "JAPONES"}) {
        cd.Write(std::string(dir) + "/UNO.HTM", "<HTML></HTML>");
        cd.Write(std::string(dir) + "/DOS.AVI");
        cd.Write(std::string(dir) + "/CARPETA/A.JPG");
        cd.Write(std::string(dir) + "/CARPETA/B.GIF");
    }
    ScopedEnv runtime("XDG_RUNTIME_DIR", cd.Folder("run").c_str());
    std::vector<std::string> errors;
    Cabin cabin(h, cd.Root());
    Application->OnException = [&](const std::exception& e) { errors.push_back(e.what()); };

    Day day(h, 20261216);
    day.Next();
    const auto started = std::chrono::steady_clock::now();
    const std::uint64_t begin = h.Now();
    std::vector<long> resident; // at the end of each hour
    long afterFirstHour = 0, peak = 0;
    for (int hour = 1; hour <= hours; ++hour) {
        while (h.Now() < begin + hour * 3'600'000ull) {
            h.Advance(60'000);
            ASSERT_FALSE(Application->Terminated())
                << "the program ended after " << (h.Now() - begin) / 1000 << " s";
        }
        const long kb = ResidentKb();
        if (std::getenv("KYREL_DAY_HOURLY")) std::printf("hour %d: %ld KB\n", hour, kb);
        peak = std::max(peak, kb);
        resident.push_back(kb);
        if (hour == 1) afterFirstHour = kb;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("simulated day: %d virtual hours in %.1f s real, %ld events (ready cabin %ld, "
                "cabin off or starting %ld, menu %ld, viewer %ld, exit screen %ld, about box "
                "%ld), %zu errors, resident %ld KB after the first hour, peak %ld KB\n",
                hours, seconds, day.events, day.seen[0], day.seen[1], day.seen[2], day.seen[3],
                day.seen[4], day.seen[5], errors.size(), afterFirstHour, peak);
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Flat: the memory goes up and down with the screens and the display size in use, but
    // what the second half of the day never goes below is no more than the first half
    // reached. A leak raises that floor hour by hour.
    // AddressSanitizer keeps freed memory in quarantine, so there the size only grows.
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "memory is not measured under AddressSanitizer";
#endif
    const std::size_t half = resident.size() / 2;
    const long earlyHigh = *std::max_element(resident.begin(), resident.begin() + half);
    const long lateLow = *std::min_element(resident.begin() + half, resident.end());
    EXPECT_LE(lateLow, earlyHigh + 2048);
}
