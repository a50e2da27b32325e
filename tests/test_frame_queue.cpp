// test_frame_queue.cpp -- the capture's frame queue: buffers go round in order, close ends only the
// ready list, abort ends both, and a waiting thread wakes when its list gets a frame.
#include "capture/frame_queue.h"
#include <gtest/gtest.h>
#include <ostream>
#include <thread>

constexpr int queue_frames = 3;

static void open_small(FrameQueue& q) { open_queue(q, queue_frames, 16, 4); }

TEST(FrameQueue, OpensEveryBufferFreeAtItsSizes)
{
    FrameQueue q;
    open_queue(q, queue_frames, 640 * 4, 1600);
    for (int i = 0; i < queue_frames; ++i) {
        QueuedFrame* f = take_frame(q, FrameList::free);
        ASSERT_EQ(f, &q.frames[std::size_t(i)]) << "buffer " << i;
        EXPECT_EQ(f->raw.size(), 640u * 4);
        EXPECT_EQ(f->samples.size(), 1600u);
    }
    EXPECT_TRUE(q.free.empty());
    EXPECT_TRUE(q.ready.empty());
}

TEST(FrameQueue, EachListGivesItsFramesOldestFirst)
{
    for (FrameList list : {FrameList::free, FrameList::ready}) {
        FrameQueue q;
        open_small(q);
        QueuedFrame* taken[queue_frames];
        for (QueuedFrame*& f : taken)
            f = take_frame(q, FrameList::free);
        for (int i : {2, 0, 1})
            put_frame(q, list, taken[i]);
        for (int i : {2, 0, 1})
            EXPECT_EQ(take_frame(q, list), taken[i]) << "list " << int(list);
        EXPECT_TRUE(q.free.empty() && q.ready.empty());
    }
}

// What take_frame gives for a list that holds frames_on_it frames, after close or abort or neither.
struct EndCase {
    FrameList list;
    bool closed, aborted;
    int frames_on_it;
    bool gives_frame;
};

static void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << (c.list == FrameList::free ? "free" : "ready") << (c.closed ? " closed" : "")
        << (c.aborted ? " aborted" : "") << " with " << c.frames_on_it;
}

class FrameQueueEnds : public testing::TestWithParam<EndCase> {};

TEST_P(FrameQueueEnds, TakeGivesAFrameOnlyWhileTheListRuns)
{
    const EndCase& c = GetParam();
    FrameQueue q;
    open_small(q);
    for (int i = 0; i < queue_frames - c.frames_on_it; ++i)   // what is left on the free list
        take_frame(q, FrameList::free);
    if (c.list == FrameList::ready) {
        while (!q.free.empty())
            put_frame(q, FrameList::ready, take_frame(q, FrameList::free));
    }
    if (c.closed)
        close_queue(q);
    if (c.aborted)
        abort_queue(q);
    QueuedFrame* f = take_frame(q, c.list);
    EXPECT_EQ(f != nullptr, c.gives_frame);
}

// Lists that would wait (open and empty) are left out: they have a test of their own below.
INSTANTIATE_TEST_SUITE_P(Cases, FrameQueueEnds,
                         testing::Values(EndCase{FrameList::free, false, false, 1, true},
                                         EndCase{FrameList::free, true, false, 1, true},   // close ends only ready
                                         EndCase{FrameList::free, false, true, 1, false},
                                         EndCase{FrameList::free, false, true, 0, false},
                                         EndCase{FrameList::ready, false, false, 1, true},
                                         EndCase{FrameList::ready, true, false, 1, true},   // drained before the end
                                         EndCase{FrameList::ready, true, false, 0, false},
                                         EndCase{FrameList::ready, false, true, 1, false},
                                         EndCase{FrameList::ready, true, true, 0, false}));

TEST(FrameQueue, AWriterWaitsForTheNextReadyFrameAndTheEnd)
{
    FrameQueue q;
    open_small(q);
    QueuedFrame* got[2] = {};
    std::thread writer([&] {
        got[0] = take_frame(q, FrameList::ready);
        got[1] = take_frame(q, FrameList::ready);   // waits again, until the close
    });
    QueuedFrame* f = take_frame(q, FrameList::free);
    put_frame(q, FrameList::ready, f);
    close_queue(q);
    writer.join();
    EXPECT_EQ(got[0], f);
    EXPECT_EQ(got[1], nullptr);
}

TEST(FrameQueue, TheDrawerWaitsForAFreeBufferOrTheAbort)
{
    FrameQueue q;
    open_small(q);
    QueuedFrame* first = take_frame(q, FrameList::free);
    for (int i = 1; i < queue_frames; ++i)
        take_frame(q, FrameList::free);
    QueuedFrame* got[2] = {};
    std::thread drawer([&] {
        got[0] = take_frame(q, FrameList::free);
        got[1] = take_frame(q, FrameList::free);   // waits again, until the abort
    });
    put_frame(q, FrameList::free, first);
    for (bool taken = false; !taken; std::this_thread::yield()) {   // the abort comes after the first take
        std::lock_guard<std::mutex> hold(q.lock);
        taken = q.free.empty();
    }
    abort_queue(q);
    drawer.join();
    EXPECT_EQ(got[0], first);
    EXPECT_EQ(got[1], nullptr);
}
