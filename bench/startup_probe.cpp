// Runs the program's start-up sequence and prints, in milliseconds, the time from the
// launcher's exec (its wall-clock reading in nanoseconds since the epoch, the first argument)
// to the end of the main window's first paint. Used by bench/startup.sh.
#include "Startup.h"
#include "VirtualKeyboar.h"
#include "platform/ErrorBox.h"
#include "qirvan/BuildSettings.h"

#include <QTimer>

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

class FirstPaint : public QObject {
public:
    explicit FirstPaint(long long start) : start_(start) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The children cover the window, so watch every widget's paint.
        if (event->type() == QEvent::Paint && !done_ && watched->isWidgetType()) {
            done_ = true;
            // Let the paint finish and reach the screen, then report.
            QTimer::singleShot(0, [this] {
                std::printf("%.1f\n", double(nowNs() - start_) / 1e6);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    long long start_;
    bool done_ = false;
};

} // namespace

int main(int argc, char **argv)
{
    const long long start = argc > 1 ? std::atoll(argv[1]) : nowNs();
    int qtArgc = 1;
    QirvanApplication app(qtArgc, argv);
    QApplication::setApplicationName(QString::fromUtf8(qirvan::settings::appTitle));
    createWindows();
    FirstPaint probe(start);
    app.installEventFilter(&probe);
    frmMain->show();
    QApplication::exec();
    destroyWindows();
    return 0;
}
