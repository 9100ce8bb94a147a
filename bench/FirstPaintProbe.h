// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The start-up probes' clock: the time from the launcher's exec (its wall-clock reading in
// nanoseconds since the epoch, the probe's first argument) to the moment the first window's
// first frame has been painted and handed to the window system, printed in milliseconds.

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <ctime>

inline long long probeNowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// The launcher's clock reading, or now when the probe was started by hand.
inline long long probeStart(int argc, char **argv)
{
    return argc > 1 ? std::atoll(argv[1]) : probeNowNs();
}

// The application object of a probe, over the program's own (Base). Widgets paint and the
// frame is flushed inside the dispatch of one window-system event: the first dispatch
// that painted anything has, when it returns, put the frame on screen.
template <typename Base> class FirstPaintProbe : public Base {
  public:
    FirstPaintProbe(int &argc, char **argv, long long start) : Base(argc, argv), start_(start) {}
    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool outermost = depth_++ == 0;
        if (event->type() == QEvent::Paint)
            painted_ = true;
        const bool result = Base::notify(receiver, event);
        --depth_;
        if (outermost && painted_ && !reported_) {
            reported_ = true;
            std::printf("%.1f\n", double(probeNowNs() - start_) / 1e6);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
        return result;
    }

  private:
    long long start_;
    int depth_ = 0;
    bool painted_ = false;
    bool reported_ = false;
};
