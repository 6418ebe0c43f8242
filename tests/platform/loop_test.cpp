// The message loop: order of dispatch, timers, waits, modal loops and the exception handler.
#include "Clock.h"
#include "Exceptions.h"
#include "Forms.h"
#include "Random.h"
#include "StdCtrls.h"
#include "testing/Harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include <string>
#include <vector>

TEST(Random, DrawsFollowTheProgramsGeneratorFromSeedZero) {
    SetRandSeed(0);
    // Seeds 1, 134775814, ...: each draw is the upper half of n times the new seed.
    const int n[] = {10, 10, 10, 10, 100, 1000, 7, 2};
    const int expected[] = {0, 0, 8, 2, 27, 671, 2, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Random(n[i]), expected[i]) << "draw " << i;
    EXPECT_EQ(RandSeed(), 694906232u);
    SetRandSeed(0);
}

TEST(Clock, TickCountWrapsAt32Bits) {
    Harness h(0xFFFFFFFFull - 4);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFFBu);
    h.Advance(10);
    EXPECT_EQ(GetTickCount(), 5u);
}

TEST(Timer, TicksAtItsIntervalAndIntervalZeroNeverFires) {
    Harness h;
    std::vector<std::uint64_t> ticks;
    TTimer t, never;
    std::uint64_t start = h.Now();
    t.SetInterval(600);
    t.OnTimer = [&](TObject*) { ticks.push_back(h.Now() - start); };
    never.SetInterval(0);
    never.OnTimer = [&](TObject*) { ADD_FAILURE() << "interval 0 fired"; };
    h.Advance(1900);
    EXPECT_EQ(ticks, (std::vector<std::uint64_t>{600, 1200, 1800}));
}

TEST(Timer, ReEnablingOrChangingTheIntervalStartsTheCountAgain) {
    Harness h;
    std::vector<std::uint64_t> ticks;
    TTimer t;
    std::uint64_t start = h.Now();
    t.SetInterval(250);
    t.OnTimer = [&](TObject*) { ticks.push_back(h.Now() - start); };
    h.Advance(200);
    t.SetEnabled(false);
    t.SetEnabled(true); // at 200: next tick at 450
    h.Advance(300);
    t.SetInterval(100); // at 500: next at 600
    h.Advance(150);
    EXPECT_EQ(ticks, (std::vector<std::uint64_t>{450, 600}));
}

// Ticks within a twentieth of an interval share one wake-up, none early and none later than
// that; timers that once shared one go on together.
TEST(Timer, TicksCloseTogetherShareAWakeUpThatIsNeverEarlyNorLateByMoreThanATwentieth) {
    Harness h;
    const std::uint64_t start = h.Now();
    std::vector<std::uint64_t> a, b, c;
    auto record = [&](std::vector<std::uint64_t>& ticks) {
        return [&](TObject*) { ticks.push_back(h.Now() - start); };
    };
    TTimer ta, tb, tc; // 100 ms each, started at 0, 4 and 8
    ta.SetInterval(100);
    ta.OnTimer = record(a);
    h.Advance(4);
    tb.SetInterval(100);
    tb.OnTimer = record(b);
    h.Advance(4);
    tc.SetInterval(100);
    tc.OnTimer = record(c);
    h.Advance(342);
    // a waits 4 ms for b (within its 5), but not 8 for c; at 200 all three fit in a's 5.
    EXPECT_EQ(a, (std::vector<std::uint64_t>{104, 208, 308}));
    EXPECT_EQ(b, (std::vector<std::uint64_t>{104, 208, 308}));
    EXPECT_EQ(c, (std::vector<std::uint64_t>{108, 208, 308}));
}

// Timers found due in one pass tick by when they fell due, those due alike in the order they
// were made; a tick that lets the loop run meanwhile (a wait with messages) leaves no timer
// ticking twice nor skipped.
TEST(Timer, TimersDueInOnePassTickInTheirOrderOnceEachThoughATickRunsTheLoop) {
    Harness h;
    std::vector<std::string> order;
    TTimer late, early, alike; // due at 30, 10 and 30
    late.SetInterval(30);
    late.OnTimer = [&](TObject*) { order.push_back("late"); };
    early.SetInterval(10);
    early.OnTimer = [&](TObject*) {
        order.push_back("early");
        if (order.size() == 1) Application->ProcessMessages();
    };
    alike.SetInterval(30);
    alike.OnTimer = [&](TObject*) { order.push_back("alike"); };
    h.Time().Advance(35);
    Application->ProcessMessages();
    EXPECT_EQ(order, (std::vector<std::string>{"early", "late", "alike"}));
}

TEST(Loop, DispatchesPostedThenPaintsThenTimers) {
    Harness h;
    std::vector<std::string> order;
    TForm form;
    form.SetBounds(0, 0, 50, 50);
    form.Show();
    h.Dispatch();
    form.OnPaint = [&](TObject*) { order.push_back("paint"); };
    TTimer t;
    t.SetInterval(10);
    t.OnTimer = [&](TObject*) {
        order.push_back("timer");
        t.SetEnabled(false);
    };
    h.Time().Advance(10);
    Application->Post([&] { order.push_back("posted"); });
    form.Invalidate();
    h.Dispatch();
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "paint", "timer"}));
}

