// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTest>

#include <cstdint>
#include <ctime>

// Whether the condition still holds after `ms` milliseconds of the event loop turning: how
// a test shows that something does not happen. The moment is as long as what it watches
// for would take to come; false as soon as the condition fails.
template <typename Condition> bool staysTrue(Condition condition, int ms)
{
    return condition() && !QTest::qWaitFor([&] { return !condition(); }, ms);
}

// The time this process has worked, in milliseconds. Bounds on work are put on it: the
// wall clock also counts the time a busy machine makes the process wait for a core.
inline std::int64_t cpuMilliseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}
