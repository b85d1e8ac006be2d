#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Starts the program as a process of its own, without a shell, and does not wait for it.
// False when it could not be started.
bool startDetached(const QString &program, const QStringList &arguments,
                   const QString &workingFolder = QString());

// Opens an address with the desktop's own opener (xdg-open); false when that cannot be started.
bool openAddress(const QString &address);

} // namespace platform
