#pragma once

#include <QString>

#include <cstdint>

namespace platform {

// Bounds that keep a download from holding the program for ever.
struct DownloadLimits {
    long connectTimeoutMs = 10000;
    long stallSeconds = 15;          // abort when slower than stallBytesPerSecond this long
    long stallBytesPerSecond = 16;
    long totalTimeoutMs = 60000;
    int64_t maxBytes = 16 * 1024 * 1024;
    long maxRedirects = 5;
};

// The bounds every download uses; tests shorten them.
DownloadLimits &downloadLimits();

// Downloads an http or https address to the file at path, blocking until it ends. The file
// is written beside the target and renamed over it only when the whole body arrived, so a
// failed download leaves the path as it was and no partial file.
bool downloadToFile(const QString &url, const QString &path);

} // namespace platform
