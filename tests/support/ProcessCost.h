// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What this process has spent so far, for bounds on work: the wall clock also counts the
// time a busy machine makes the process wait, these do not. Linux only.

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <fstream>
#include <string>

// The time this process has worked, its threads together, in milliseconds.
inline std::int64_t cpuMilliseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// How many bytes this process (or only the calling thread) has read from files, pipes and
// sockets.
inline std::uint64_t bytesRead(bool thisThreadOnly = false)
{
    std::ifstream io(thisThreadOnly ? "/proc/thread-self/io" : "/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    ADD_FAILURE() << "no count of the bytes read in /proc/self/io";
    return 0;
}
