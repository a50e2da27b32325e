// output.h -- where the frames go while the main thread draws ahead: a video file made by ffmpeg
// (one writer thread feeding it) or a folder of PNG frames (several threads compressing them).
// A video is written under a temporary name beside the chosen one and renamed only when complete.
// Only these functions touch an Output; the main thread calls them all.
#pragma once
#include "capture/encoder.h"
#include "capture/frame_files.h"
#include "capture/frame_queue.h"
#include "capture/options.h"
#include "capture/yuv.h"
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Watch settings for the writers: how long ffmpeg may read nothing, and the stop flag.
struct OutputWatch {
    std::int64_t stall_ns;
    const std::atomic<int>* stop;   // set by a signal handler, read by every thread
};

struct Output {
    OutputKind kind = OutputKind::mp4;
    std::string path;                // the chosen file or folder
    std::string temp_path;           // video: where ffmpeg writes until it has finished
    int scale = 1;                   // frames-only: the PNG's enlargement
    bool force_clear = false;        // frames-only: clear this tool's earlier files first
    bool made_folder = false;        // frames-only: the folder is this capture's own
    const char* pixel_format = "";   // what ffmpeg is told the frames are
    bool convert = false;            // raw frames become rgb24 before ffmpeg sees them
    bool yuv = false;                // raw frames become Y'CbCr in layout before ffmpeg sees them
    YuvLayout layout{1, false};
    Encoder encoder;
    WavFile wav;   // frames-only
    FrameQueue queue;
    std::vector<std::thread> writers;
    std::atomic<std::int64_t> written{0};   // frames handed over whole (video) or saved (frames)
    std::mutex failure_lock;
    std::string failure;   // the first writer failure, empty while all is well
    OutputWatch watch{};
};

// Opens the output the options name (path already chosen) and starts its writers. 1 on success;
// 0 with a reason in error and nothing left behind.
int open_output(Output& output, const CaptureOptions& options, const std::string& path, const OutputWatch& watch,
                std::string& error);

// A buffer for the next frame; null when a writer has failed (see output_failure).
QueuedFrame* next_frame_buffer(Output& output);

// Queues a drawn frame (the soundtrack of a frame folder is appended here, in order); 0 on failure.
int queue_frame(Output& output, QueuedFrame* frame);

// The first writer failure, or empty.
std::string output_failure(Output& output);

// No more frames: lets the writers finish, completes the file and gives it its name. 1 on success;
// 0 with a reason in error, the temporary file removed and an earlier file of the name untouched.
int finish_output(Output& output, std::int64_t finish_wait_ns, std::string& error);

// Gives up: ends the writers and ffmpeg, removes the temporary files, and the frame folder when
// this capture made it and it is still empty.
void abandon_output(Output& output);
