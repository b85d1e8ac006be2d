/*
 * Checks that a widget really reaches the display, and closes windows as a window manager would,
 * by speaking X11 through Qt's xcb connection. onScreen waits in turn for Qt's exposure, the X
 * mapping and, for a child widget, an unobscured region; each step names the one that failed. When
 * the application runs without X, the X check passes without asking, and closeFromWindowManager
 * fails the test instead of sending anything.
 */
#include "support/OnScreen.h"

#include "support/Wait.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace testsupport {

namespace {

xcb_connection_t *xConnection()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // Null when the platform is not xcb, which makes the X checks pass.
    return x11 ? x11->connection() : nullptr;
}

// True when the X server has the window mapped with all its ancestors, or when there is no
// X server to ask.
bool viewableOnX(const QWidget *window)
{
    xcb_connection_t *connection = xConnection();
    if (!connection)
        return true;
    // winId creates the native window when the widget has none yet.
    const auto id = static_cast<xcb_window_t>(window->winId());
    // xcb allocates the reply with malloc and it is freed here; a null reply, as for a window that
    // has gone, counts as not viewable.
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id),
                                        nullptr),
        &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, strlen(name), name),
                              nullptr),
        &std::free);
    // XCB_ATOM_NONE when the request fails; only_if_exists is 0, so an unknown name is created
    // rather than refused.
    return reply ? reply->atom : XCB_ATOM_NONE;
}

} // namespace

::testing::AssertionResult onScreen(QWidget *widget, int timeoutMs)
{
    if (!widget)
        return ::testing::AssertionFailure() << "there is no window";
    QWidget *window = widget->window();
    const char *name = widget->metaObject()->className();
    if (!QTest::qWaitForWindowExposed(window, timeoutMs))
        return ::testing::AssertionFailure() << name << " is not exposed";
    if (!waitFor([window] { return viewableOnX(window); }, timeoutMs))
        return ::testing::AssertionFailure() << name << " is not mapped on the X server";
    // A top-level window is judged by the two steps above alone; visibleRegion only matters for a
    // widget inside its window.
    if (widget != window
        && !waitFor([widget] { return !widget->visibleRegion().isEmpty(); }, timeoutMs))
        return ::testing::AssertionFailure() << name << " is hidden inside its window";
    return ::testing::AssertionSuccess();
}

void closeFromWindowManager(const QWidget *window)
{
    xcb_connection_t *connection = xConnection();
    // ASSERT_TRUE returns from this void function, so without a connection nothing is sent.
    ASSERT_TRUE(connection) << "closing from the window manager needs an X server";
    // Zeroed so the padding and the unused data words go out as zero.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window->winId());
    message.type = atom(connection, "WM_PROTOCOLS");
    // The standard delete request: a WM_PROTOCOLS message whose first datum is WM_DELETE_WINDOW,
    // the same one a window manager sends for the close box.
    message.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // Sent to the window itself with an empty event mask, so the X server delivers it to the
    // client that created the window, this application.
    xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&message));
    // Without the flush the request could sit in xcb's output buffer.
    xcb_flush(connection);
}

} // namespace testsupport
