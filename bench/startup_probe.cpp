// Runs the program's start-up sequence and prints, in milliseconds, the time from the
// launcher's exec (its wall-clock reading in nanoseconds since the epoch, the first
// argument) to the moment the main window's first frame has been painted and handed to
// the window system. Used by bench/startup.sh.
#include "Application.h"
#include "ErrorBox.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// Widgets paint and the frame is flushed inside the dispatch of one window-system event:
// the first dispatch that painted anything has, when it returns, put the frame on screen.
class ProbeApplication : public GuardedApplication {
  public:
    ProbeApplication(int &argc, char **argv, long long start) : GuardedApplication(argc, argv), start_(start) {}
    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool outermost = depth_++ == 0;
        if (event->type() == QEvent::Paint)
            painted_ = true;
        const bool result = GuardedApplication::notify(receiver, event);
        --depth_;
        if (outermost && painted_ && !reported_) {
            reported_ = true;
            std::printf("%.1f\n", double(nowNs() - start_) / 1e6);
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

} // namespace

int main(int argc, char **argv)
{
    const long long start = argc > 1 ? std::atoll(argv[1]) : nowNs();
    int qtArgc = 1;
    ProbeApplication qt(qtArgc, argv, start);
    Application app;
    app.start();
    return ProbeApplication::exec();
}
