/*
 * Warms the heap and caches the icons before the splash form is created and loaded.
 */
#include "browser/StartUp.h"

#include "browser/frmSplash.h"
#include "platform/HeapWarmUp.h"
#include "platform/StandardIcons.h"
#include "platform/SystemError.h"

#include <QMessageBox>

bool StartUp()
{
    platform::keepHeapMapped();
    platform::cacheStandardIcons();
    try {
        frmSplash::instance();
        return true;
    } catch (const platform::SystemError &error) {
        // instance() records the form before Form_Load throws, so this drops the half-loaded
        // splash.
        frmSplash::unload();
        QMessageBox::critical(nullptr, QStringLiteral("Wrenfold 2.5"),
                              QString::fromLocal8Bit(error.what()));
        return false;
    }
}
