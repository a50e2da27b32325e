// frame_queue.cpp -- one mutex and one condition variable; the lists hold pointers into frames.
#include "capture/frame_queue.h"

// Circulates pointers to a fixed set of buffers, so frame data is never copied between threads.
// Call open_queue once, before other threads use the queue: it takes no lock, and it sizes the
// vector before storing addresses into it.
void open_queue(FrameQueue& q, int count, std::size_t raw_bytes, std::size_t sample_count)
{
    q.frames.resize(std::size_t(count));
    for (QueuedFrame& f : q.frames) {
        f.raw.resize(raw_bytes);
        f.samples.resize(sample_count);
        q.free.push_back(&f);
    }
}

static std::deque<QueuedFrame*>& frames_of(FrameQueue& q, FrameList list)
{
    return list == FrameList::free ? q.free : q.ready;
}

QueuedFrame* take_frame(FrameQueue& q, FrameList list)
{
    std::deque<QueuedFrame*>& frames = frames_of(q, list);
    // Only the ready list ends with the queue: the main thread takes no free buffer after closing.
    const bool ends_on_close = list == FrameList::ready;
    std::unique_lock<std::mutex> hold(q.lock);
    q.changed.wait(hold, [&] { return q.aborted || (ends_on_close && q.closed) || !frames.empty(); });
    if (q.aborted || frames.empty())
        return nullptr;
    QueuedFrame* f = frames.front();
    frames.pop_front();
    return f;
}

void put_frame(FrameQueue& q, FrameList list, QueuedFrame* f)
{
    {
        std::lock_guard<std::mutex> hold(q.lock);
        frames_of(q, list).push_back(f);
    }
    q.changed.notify_all();
}

static void raise_flag(FrameQueue& q, bool FrameQueue::*flag)
{
    {
        std::lock_guard<std::mutex> hold(q.lock);
        q.*flag = true;
    }
    q.changed.notify_all();
}

void close_queue(FrameQueue& q) { raise_flag(q, &FrameQueue::closed); }

void abort_queue(FrameQueue& q) { raise_flag(q, &FrameQueue::aborted); }
