// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorBox.h"

#include "Error.h"
#include "qirvan/BuildSettings.h"

#include <QMessageBox>

#include <exception>

namespace {

ErrorBoxPresenter &presenter()
{
    static ErrorBoxPresenter p;
    return p;
}

void showException()
{
    try {
        throw;
    } catch (const qirvan::Error &e) {
        showErrorBox(QString::fromUtf8(e.what()));
    } catch (const std::bad_alloc &) {
        showErrorBox(QStringLiteral("Mémoire insuffisante"));
    } catch (const std::exception &e) {
        showErrorBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showErrorBox(QStringLiteral("Erreur inconnue"));
    }
}

} // namespace

void showErrorBox(const QString &message)
{
    const std::u16string text = qirvan::errorBoxText(message.toStdU16String());
    const QString title = QString::fromUtf8(qirvan::settings::appTitle);
    if (presenter()) {
        presenter()(title, QString::fromStdU16String(text));
        return;
    }
    QMessageBox box(QMessageBox::Critical, title, QString::fromStdU16String(text), QMessageBox::Ok);
    box.exec();
}

void setErrorBoxPresenter(ErrorBoxPresenter p)
{
    presenter() = std::move(p);
}

void runGuarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        showException();
    }
}

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showException();
        return false;
    }
}
