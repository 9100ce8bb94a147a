// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstddef>
#include <optional>

// A reply with a 2xx status.
struct HttpReply {
    long status = 0;
    QByteArray contentType;
    QByteArray body;
    // The body went past the limit and was not read any further.
    bool overLimit = false;
};

// The update check waits this long at most, so a dead network holds the window for
// a few seconds only.
inline constexpr long httpConnectTimeoutMs = 3000; // name resolution and connection
inline constexpr long httpTotalTimeoutMs = 4000;   // the whole request

// One blocking HTTP/1.1 GET (run it off the window's thread), straight to the server: no proxy (not even one from the
// environment), no redirect followed, no header, cookie or credential of our own, the
// body left as sent. Gives the reply when its status is 2xx and nothing on any failure
// (resolution, connection, time-out, another status, a broken transfer). A body past
// maxBodyBytes stops the transfer; the reply is then marked overLimit. Raising the
// cancel flag, from any thread, ends the transfer within a few tens of milliseconds and
// gives nothing.
std::optional<HttpReply> HttpGet(const QString &url, std::size_t maxBodyBytes, const std::atomic<bool> &cancel);

// The body as text, by the charset its Content-Type names, or ISO-8859-1 (one
// character per byte) when it names none. Nothing for a charset we do not know. A
// byte-order mark is part of the body and stays in the text.
std::optional<QString> decodeBody(const QByteArray &body, const QByteArray &contentType);
