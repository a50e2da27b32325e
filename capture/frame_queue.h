// frame_queue.h -- frames drawn ahead on the main thread and handed to the threads that write them:
// a fixed set of buffers passed between a free list and a ready list. The main thread takes free
// buffers and puts them ready; writer threads take ready ones and put them back free.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

struct QueuedFrame {
    std::int64_t number = 0;             // the output's frame number, from 0
    std::vector<unsigned char> raw;      // the screen as it lies (raw_frame_bytes)
    std::vector<std::int16_t> samples;   // the frame's sound, interleaved stereo
};

enum class FrameList {
    free,    // buffers to draw into
    ready,   // drawn frames, oldest first, for the writers
};

struct FrameQueue {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<QueuedFrame> frames;   // made once by open_queue, never resized after
    std::deque<QueuedFrame*> free, ready;
    bool closed = false;    // no more frames will be put ready
    bool aborted = false;   // a writer failed: nobody waits any more
};

void open_queue(FrameQueue& queue, int count, std::size_t raw_bytes, std::size_t sample_count);

// The first frame on the list, waiting until there is one. Null once the queue is aborted, and
// for the ready list also once it is closed and empty.
QueuedFrame* take_frame(FrameQueue& queue, FrameList list);

// Puts the frame at the end of the list and wakes the waiters.
void put_frame(FrameQueue& queue, FrameList list, QueuedFrame* frame);

void close_queue(FrameQueue& queue);   // the main thread has put its last frame
void abort_queue(FrameQueue& queue);   // wakes every waiter; take_frame gives null from now on
