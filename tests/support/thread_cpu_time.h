#pragma once
#include <QtGlobal>
#include <ctime>

// CPU time of the calling thread: what a piece of work costs, whatever else
// the machine is running (the wall clock counts the time other processes ran).
inline qint64 threadCpuNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}