// Work done while idle goes one step a turn, after everything else that waits: posted
// messages, paints and due timers, and what those post in their turn.
TEST(Loop, IdleWorkTakesOneStepATurnWhenNothingElseWaits) {
    Harness h;
    std::vector<std::string> order;
    TTimer t;
    t.SetInterval(10);
    t.OnTimer = [&](TObject*) {
        order.push_back("timer");
        t.SetEnabled(false);
    };
    Application->PostIdle([&] {
        order.push_back("idle 1");
        Application->Post([&] { order.push_back("posted by idle 1"); });
    });
    Application->PostIdle([&] { order.push_back("idle 2"); });
    Application->Post([&] { order.push_back("posted"); });
    EXPECT_TRUE(Application->HasPendingWork());
    h.Time().Advance(10);
    Application->ProcessMessages();
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "timer", "idle 1"}));
    Application->ProcessMessages();
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "timer", "idle 1", "posted by idle 1",
                                               "idle 2"}));
    EXPECT_FALSE(Application->HasPendingWork());
}

TEST(Loop, ProcessMessagesIsReentrant) {
    Harness h;
    std::vector<int> order;
    Application->Post([&] {
        order.push_back(1);
        Application->ProcessMessages();
        order.push_back(3);
    });
    Application->Post([&] { order.push_back(2); });
    h.Dispatch();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// A paint may run the loop (a pass within the pass) and free another window: each window
// that was waiting is painted once, and the freed one not at all.
TEST(Loop, APaintThatRunsTheLoopAndFreesAWindowLeavesEachOtherPaintedOnce) {
    Harness h;
    TForm a, c;
    auto b = std::make_unique<TForm>();
    for (TForm* f : {&a, b.get(), &c}) {
        f->SetBounds(0, 0, 50, 50);
        f->Show();
    }
    h.Dispatch();
    int paintsA = 0, paintsB = 0, paintsC = 0;
    a.OnPaint = [&](TObject*) {
        if (++paintsA > 1) return;
        b.reset();
        c.Invalidate();
        Application->ProcessMessages();
    };
    b->OnPaint = [&](TObject*) { ++paintsB; };
    c.OnPaint = [&](TObject*) { ++paintsC; };
    for (TForm* f : {&a, b.get(), &c}) f->Invalidate();
    h.Dispatch();
    EXPECT_EQ(paintsA, 1);
    EXPECT_EQ(paintsB, 0);
    EXPECT_EQ(paintsC, 1);
    // The next pass finds everything as it was.
    c.Invalidate();
    h.Dispatch();
    EXPECT_EQ(paintsA, 1);
    EXPECT_EQ(paintsC, 2);
}

TEST(Loop, AnExceptionIsShownAndTheProgramGoesOn) {
    Harness h;
    Application->Title = "Kyrel";
    bool after = false;
    Application->Post([] { throw EFOpenError("Cannot open file \"E:\\BMP\\X.BMP\""); });
    Application->Post([&] { after = true; });
    h.Dispatch();
    ASSERT_EQ(h.Dialogs().shown.size(), 1u);
    EXPECT_EQ(h.Dialogs().shown[0].text, "Cannot open file \"E:\\BMP\\X.BMP\"");
    EXPECT_EQ(h.Dialogs().shown[0].caption, "Kyrel");
    EXPECT_TRUE(after);
}

TEST(Loop, WaitingSleepsUntilTheNextTimerInsteadOfSpinning) {
    Harness h;
    int passes = 0;
    TTimer t;
    t.SetInterval(1000);
    t.OnTimer = [&](TObject*) {};
    std::uint64_t start = h.Now();
    // An hour of a one-second timer is 3600 wakes, not millions of passes.
    while (h.Now() - start < 3'600'000) {
        Application->WaitForWork(start + 3'600'000);
        Application->ProcessMessages();
        ++passes;
    }
    EXPECT_LE(passes, 3601);
}

TEST(Modal, ShowModalDispatchesUntilAResultAndBlocksOtherWindows) {
    Harness h;
    TForm main;
    main.SetBounds(0, 0, 200, 200);
    int mainClicks = 0;
    main.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++mainClicks; };
    main.Show();

    TForm dialog;
    dialog.SetBounds(300, 300, 100, 60);
    TButton ok(&dialog);
    ok.SetBounds(10, 10, 75, 25);
    ok.ModalResult = mrOk;
    h.WhenIdle([&] {
        h.Click(50, 50); // on the main window: ignored while the dialog is modal
        h.Click(320, 320);
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(mainClicks, 0);
    EXPECT_FALSE(dialog.Visible());
    h.Click(50, 50);
    EXPECT_EQ(mainClicks, 1);
}

TEST(Modal, ReturnPressesTheDefaultButton) {
    Harness h;
    TForm dialog;
    dialog.SetBounds(0, 0, 100, 60);
    TButton ok(&dialog);
    ok.Default = true;
    ok.ModalResult = mrOk;
    h.WhenIdle([&] { h.Key(VK_RETURN); });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
}

// A screen whose constructor fails (a picture it loads is damaged) is freed by the form's
// own destructor, after its members are gone: its destroy handler must not run then.
TEST(Forms, AFormWhoseConstructorFailedNeverRunsItsDestroyHandler) {
    struct Failing : TForm {
        std::unique_ptr<int> part = std::make_unique<int>(7);
        int* calls;
        explicit Failing(int& c) : calls(&c) {
            OnDestroy = [this](TObject*) { *calls += *part; };
            throw std::runtime_error("Bitmap image is not valid");
        }
    };
    Harness h;
    int calls = 0;
    EXPECT_THROW(Failing form(calls), std::runtime_error);
    EXPECT_EQ(calls, 0);
}

TEST(Forms, TheDestroyHandlerSeesTheWholeFormWhenTheApplicationFreesIt) {
    struct Whole : TForm {
        std::unique_ptr<int> part = std::make_unique<int>(7);
    };
    Harness h;
    int seen = 0, calls = 0;
    Whole* screen = nullptr;
    Application->CreateForm(screen);
    screen->OnDestroy = [&](TObject*) {
        ++calls;
        seen = screen->part ? *screen->part : -1;
    };
    Application->DestroyForms();
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(calls, 1);
}
