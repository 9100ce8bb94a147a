// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HttpGet.h"

#include "Version.h"

#include <QLibrary>
#include <QStringDecoder>

#include <curl/curl.h>

#include <memory>
#include <string_view>

namespace {

struct Sink {
    QByteArray body;
    std::size_t limit = 0;
    bool overLimit = false;
};

// Counts the body as it arrives: past the limit, returning short aborts the transfer,
// whatever length the server announced or not.
size_t writeBody(char *data, size_t size, size_t count, void *userdata)
{
    auto *sink = static_cast<Sink *>(userdata);
    const size_t length = size * count;
    if (length > sink->limit - std::size_t(sink->body.size())) {
        sink->overLimit = true;
        return 0;
    }
    try {
        sink->body.append(data, qsizetype(length));
    } catch (...) {
        return 0; // nothing may unwind through libcurl
    }
    return length;
}

// libcurl and the forty-odd libraries it brings would cost a noticeable part of the
// program's start-up, for one request made three seconds later: it is loaded then, once.
struct Curl {
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
};

const Curl *loadCurl()
{
    static const Curl *const api = []() -> const Curl * {
        static QLibrary library(QStringLiteral("curl"), 4);
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!library.load())
            return nullptr;
        auto symbol = [](const char *name, auto &pointer) {
            pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(library.resolve(name));
            return pointer != nullptr;
        };
        static Curl curl;
        decltype(&curl_global_init) globalInit = nullptr;
        const bool resolved =
            symbol("curl_global_init", globalInit) && symbol("curl_easy_init", curl.easy_init) &&
            symbol("curl_easy_setopt", curl.easy_setopt) && symbol("curl_easy_getinfo", curl.easy_getinfo) &&
            symbol("curl_easy_cleanup", curl.easy_cleanup) && symbol("curl_multi_init", curl.multi_init) &&
            symbol("curl_multi_add_handle", curl.multi_add_handle) &&
            symbol("curl_multi_remove_handle", curl.multi_remove_handle) &&
            symbol("curl_multi_perform", curl.multi_perform) && symbol("curl_multi_poll", curl.multi_poll) &&
            symbol("curl_multi_info_read", curl.multi_info_read) && symbol("curl_multi_cleanup", curl.multi_cleanup);
        if (!resolved || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return nullptr;
        return &curl;
    }();
    return api;
}

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// How often a transfer in progress looks at its cancel flag: a cancelled check lets go
// of the program within this time.
constexpr int cancelPollMs = 20;

// Runs the transfer to its end, or until the flag is raised. Gives libcurl's result, or
// CURLE_ABORTED_BY_CALLBACK when cancelled.
CURLcode perform(const Curl &api, CURL *easy, const std::atomic<bool> &cancel)
{
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(api.multi_init(), api.multi_cleanup);
    if (!multi || api.multi_add_handle(multi.get(), easy) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    for (;;) {
        if (cancel.load())
            break;
        int running = 0;
        if (api.multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            while (const CURLMsg *msg = api.multi_info_read(multi.get(), &left)) {
                if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy)
                    result = msg->data.result;
            }
            break;
        }
        if (api.multi_poll(multi.get(), nullptr, 0, cancelPollMs, nullptr) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
    }
    api.multi_remove_handle(multi.get(), easy);
    return result;
}

bool startsWith(const QByteArray &body, std::string_view prefix)
{
    return body.startsWith(QByteArrayView(prefix.data(), qsizetype(prefix.size())));
}

} // namespace

std::optional<HttpReply> HttpGet(const QString &url, std::size_t maxBodyBytes, const std::atomic<bool> &cancel)
{
    const Curl *api = loadCurl();
    if (!api)
        return std::nullopt;
    Easy easy(api->easy_init(), api->easy_cleanup); // released on every path
    if (!easy)
        return std::nullopt;
    CURL *curl = easy.get();
    Sink sink;
    sink.limit = maxBodyBytes;
    const QByteArray address = url.toUtf8();

    // Every setting matters (no proxy, no redirect): if one is refused, send nothing.
    bool set = true;
    auto option = [&](CURLoption opt, auto value) { set = set && api->easy_setopt(curl, opt, value) == CURLE_OK; };
    option(CURLOPT_URL, address.constData());
    option(CURLOPT_PROTOCOLS_STR, "http");
    option(CURLOPT_HTTPGET, 1L);
    option(CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    option(CURLOPT_PROXY, "");
    option(CURLOPT_NOPROXY, "*");
    option(CURLOPT_FOLLOWLOCATION, 0L);
    option(CURLOPT_HTTP_CONTENT_DECODING, 0L);
    option(CURLOPT_CONNECTTIMEOUT_MS, httpConnectTimeoutMs);
    option(CURLOPT_TIMEOUT_MS, httpTotalTimeoutMs);
    option(CURLOPT_NOSIGNAL, 1L);
    option(CURLOPT_WRITEFUNCTION, &writeBody);
    option(CURLOPT_WRITEDATA, static_cast<void *>(&sink));
    if (!set)
        return std::nullopt;

    const CURLcode result = perform(*api, curl, cancel);
    if (cancel.load())
        return std::nullopt;
    long status = 0;
    if (api->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status < 200 || status > 299)
        return std::nullopt;
    if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && sink.overLimit))
        return std::nullopt;

    HttpReply reply;
    reply.status = status;
    reply.overLimit = sink.overLimit;
    char *contentType = nullptr;
    if (api->easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        reply.contentType = contentType;
    reply.body = std::move(sink.body);
    return reply;
}

std::optional<QString> decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    const auto charset = qirvan::contentTypeCharset(std::string_view(contentType.constData(), contentType.size()));
    if (!charset)
        return QString::fromLatin1(body);
    QByteArray name = QByteArray::fromStdString(*charset).toLower();
    // Names of this machine's own encoding are no charset a server can mean.
    if (name.isEmpty() || name == "locale" || name == "system")
        return std::nullopt;
    // Without a byte-order mark, UTF-16 and UTF-32 are big-endian on the wire.
    if (name == "utf-16" && !startsWith(body, "\xFE\xFF") && !startsWith(body, "\xFF\xFE"))
        name = "utf-16be";
    if (name == "utf-32" && !startsWith(body, std::string_view("\x00\x00\xFE\xFF", 4)) &&
        !startsWith(body, std::string_view("\xFF\xFE\x00\x00", 4)))
        name = "utf-32be";
    QStringDecoder decoder(name.constData(), QStringConverter::Flag::ConvertInitialBom);
    if (!decoder.isValid())
        return std::nullopt;
    return QString(decoder.decode(body));
}
