// cores.cpp -- sched_getaffinity's count, or the online processors if it fails.
#include "capture/cores.h"
#include <sched.h>
#include <thread>

int usable_cores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    const int online = int(std::thread::hardware_concurrency());
    return online > 0 ? online : 1;
}
