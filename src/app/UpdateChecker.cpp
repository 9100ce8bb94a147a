// SPDX-License-Identifier: GPL-3.0-or-later
#include "UpdateChecker.h"

#include "Version.h"
#include "platform/HttpGet.h"
#include "qirvan/BuildSettings.h"

#include <QThread>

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

void setUpdateCheckUrl(const QString &url)
{
    urlOverride() = url;
}

bool versionFileOffersUpdate(const QString &url, const std::atomic<bool> &cancel)
{
    try {
        const auto reply = HttpGet(url, qirvan::versionBodyLimit, cancel);
        if (!reply)
            return false;
        // A body past the limit cannot be our version: it offers another one.
        if (reply->overLimit)
            return true;
        const auto text = decodeBody(reply->body, reply->contentType);
        return text && qirvan::offersOtherVersion(text->toStdU16String());
    } catch (...) {
        return false; // the user is told nothing of a failed check
    }
}

UpdateChecker::UpdateChecker(QObject *parent) : QObject(parent)
{
}

UpdateChecker::~UpdateChecker()
{
    if (!thread_)
        return;
    cancel_->store(true);
    thread_->wait();
    delete thread_;
}

void UpdateChecker::start()
{
    if (thread_)
        return;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    // The worker keeps its own copies: it touches nothing of the checker's.
    thread_ = QThread::create([url = updateCheckUrl(), cancel = cancel_, self = this] {
        const bool offered = versionFileOffersUpdate(url, *cancel);
        if (cancel->load())
            return;
        QMetaObject::invokeMethod(
            self, [self, offered] { self->deliver(offered); }, Qt::QueuedConnection);
    });
    thread_->start();
}

void UpdateChecker::deliver(bool updateOffered)
{
    thread_->wait(); // it has posted this as its last act
    delete thread_;
    thread_ = nullptr;
    emit finished(updateOffered);
}
