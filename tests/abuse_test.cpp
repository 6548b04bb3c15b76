// Random abuse of the window, from a seed: clicks on the buttons in whatever state they
// are, slider moves by keyboard, mouse and wheel, typing into the read-out, close requests
// from the window frame. After every action and every pass of the animation loop the wave
// field must obey its rules; at the end Ende must end the program with status 0.
//
//   abuse_test [--seed N] [--actions N]
//
// A failure prints the seed, the number of the action and what it did.
#include "Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// What the test was doing, kept in a plain buffer so that a crash can still print it.
char currentAction[256] = "starting";

void PrintCurrentAction() {
    const char prefix[] = "\nabuse: died during ";
    [[maybe_unused]] auto written = write(2, prefix, sizeof prefix - 1);
    written = write(2, currentAction, std::strlen(currentAction));
    written = write(2, "\n", 1);
}

#if !defined(__SANITIZE_ADDRESS__)
void OnFatalSignal(int signal) {
    PrintCurrentAction();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

[[noreturn]] void Fail(const std::string& fault) {
    std::fprintf(stderr, "abuse: FAILED at %s: %s\n", currentAction, fault.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

// The rules the field keeps whatever the user does: counters stay within their cycle,
// each new front is placed v beyond its predecessor's for the v of its frame, the marker
// moves v/32 a frame and never falls behind the newest front.
class FieldRules {
public:
    void Restart() {
        last_ = Field;
        newest_ = 1;
    }

    void Check(const TForm1& form) {
        if (form.RunDepth() > TForm1::MaxRunDepth) Fail("nested beyond the bound");
        for (int k = 1; k <= SlotCount; ++k)
            if (Field.WaveRadius[k] < -224 || Field.WaveRadius[k] > 254)
                Fail("slot " + std::to_string(k) + " counter " +
                     std::to_string(Field.WaveRadius[k]));
        if (!SameState(Field, last_)) {
            if (IsReset(Field))
                newest_ = 1;  // every centre at 20
            else
                CheckFrame(form.ScrollBar1->value());
            last_ = Field;
        }
        if (Field.SourceX < Field.WaveX[newest_])
            Fail("marker at " + std::to_string(Field.SourceX) + " behind the newest front at " +
                 std::to_string(Field.WaveX[newest_]));
    }

    long frames = 0;
    long emissions = 0;

private:
    static bool SameState(const WaveField& a, const WaveField& b) {
        return a.WaveX == b.WaveX && a.WaveRadius == b.WaveRadius && a.WaveY == b.WaveY &&
               a.SourceX == b.SourceX;
    }

    // Whether Start has just put the field into its starting position.
    static bool IsReset(const WaveField& f) {
        WaveField started;
        ResetWaves(started);
        return SameState(f, started);
    }

    // The field has changed by one frame at speed v since the last check.
    void CheckFrame(int v) {
        ++frames;
        if (Field.WaveY != last_.WaveY) Fail("WaveY moved");
        int emitter = 0;
        for (int k = 1; k <= SlotCount; ++k) {
            const std::int32_t old = last_.WaveRadius[k];
            if (Field.WaveRadius[k] != (old == 254 ? 0 : old + 1))
                Fail("slot " + std::to_string(k) + " counter went from " + std::to_string(old) +
                     " to " + std::to_string(Field.WaveRadius[k]));
            if (Field.WaveRadius[k] != 0) {
                if (Field.WaveX[k] != last_.WaveX[k]) Fail("slot " + std::to_string(k) + " moved");
                continue;
            }
            // The predecessor of slot k > 1 has already had its turn in this frame.
            const int predecessor = k == 1 ? SlotCount : k - 1;
            const std::int32_t base = k == 1 ? last_.WaveX[predecessor] : Field.WaveX[predecessor];
            if (Field.WaveX[k] != wavefield_detail::WrappingAdd(base, v))
                Fail("slot " + std::to_string(k) + " emitted at " + std::to_string(Field.WaveX[k]) +
                     ", not " + std::to_string(base) + " + " + std::to_string(v));
            emitter = k;
            ++emissions;
        }
        const double expected = (emitter ? Field.WaveX[emitter] : last_.SourceX) + v / 32.0;
        if (Field.SourceX != expected)
            Fail("marker at " + std::to_string(Field.SourceX) + ", not " +
                 std::to_string(expected));
        if (emitter) newest_ = emitter;
    }

    WaveField last_;
    int newest_ = 1;  // the slot of the newest front
};

class Abuse {
public:
    Abuse(std::uint32_t seed, long actions) : seed_(seed), budget_(actions), random_(seed) {}

    // Runs the whole script from inside the application's event loop.
    void Run() {
        QApplication::setQuitOnLastWindowClosed(false);  // a closed window starts a new program
        StartProgram();
        while (!ended_) {
            if (done_ < budget_)
                Perform(Choose());
            else
                FinalEnde();
            QCoreApplication::processEvents();  // what arrived as the loop stopped
            if (!ended_ && !form_->isVisible()) EndOfProgram();
        }
        if (form_->isVisible() || form_->RunDepth() != 0) Fail("Ende left the window open");
        std::printf(
            "abuse: seed %u, %ld actions, %ld passes, %ld frames, %ld emissions, %d programs, "
            "deepest nesting %d\n",
            seed_, done_, passes_, rules_.frames, rules_.emissions, programs_, deepest_);
    }

private:
    enum class Kind {
        Start,
        Toggle,
        Ende,
        Close,
        SliderKey,
        SliderClick,
        SliderDrag,
        Wheel,
        Key,
        Type
    };
    struct Action {
        Kind kind;
        int a, b;  // what to press and where, drawn with the action
    };

    void StartProgram() {
        Field = WaveField{};  // a new process starts with the field all zero
        form_ = std::make_unique<TForm1>();
        Form1 = form_.get();
        // The offscreen screen is smaller than the window; give it its stored size.
        form_->setWindowState(Qt::WindowNoState);
        form_->resize(1119, 1117);
        form_->show();
        form_->PassObserver = [this] { OnPass(); };
        form_->Clock = PassCountingClock{};  // a pass a refresh
        form_->RefreshIntervalMs = 0;
        rules_.Restart();
        ++programs_;
    }

    void EndOfProgram() {
        if (form_->RunDepth() != 0) Fail("the window closed inside a run");
        form_->PassObserver = nullptr;
        StartProgram();
    }

    // Every pass of a running loop checks the field and queues the next action, to be
    // handled by the next pass's event processing.
    void OnPass() {
        ++passes_;
        deepest_ = std::max(deepest_, form_->RunDepth());
        rules_.Check(*form_);
        if (!form_->isVisible()) {  // Ende: the loops unwind
            if (!Stopped) Fail("a run goes on in the closed window");
            return;
        }
        if (quietPasses_ > 0) {
            --quietPasses_;  // let the animation run a while
        } else if (done_ < budget_) {
            quietPasses_ = Draw(200) == 0 ? Draw(600) : Draw(mood_->quiet + 1);
            const Action action = Choose();
            QMetaObject::invokeMethod(
                form_.get(), [this, action] { Perform(action); }, Qt::QueuedConnection);
        } else if (!ended_) {
            QMetaObject::invokeMethod(
                form_.get(), [this] { FinalEnde(); }, Qt::QueuedConnection);
        }
    }

    // The last word: Ende, in whatever state the window is. It must end the program, and
    // with the window closed the application's event loop returns its status.
    void FinalEnde() {
        if (ended_) return;
        ended_ = true;
        std::snprintf(currentAction, sizeof currentAction, "seed %u, the final Ende at depth %d",
                      seed_, form_->RunDepth());
        QApplication::setQuitOnLastWindowClosed(true);
        ClickAt(form_->Button2);
    }

    // Each stretch of actions has a mood, so that the script also gets where uniform
    // choices hardly ever go: long runs with many emissions, deep nesting, many closings.
    struct Mood {
        const char* name;
        int weights[10];  // per Kind, in its order
        int quiet;        // at most this many passes between actions during a run
    };
    static constexpr Mood moods[] = {
        // weights: Start, Toggle, Ende, Close, SliderKey, SliderClick, SliderDrag, Wheel, Key, Type
        {"restless", {4, 15, 1, 2, 200, 150, 100, 50, 100, 100}, 1},
        {"watcher", {1, 1, 0, 0, 200, 100, 50, 50, 10, 50}, 8},
        {"starter", {100, 2, 0, 1, 20, 20, 10, 10, 20, 10}, 1},
        {"closer", {30, 30, 3, 10, 20, 20, 10, 10, 20, 10}, 3},
    };

    Action Choose() {
        if (--moodLeft_ <= 0) {
            static constexpr int moodWeights[] = {4, 3, 1, 1};
            mood_ = &moods[Pick(moodWeights)];
            moodLeft_ = 1 + Draw(2000);
        }
        return {Kind(Pick(mood_->weights)), Draw(1 << 16), Draw(1 << 16)};
    }

    // An index into the weights, drawn in proportion to them.
    template <std::size_t N>
    int Pick(const int (&weights)[N]) {
        int total = 0;
        for (const int weight : weights) total += weight;
        int pick = Draw(total);
        for (std::size_t i = 0; i < N; ++i) {
            if (pick < weights[i]) return int(i);
            pick -= weights[i];
        }
        return 0;
    }

    int Draw(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    void Perform(const Action& action) {
        if (!form_->isVisible()) return;  // nobody clicks a closed window
        ++done_;
        const std::string what = Describe(action);
        std::snprintf(currentAction, sizeof currentAction, "seed %u, action %ld (%s)", seed_, done_,
                      what.c_str());
        QWindow* window = form_->windowHandle();
        QScrollBar* slider = action.a % 2 ? form_->ScrollBar2 : form_->ScrollBar1;
        switch (action.kind) {
        case Kind::Start: ClickAt(form_->Button1); break;
        case Kind::Toggle: ClickAt(form_->Button3); break;  // Pause or Weiter, whichever shows
        case Kind::Ende: ClickAt(form_->Button2); break;
        case Kind::Close: {
            QCloseEvent close;  // what the window frame's close box sends
            QCoreApplication::sendEvent(window, &close);
            break;
        }
        case Kind::SliderKey:
            slider->setFocus(Qt::TabFocusReason);
            QTest::keyClick(window, sliderKeys[action.b % std::size(sliderKeys)]);
            break;
        case Kind::SliderClick:
            QTest::mouseClick(window, Qt::LeftButton, {}, SliderPoint(slider, action.b));
            break;
        case Kind::SliderDrag: {
            const QPoint from = SliderPoint(slider, action.b),
                         to = SliderPoint(slider, action.b >> 8);
            QTest::mousePress(window, Qt::LeftButton, {}, from);
            QTest::mouseMove(window, (from + to) / 2);
            QTest::mouseMove(window, to);
            QTest::mouseRelease(window, Qt::LeftButton, {}, to);
            break;
        }
        case Kind::Wheel: {
            const QPoint at = slider->rect().center();
            QWheelEvent wheel(at, slider->mapToGlobal(at), {}, {0, action.b % 2 ? 120 : -120},
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(slider, &wheel);
            break;
        }
        case Kind::Key: {
            const auto& [key, modifiers] = focusKeys[action.b % std::size(focusKeys)];
            QTest::keyClick(window, key, modifiers);
            break;
        }
        case Kind::Type:
            ClickAt(form_->Edit1);
            QTest::keyClicks(form_->Edit1, typed[action.b % std::size(typed)]);
            if (action.a % 4 == 0) {  // text no single key makes, as an input method sends it
                QKeyEvent umlauts(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, "äöü ß €");
                QCoreApplication::sendEvent(form_->Edit1, &umlauts);
            }
            break;
        }
        rules_.Check(*form_);
    }

    std::string Describe(const Action& action) const {
        static const char* const names[] = {
            "click Start",  "click Pause/Weiter", "click Ende", "close request", "slider key",
            "slider click", "slider drag",        "wheel",      "key",           "type into Edit1"};
        return std::string(names[int(action.kind)]) + " " + std::to_string(action.a) + "/" +
               std::to_string(action.b) + ", depth " + std::to_string(form_->RunDepth()) + ", " +
               mood_->name;
    }

    // A click where the person sees the widget: the window sends it to whatever is there.
    void ClickAt(QWidget* widget) {
        QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {},
                          widget->mapTo(form_.get(), widget->rect().center()));
    }

    // A point along a slider, arrows and thumb included.
    QPoint SliderPoint(QScrollBar* slider, int where) const {
        const QRect r = slider->geometry();
        return {r.left() + where % r.width(), r.center().y()};
    }

    static constexpr Qt::Key sliderKeys[] = {Qt::Key_Left, Qt::Key_Right,  Qt::Key_Up,
                                             Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                                             Qt::Key_Home, Qt::Key_End};
    static constexpr std::pair<Qt::Key, Qt::KeyboardModifiers> focusKeys[] = {
        {Qt::Key_Tab, Qt::NoModifier},    {Qt::Key_Tab, Qt::ShiftModifier},
        {Qt::Key_Space, Qt::NoModifier},  {Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier},
        {Qt::Key_Left, Qt::NoModifier}};
    static inline const QString typed[] = {"0",      "1.5", "-3",    "abc", "99999999999",
                                           "\b\b\b", " ",   "2,000", "\t"};

    std::uint32_t seed_;
    long budget_;
    long done_ = 0;
    std::mt19937 random_;
    std::unique_ptr<TForm1> form_;
    FieldRules rules_;
    int programs_ = 0;
    int deepest_ = 0;
    bool ended_ = false;
    long passes_ = 0;
    int quietPasses_ = 0;  // passes to run before the next action
    const Mood* mood_ = &moods[0];
    int moodLeft_ = 0;  // actions left in this mood
};

long Argument(int argc, char** argv, const char* name, long fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::strtol(argv[i + 1], nullptr, 10);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(PrintCurrentAction);
#else
    for (const int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL})
        std::signal(signal, OnFatalSignal);
#endif
    const auto seed = static_cast<std::uint32_t>(Argument(argc, argv, "--seed", 2010));
    const long actions = Argument(argc, argv, "--actions", 100000);
    std::printf("abuse: seed %u, %ld actions\n", seed, actions);
    std::fflush(stdout);

    QApplication application(argc, argv);
    Abuse abuse(seed, actions);
    QTimer::singleShot(0, &application, [&] { abuse.Run(); });
    return QApplication::exec();
}
