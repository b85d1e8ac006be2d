/*
 * Starts programs through QProcess::startDetached; openAddress passes the address to xdg-open as
 * its one argument.
 */
#include "platform/ShellStart.h"

#include <QProcess>

namespace platform {

bool startDetached(const QString &program, const QStringList &arguments,
                   const QString &workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}

bool openAddress(const QString &address)
{
    return startDetached(QStringLiteral("xdg-open"), {address});
}

} // namespace platform
