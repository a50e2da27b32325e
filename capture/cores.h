// cores.h -- how many processors the capture may use: those of its affinity mask, so that under
// taskset it sizes its writer threads and ffmpeg's to the cores it has, not to the machine's.
#pragma once

int usable_cores();   // at least 1
