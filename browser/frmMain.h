#pragma once

#include "browser/Module1.h"
#include "browser/SingleForm.h"

#include <QMainWindow>

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;

namespace EngineLayout {
struct Group;
}

namespace platform {
class WebBrowser;
}

// The main window: the top panel with toolbar, query row and engine frames over the area
// that holds the result windows.
class frmMain : public QMainWindow, public SingleForm<frmMain> {
    Q_OBJECT

public:
    frmMain();

    void Form_Load();
    void checknone();

    // The engine check box of engine n, 1 to Module1::EngineCount.
    QCheckBox *Check(int n) const { return checks.at(n - 1); }

    void TileVertically();

    // lblFlickguard's caption for the count of refused pop-ups; the label fits it.
    void showFlickguarded(int16_t count);

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();

    // Heights of Picture1, in twips: the rows below the panel's edge are cut off.
    static constexpr float PanelToolbarOnly = 435; // what a search leaves
    static constexpr float PanelFramesHidden = 1335; // the toolbar and query rows
    static constexpr float PanelFramesShown = 5595; // the whole panel, by the engines button
    // New shows the whole panel with a figure of its own, two pixels more below the preset
    // buttons than the engines button gives; the window has always looked so after New.
    static constexpr float PanelFramesShownByNew = 5625;

    int16_t se = 0;

    QWidget *Picture1;
    QMdiArea *mdiArea;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;
    QPushButton *Command4;
    QPushButton *Command5;
    QPushButton *Command6;
    QPushButton *Command7;
    QPushButton *Command8;
    QPushButton *Command9;
    QPushButton *Command10;
    QPushButton *Command11;
    QPushButton *Command12;
    QPushButton *Command13;
    QCheckBox *chkFlickguard;
    QLabel *lblFlickguard;
    QLineEdit *txtSearch;
    QLabel *sedown;
    QLabel *seup;
    QGroupBox *Frame1;
    QGroupBox *Frame2;
    QGroupBox *Frame3;
    QLabel *Label2;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    platform::WebBrowser *ActiveBrowser() const;
    void createToolbarRow();
    void createQueryRow();
    void createEngineFrames();
    void createPresetRow();
    void setFocusOrder();
    void tickGroup(const EngineLayout::Group &group);

    std::array<QCheckBox *, Module1::EngineCount> checks{};
};
