// The floor for bench/startup.sh: an empty Qt Widgets window of the main window's size
// (835 × 552), timed by the same method as startup_probe.cpp. Prints, in milliseconds,
// the time from the launcher's exec (its wall-clock reading in nanoseconds since the
// epoch, the first argument) to the moment the window's first frame has been painted
// and handed to the window system.
#include <QApplication>
#include <QWidget>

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
class ProbeApplication : public QApplication {
  public:
    ProbeApplication(int &argc, char **argv, long long start) : QApplication(argc, argv), start_(start) {}
    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool outermost = depth_++ == 0;
        if (event->type() == QEvent::Paint)
            painted_ = true;
        const bool result = QApplication::notify(receiver, event);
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
    ProbeApplication app(qtArgc, argv, start);
    QWidget window;
    window.resize(835, 552);
    window.show();
    QApplication::exec();
    return 0;
}
