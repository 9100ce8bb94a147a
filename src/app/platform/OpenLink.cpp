// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OpenLink.h"

#include "Links.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

LinkOpener &opener()
{
    static LinkOpener o;
    return o;
}

} // namespace

void OpenLink(const QString &url)
{
    if (opener()) {
        opener()(url);
        return;
    }
    (void)QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

void OpenLinkRow(int row, int part)
{
    OpenLink(QString::fromStdU16String(qirvan::linkPrefix(qirvan::link(row, part))));
}

void setLinkOpener(LinkOpener o)
{
    opener() = std::move(o);
}
