// frame_queue.h -- frames drawn ahead on the main thread and handed to the threads that write them:
// a fixed set of buffers passed between a free list and a ready list. The main thread takes free
// buffers and puts them ready; writer threads take ready ones and give them back.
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

struct FrameQueue {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<QueuedFrame> frames;   // made once by open_queue, never resized after
    std::deque<QueuedFrame*> free, ready;
    bool closed = false;    // no more frames will be put ready
    bool aborted = false;   // a writer failed: nobody waits any more
};

void open_queue(FrameQueue& queue, int count, std::size_t raw_bytes, std::size_t sample_count);

// A buffer to draw into; null once the queue is aborted.
QueuedFrame* take_free(FrameQueue& queue);
void put_ready(FrameQueue& queue, QueuedFrame* frame);

// The oldest ready frame; null when the queue is closed and empty, or aborted.
QueuedFrame* take_ready(FrameQueue& queue);
void give_back(FrameQueue& queue, QueuedFrame* frame);

void close_queue(FrameQueue& queue);   // the main thread has put its last frame
void abort_queue(FrameQueue& queue);   // wakes every waiter; take_free and take_ready give null
