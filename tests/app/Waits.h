// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTest>

// Whether the condition still holds after `ms` milliseconds of the event loop turning: how
// a test shows that something does not happen. The moment is as long as what it watches
// for would take to come; false as soon as the condition fails.
template <typename Condition> bool staysTrue(Condition condition, int ms)
{
    return condition() && !QTest::qWaitFor([&] { return !condition(); }, ms);
}
