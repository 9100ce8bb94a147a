#include "UpdateCheck.h"

#include "VirtualKeyboar.h"
#include "Version.h"
#include "platform/ErrorBox.h"
#include "platform/HttpGet.h"
#include "qirvan/BuildSettings.h"
#include "unitupdate.h"

#include <QTimer>

namespace {

QString &urlOverride()
{
    static QString url;
    return url;
}

} // namespace

QString updateCheckUrl()
{
    if (!urlOverride().isEmpty())
        return urlOverride();
    return QString::fromStdString(qirvan::versionFileUrl(qirvan::settings::siteHost));
}

void setUpdateCheckUrl(const QString &url) { urlOverride() = url; }

void TfrmMain::createTimer1()
{
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, guarded([this] { Timer1Timer(); }));
    Timer1->start();
}

void TfrmMain::Timer1Timer()
{
    Checkforupdate();
    Timer1->stop();
}

void TfrmMain::Checkforupdate()
{
    try {
        const auto reply = HttpGet(updateCheckUrl(), qirvan::versionBodyLimit);
        if (!reply)
            return;
        // A body past the limit cannot be our version: it offers another one.
        if (!reply->overLimit) {
            const auto text = decodeBody(reply->body, reply->contentType);
            if (!text || !qirvan::offersOtherVersion(text->toStdU16String()))
                return;
        }
        if (updateOffered_ || !Formupdate)
            return;
        updateOffered_ = true;
        Formupdate->show();
    } catch (...) {
        // The user is told nothing of a failed check, not even of one showing the window.
    }
}
