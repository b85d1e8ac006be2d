/*
 * Wraps POSIX file calls, throwing SystemError with the path and the system's error text when a
 * call fails unexpectedly. It also keeps a settable program folder and joins paths.
 */
#include "platform/Files.h"

#include "platform/SystemError.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string describe(const char *what, const QString &path, int error)
{
    return std::string(what) + " \"" + path.toStdString() + "\": " + std::strerror(error);
}

} // namespace

bool fileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0)
        return S_ISREG(info.st_mode);
    // A missing file or a non-folder on the way simply means no file; other errors, such as a
    // denied search, throw.
    if (errno == ENOENT || errno == ENOTDIR)
        return false;
    throw SystemError(describe("Cannot look for", path, errno));
}

void deleteFile(const QString &path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        throw SystemError(describe("Cannot delete", path, errno));
}

namespace {

QString &folderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

QString programFolder()
{
    const QString &folder = folderOverride();
    // An empty override means none, so setting the empty text restores the application's own
    // folder.
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void overrideProgramFolder(const QString &folder)
{
    folderOverride() = folder;
}

QString joinPath(const QString &folder, const QString &name)
{
    // "/" and "a" give "/a"; "/usr" and "a" give "/usr/a".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace platform
