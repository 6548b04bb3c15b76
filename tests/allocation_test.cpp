// Memory in a steady run: the frame step allocates nothing, and a pass of the animation
// loop allocates nothing beyond what Qt's repaint of the drawing area takes and gives back.
// Counts every malloc, calloc, realloc and free of the main thread (operator new and
// Qt's containers end up there), so this test is built without the sanitizers, which
// replace the allocator themselves.
#include "Surface.h"
#include "Unit1.h"

#include <QtTest>

#include <cstddef>
#include <cstdint>

// glibc's own entry points, which the counting functions below pass every call on to.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

struct HeapCounts {
    long allocations = 0;
    long frees = 0;
};

thread_local HeapCounts mainThreadHeap;  // every thread counts its own; the test reads the main's

HeapCounts operator-(const HeapCounts& a, const HeapCounts& b) {
    return {a.allocations - b.allocations, a.frees - b.frees};
}

}  // namespace

extern "C" {
void* malloc(std::size_t size) {
    ++mainThreadHeap.allocations;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    ++mainThreadHeap.allocations;
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
    ++mainThreadHeap.allocations;
    return __libc_realloc(block, size);
}
void free(void* block) {
    if (block) ++mainThreadHeap.frees;
    __libc_free(block);
}
}

class AllocationTest : public QObject {
    Q_OBJECT

private slots:
    void frameStepAllocatesNothing() {
        WaveField field;
        field.BackgroundColor = clWhite;
        ResetWaves(field);
        auto surface = CreateSurface();
        ClearSurface(*surface);
        for (int frame = 0; frame < 300; ++frame) StepFrame(field, 40, *surface);  // warm up
        const HeapCounts before = mainThreadHeap;
        for (int frame = 0; frame < 1000; ++frame) StepFrame(field, 40, *surface);
        QCOMPARE((mainThreadHeap - before).allocations, 0L);
    }

    void steadyPassesAllocateOnlyWhatTheRepaintGivesBack() {
        constexpr int warmUp = 300, measured = 1600;  // 100 frames at 16 passes a frame
        TForm1 form;
        form.Clock = PassCountingClock{};  // a pass a refresh
        form.RefreshIntervalMs = 0;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.ScrollBar1->setValue(24);
        // The observer itself allocates nothing: it only counts and reads the counters.
        HeapCounts atStart, atEnd;
        int passes = 0, frames = 0, measuredFrames = 0;
        std::int32_t lastRadius = 0;
        form.PassObserver = [&] {
            ++passes;
            const bool frame = passes > 1 && Field.WaveRadius[1] != lastRadius;
            frames += frame;
            measuredFrames += frame && passes > warmUp && passes <= warmUp + measured;
            lastRadius = Field.WaveRadius[1];
            if (passes == warmUp) atStart = mainThreadHeap;
            if (passes == warmUp + measured) {
                atEnd = mainThreadHeap;
                Stopped = true;
            }
        };
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        form.PassObserver = nullptr;
        const HeapCounts loop = atEnd - atStart;
        QCOMPARE(frames, (warmUp + measured) / 16);
        QCOMPARE(measuredFrames, measured / 16);

        // The loop shows the Surface once a frame: as many bare repaints of the drawing area,
        // with no loop around them.
        const QImage image(reinterpret_cast<const uchar*>(Surface->Bits()), Surface->Width(),
                           Surface->Height(), QImage::Format_RGB32);
        const HeapCounts before = mainThreadHeap;
        for (int frame = 0; frame < measuredFrames; ++frame) form.PaintBox1->CopyImage(image);
        const HeapCounts repaints = mainThreadHeap - before;

        qInfo(
            "per frame: %.2f allocations and %.2f frees in the loop, %.2f and %.2f in a bare "
            "repaint",
            double(loop.allocations) / measuredFrames, double(loop.frees) / measuredFrames,
            double(repaints.allocations) / measuredFrames, double(repaints.frees) / measuredFrames);
        QCOMPARE(loop.allocations, repaints.allocations);  // the loop adds nothing of its own
        QCOMPARE(loop.frees, loop.allocations);            // and keeps nothing
    }
};

QTEST_MAIN(AllocationTest)
#include "allocation_test.moc"
