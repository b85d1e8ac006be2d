/*
 * Downloads an http or https address into a file, bounded by the shared limits. downloadToFile
 * checks the address and path and sets curl up once. fetch then opens a uniquely named part file
 * beside the target and configures a curl handle whose write callback streams the body into that
 * file while counting bytes against the cap. Only a transfer that ends cleanly with a 2xx status
 * commits: the file is flushed, closed and renamed over the target. On any other outcome,
 * PartFile's destructor unlinks the part file.
 */
#include "platform/Download.h"

#include <QFile>
#include <QRandomGenerator>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <new>
#include <unistd.h>

namespace platform {

namespace {

bool curlReady()
{
    static std::once_flag once;
    static bool ready = false;
    // call_once runs curl_global_init a single time even when several threads download at once; a
    // failed init is remembered, so every later download returns false without retrying.
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

// Only these reach curl: given a bare "host/path", curl would guess the protocol itself.
bool isWebAddress(const QString &url)
{
    // StrictMode leaves a malformed address invalid, which isValid rejects before the scheme and
    // host are judged.
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == u"http" || scheme == u"https")
        && !parsed.host().isEmpty();
}

QByteArray randomSuffix()
{
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix;
    for (int i = 0; i < 6; ++i)
        suffix += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return suffix;
}

// A new file beside the target that takes the target's place on commit and is removed
// otherwise.
class PartFile {
public:
    explicit PartFile(const QByteArray &target) : target(target)
    {
        // Up to 100 names are tried, but only a name collision (EEXIST) retries; O_EXCL guarantees
        // an existing file is never opened or truncated.
        for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
            path = target + '.' + randomSuffix();
            // 0666 so that the umask decides, as for any file the user's programs create
            descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (descriptor < 0 && errno != EEXIST)
                break;
        }
        created = descriptor >= 0;
    }

    ~PartFile()
    {
        if (descriptor >= 0)
            ::close(descriptor);
        // After a successful rename the part path no longer exists, so only an uncommitted file is
        // unlinked.
        if (created && !committed)
            ::unlink(path.constData());
    }

    PartFile(const PartFile &) = delete;
    PartFile &operator=(const PartFile &) = delete;

    bool opened() const { return descriptor >= 0; }

    bool write(const char *data, size_t size)
    {
        while (size > 0) {
            // A write may take fewer bytes than asked, so the loop advances past what was written;
            // EINTR retries, and zero or an error gives up.
            const ssize_t written = ::write(descriptor, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            data += written;
            size -= size_t(written);
        }
        return true;
    }

    bool commit()
    {
        // fsync comes before the rename so the target never names a file whose contents are not
        // yet on disk. The descriptor is cleared even when close fails, so the destructor does not
        // close it twice.
        const bool flushed = ::fsync(descriptor) == 0;
        const bool closed = ::close(descriptor) == 0;
        descriptor = -1;
        committed = flushed && closed && ::rename(path.constData(), target.constData()) == 0;
        return committed;
    }

private:
    QByteArray target;
    QByteArray path;
    int descriptor = -1;
    bool created = false;
    bool committed = false;
};

struct Transfer {
    PartFile &file;
    int64_t maxBytes;
    int64_t received = 0;
};

// A chunked body announces no length, so the size cap must also hold here.
size_t writeBody(char *data, size_t size, size_t count, void *userData)
{
    auto &transfer = *static_cast<Transfer *>(userData);
    const size_t bytes = size * count;
    // Comparing against the remaining budget avoids overflowing received + bytes. With 100 bytes
    // left and a 200-byte chunk, 200 > 100 returns 0, and curl ends the transfer with a write
    // error.
    if (int64_t(bytes) > transfer.maxBytes - transfer.received || !transfer.file.write(data, bytes))
        return 0; // anything but bytes aborts the transfer
    transfer.received += int64_t(bytes);
    return bytes;
}

bool configure(CURL *curl, const QByteArray &url, const DownloadLimits &limits, Transfer &transfer)
{
    // Every option is set before any result is checked, and one failure is enough to refuse the
    // transfer. FAILONERROR turns HTTP statuses of 400 and above into errors, and MAXFILESIZE
    // refuses an announced oversized body up front.
    const CURLcode results[] = {
        curl_easy_setopt(curl, CURLOPT_URL, url.constData()),
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https"),
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"),
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L),
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects),
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L),
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L),
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs),
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.stallBytesPerSecond),
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds),
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs),
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBytes)),
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeBody),
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer),
    };
    return std::all_of(std::begin(results), std::end(results),
                       [](CURLcode result) { return result == CURLE_OK; });
}

bool fetch(const QByteArray &url, const QByteArray &target, const DownloadLimits &limits)
{
    // The handle is cleaned up on every return path, including a bad_alloc thrown below.
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                   &curl_easy_cleanup);
    if (!curl)
        return false;
    PartFile file(target);
    if (!file.opened())
        return false;
    Transfer transfer{file, limits.maxBytes};
    if (!configure(curl.get(), url, limits, transfer) || curl_easy_perform(curl.get()) != CURLE_OK)
        return false;
    // A redirect status without a place to go ends the transfer without an error.
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    // Only 200–299 commits; otherwise the part file is removed and the target is left untouched.
    return status >= 200 && status < 300 && file.commit();
}

} // namespace

DownloadLimits &downloadLimits()
{
    // A single instance shared by every download; a change to it applies to the downloads that
    // follow.
    static DownloadLimits limits;
    return limits;
}

bool downloadToFile(const QString &url, const QString &path)
{
    try {
        // Short-circuit order means curl is initialised only for an acceptable address and a
        // non-empty path.
        return isWebAddress(url) && !path.isEmpty() && curlReady()
            && fetch(url.toUtf8(), QFile::encodeName(path), downloadLimits());
    } catch (const std::bad_alloc &) {
        return false;
    }
}

} // namespace platform
