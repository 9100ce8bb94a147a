// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

// The address of the version file: the product site's, built in. Tests point the
// check at a server of their own; an empty address restores the built-in one.
QString updateCheckUrl();
void setUpdateCheckUrl(const QString &url);

// Whether the version file at that address offers another version than ours. Blocks for
// the length of one GET (its time-outs bound it); every failure counts as "no". Raising
// the cancel flag ends it early, with "no".
bool versionFileOffersUpdate(const QString &url, const std::atomic<bool> &cancel);

// The update check: one GET of the version file in a worker thread, so the window never
// waits for the server. The answer comes back on the owner's thread.
class UpdateChecker : public QObject {
    Q_OBJECT
  public:
    explicit UpdateChecker(QObject *parent = nullptr);
    // Cancels a check in flight and waits for its thread, which lets go within a few tens
    // of milliseconds: no thread outlives the checker.
    ~UpdateChecker() override;

    // Starts a check of the version file at updateCheckUrl(); nothing while one runs.
    void start();
    bool isRunning() const { return thread_ != nullptr; }

  signals:
    // The check is over; true when the server offers another version.
    void finished(bool updateOffered);

  private:
    void deliver(bool updateOffered);

    QThread *thread_ = nullptr;
    std::shared_ptr<std::atomic<bool>> cancel_;
};
