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

QueuedFrame* take_free(FrameQueue& q)
{
    std::unique_lock<std::mutex> hold(q.lock);
    q.changed.wait(hold, [&] { return q.aborted || !q.free.empty(); });
    if (q.aborted)
        return nullptr;
    QueuedFrame* f = q.free.front();
    q.free.pop_front();
    return f;
}

void put_ready(FrameQueue& q, QueuedFrame* f)
{
    {
        std::lock_guard<std::mutex> hold(q.lock);
        q.ready.push_back(f);
    }
    // Takers of both lists wait on one condition, so waking a single thread could pick one that
    // cannot proceed.
    q.changed.notify_all();
}

QueuedFrame* take_ready(FrameQueue& q)
{
    std::unique_lock<std::mutex> hold(q.lock);
    q.changed.wait(hold, [&] { return q.aborted || q.closed || !q.ready.empty(); });
    // Closing still lets the ready frames drain, while an abort drops them.
    if (q.aborted || q.ready.empty())
        return nullptr;
    QueuedFrame* f = q.ready.front();
    q.ready.pop_front();
    return f;
}

void give_back(FrameQueue& q, QueuedFrame* f)
{
    {
        std::lock_guard<std::mutex> hold(q.lock);
        q.free.push_back(f);
    }
    q.changed.notify_all();
}

void close_queue(FrameQueue& q)
{
    {
        std::lock_guard<std::mutex> hold(q.lock);
        q.closed = true;
    }
    q.changed.notify_all();
}

void abort_queue(FrameQueue& q)
{
    {
        // Set under the lock, so a waiter cannot miss it between its test and its sleep.
        std::lock_guard<std::mutex> hold(q.lock);
        q.aborted = true;
    }
    q.changed.notify_all();
}
