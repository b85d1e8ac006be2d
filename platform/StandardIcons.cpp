#include "platform/StandardIcons.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QProxyStyle>
#include <QStyleFactory>

namespace platform {

namespace {

class IconCachingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        if (option) // an option may change the drawing: nothing to share
            return QProxyStyle::standardIcon(icon, option, widget);
        auto cached = icons.constFind(icon);
        if (cached == icons.cend())
            cached = icons.insert(icon, QProxyStyle::standardIcon(icon, nullptr, widget));
        return *cached;
    }

private:
    mutable QHash<StandardPixmap, QIcon> icons;
};

} // namespace

void cacheStandardIcons()
{
    QStyle *current = QApplication::style();
    if (dynamic_cast<IconCachingStyle *>(current))
        return;
    // the same style, as the desktop or the command line chose it
    QApplication::setStyle(new IconCachingStyle(QStyleFactory::create(current->name())));
}

} // namespace platform
