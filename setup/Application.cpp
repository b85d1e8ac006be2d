#include "setup/Application.h"

#include <QCoreApplication>

namespace setup {

void nameApplication()
{
    // The name, not the display name: the display name would be added to every window's caption.
    QCoreApplication::setApplicationName(QStringLiteral("Wrenfold 2.5"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.00"));
}

} // namespace setup
