#pragma once

// Drives the animation loop from inside: actions queued for a given pass are handled by
// that loop's own event processing, where a person's clicks and keys would be.

#include "Unit1.h"

#include <QAbstractButton>
#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// Watches the loop pass by pass and queues actions for the event processing of the pass
// after the one named, so they are handled where a person's clicks would be. The loop's clock
// moves one pass a refresh, and the refreshes follow one another without a wait.
class LoopWatch {
public:
    explicit LoopWatch(TForm1& form) : form_(form) {
        form.PassObserver = [this] { OnPass(); };
        form.Clock = PassCountingClock{};
        form.RefreshIntervalMs = 0;
    }
    ~LoopWatch() {
        form_.PassObserver = nullptr;
        form_.Clock = nullptr;
        form_.RefreshIntervalMs.reset();
    }

    void After(int pass, std::function<void()> action) {
        actions_.emplace(pass, std::move(action));
    }

    int passes = 0;
    std::vector<int> framePasses;  // the passes that computed a frame
    int deepest = 0;               // the deepest nesting of loops seen

private:
    void OnPass() {
        ++passes;
        // No frame is due on a loop's first pass, so that pass sets the baseline.
        if (passes > 1 && Field.WaveRadius[1] != lastRadius_) framePasses.push_back(passes);
        lastRadius_ = Field.WaveRadius[1];
        deepest = std::max(deepest, form_.RunDepth());
        const auto [first, last] = actions_.equal_range(passes);
        for (auto it = first; it != last; ++it)
            QMetaObject::invokeMethod(&form_, it->second, Qt::QueuedConnection);
        if (passes > 100000) Stopped = true;  // a script that never stops the loop
    }

    TForm1& form_;
    std::int32_t lastRadius_ = 0;
    std::multimap<int, std::function<void()>> actions_;
};

inline void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
