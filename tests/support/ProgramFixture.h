#pragma once

#include "support/HttpServer.h"
#include "support/PrintQt.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <set>
#include <string>
#include <vector>

class frmResult;
namespace platform {
class WebBrowser;
}

namespace testsupport {

// A fresh program for each test: a program folder of its own, a loopback server as the
// maker's server, empty lists and counts, no form loaded and a clock that makes the
// start-up's pause short. Message boxes that appear are recorded and closed.
class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString listPath() const;
    void writeList(const QByteArray &content) const;
    void serveList(const std::string &content);

    // The start-up as the program runs it; true when it reached the main window.
    bool startUp();

    QTemporaryDir folder;
    HttpServer server;
    QStringList messages;
};

// Unloads every form and clears the program-wide lists and counts.
void resetProgram();

// The engines whose boxes are ticked on the main window.
std::set<int> tickedEngines();

// Has the browser load the address and waits for the page; true when it loaded.
bool navigated(platform::WebBrowser *browser, const QString &url);

// A new result window, shown in the main window, whose page has loaded from the address.
frmResult *openResultWindowOn(const QString &url);

// Clicks the middle of the page as the user would, once the page has drawn itself: a click
// that comes before can go unseen.
void clickPage(platform::WebBrowser *browser);

// The browser windows that pages opened on their own, outside the main window.
std::vector<platform::WebBrowser *> popUpWindows();

} // namespace testsupport
