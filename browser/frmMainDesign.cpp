/*
 * Builds the main window's controls: a grey panel, Picture1, above an area that holds the result
 * windows. The panel holds a row of picture buttons, a query row, three framed groups of engine
 * check boxes and a row of preset buttons. The constructor makes the panel and the area and sets
 * the panel to its frames-hidden height. It then builds the rows from top to bottom and sets the
 * tab order last. Each button's clicked signal goes to the frmMain handler with the same number,
 * and the engine boxes are kept in checks for Check to return.
 */
#include "browser/frmMain.h"

#include "browser/EngineLayout.h"
#include "browser/FormDesign.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>
#include <utility>
#include <vector>

using namespace design;

namespace {

// A back colour is set only when it is valid, so passing {} keeps the button's default background.
QPushButton *faceButton(QWidget *parent, const char *name, const char *face,
                        const twips::Rect &placement, const QColor &back)
{
    auto *button = newControl<QPushButton>(parent, name, placement);
    setFace(button, picture(face));
    if (back.isValid())
        setBackColour(button, back);
    return button;
}

} // namespace

// The order of steps matters: the row builders place their controls on Picture1, so the panel must
// exist first. setFocusOrder reads the check boxes through Check, so createEngineFrames must run
// before it.
frmMain::frmMain()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Wrenfold 2.5"));
    setWindowIcon(QIcon(picture("icon.png")));
    // the desktop's own font is too large for the designed sizes of the captions
    setFont(arial(8.25));
    // This is the restored size, in twips; the window then opens maximized.
    resize(twips::toPixels(10260), twips::toPixels(6090));
    setWindowState(Qt::WindowMaximized);

    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Picture1 = new QWidget(client);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFocusPolicy(Qt::TabFocus);
    setBackColour(Picture1, FormGrey);
    setForeColour(Picture1, Qt::black);
    mdiArea = new QMdiArea(client);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setBackground(QColor(128, 128, 128));
    layout->addWidget(Picture1);
    // A stretch of 1 gives the area all the height the panel does not take.
    layout->addWidget(mdiArea, 1);
    setCentralWidget(client);
    // With a height of 1335 twips, Frame2, whose top is at 1350, starts just past the panel's
    // edge, so the engine frames open hidden.
    twips::setHeight(Picture1, PanelFramesHidden);

    createToolbarRow();
    createQueryRow();
    createEngineFrames();
    createPresetRow();
    setFocusOrder();
}

void frmMain::createToolbarRow()
{
    // Each of these buttons is 435 twips high, which is PanelToolbarOnly, so shrinking the panel
    // to that height leaves only this row.
    Command1 = faceButton(Picture1, "Command1", "face-new.png", {0, 0, 975, 435}, FormGrey);
    Command2 = faceButton(Picture1, "Command2", "face-back.png", {960, 0, 1155, 435}, Qt::black);
    Command3 = faceButton(Picture1, "Command3", "face-forward.png", {2100, 0, 1575, 435}, FormGrey);
    Command4 = faceButton(Picture1, "Command4", "face-refresh.png", {3660, 0, 1245, 435}, FormGrey);
    Command5 = faceButton(Picture1, "Command5", "face-stop.png", {4890, 0, 825, 435}, FormGrey);
    Command11 = faceButton(Picture1, "Command11", "face-print.png", {5700, 0, 825, 435}, FormGrey);
    Command6 = faceButton(Picture1, "Command6", "face-about.png", {6510, 0, 1035, 435}, FormGrey);

    // The box and the label share the 435-twip row: the box takes the top 225 twips and the label
    // starts at 210. The box starts checked, and a result window refuses pop-ups only while it is
    // checked.
    chkFlickguard = newControl<QCheckBox>(Picture1, "chkFlickguard", {7560, 0, 1125, 225});
    chkFlickguard->setText(QStringLiteral("Flickguard"));
    chkFlickguard->setChecked(true);
    setBackColour(chkFlickguard, FormGrey);

    lblFlickguard = newControl<QLabel>(Picture1, "lblFlickguard", {7560, 210, 1125, 195});
    // The starting caption goes through the same method as later counts, so it looks the same.
    showFlickguarded(0);

    // The empty colour is invalid, so Command9 keeps the default background.
    Command9 = faceButton(Picture1, "Command9", "face-flickguard.png", {8730, 0, 1665, 435}, {});

    connect(Command1, &QPushButton::clicked, this, &frmMain::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmMain::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmMain::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmMain::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frmMain::Command5_Click);
    connect(Command11, &QPushButton::clicked, this, &frmMain::Command11_Click);
    connect(Command6, &QPushButton::clicked, this, &frmMain::Command6_Click);
    connect(Command9, &QPushButton::clicked, this, &frmMain::Command9_Click);
}

void frmMain::createQueryRow()
{
    txtSearch = newControl<QLineEdit>(Picture1, "txtSearch", {60, 600, 2865, 375});
    setBackColour(txtSearch, Qt::white);
    setForeColour(txtSearch, Qt::black);

    Command8 = faceButton(Picture1, "Command8", "face-search.png", {2910, 570, 1905, 465}, Qt::black);
    Command7 = faceButton(Picture1, "Command7", "sedown.png", {4800, 570, 2865, 465}, FormGrey);

    // Both labels are hidden; only their pictures are loaded here.
    sedown = newControl<QLabel>(Picture1, "sedown", {4320, 1110, 2805, 450});
    sedown->setPixmap(picture("sedown.png"));
    sedown->hide();
    seup = newControl<QLabel>(Picture1, "seup", {5520, 1140, 2805, 450});
    seup->setPixmap(picture("seup.png"));
    seup->hide();

    connect(Command8, &QPushButton::clicked, this, &frmMain::Command8_Click);
    connect(Command7, &QPushButton::clicked, this, &frmMain::Command7_Click);
}

void frmMain::createEngineFrames()
{
    // Frame3 ends at 4170 + 615 = 4785. Label2 starts at 4860, and the preset buttons end at 5100
    // + 435 = 5535. All of this fits within PanelFramesShown, 5595.
    Frame2 = newControl<QGroupBox>(Picture1, "Frame2", {120, 1350, 9705, 1815});
    Frame2->setTitle(QStringLiteral("Normal Searches"));
    Frame1 = newControl<QGroupBox>(Picture1, "Frame1", {120, 3240, 9705, 885});
    Frame1->setTitle(QStringLiteral("Shopping Searches"));
    Frame3 = newControl<QGroupBox>(Picture1, "Frame3", {120, 4170, 9705, 615});
    Frame3->setTitle(QStringLiteral("Audio Searches"));
    for (QGroupBox *frame : {Frame1, Frame2, Frame3}) {
        setBackColour(frame, FormGrey);
        setForeColour(frame, Qt::black);
    }

    const std::pair<QGroupBox *, EngineLayout::Group> frames[] = {
        {Frame2, EngineLayout::NormalSearches},
        {Frame1, EngineLayout::ShoppingSearches},
        {Frame3, EngineLayout::AudioSearches}};
    // Each check box is a child of its frame, so its placement from CheckPlacement is relative to
    // that frame. at() throws std::out_of_range for an engine number outside 1 to EngineCount. Any
    // slot that no group fills stays null.
    for (const auto &[frame, group] : frames) {
        for (int n = group.First; n <= group.Last; ++n) {
            const QByteArray name = "Check" + QByteArray::number(n);
            QCheckBox *box =
                newControl<QCheckBox>(frame, name.constData(), EngineLayout::CheckPlacement(n));
            setBackColour(box, FormGrey);
            checks.at(n - 1) = box;
        }
    }
}

void frmMain::createPresetRow()
{
    Label2 = newControl<QLabel>(Picture1, "Label2", {120, 4860, 6165, 180});
    Label2->setText(QStringLiteral("Note: Wrenfold limits you to using up to 25 search engines "
                                   "at a time due to memory purposes."));
    Label2->setFont(arial(6.75));
    setForeColour(Label2, QColor(255, 0, 0));
    // adjustSize fits the label to the text in the smaller 6.75 font.
    Label2->adjustSize();

    Command10 = faceButton(Picture1, "Command10", "face-default25.png", {120, 5100, 1635, 435}, FormGrey);
    Command12 = faceButton(Picture1, "Command12", "face-allshopping.png", {1740, 5100, 2055, 435}, FormGrey);
    Command13 = faceButton(Picture1, "Command13", "face-allmp3.png", {3780, 5100, 1275, 435}, FormGrey);

    connect(Command10, &QPushButton::clicked, this, &frmMain::Command10_Click);
    connect(Command12, &QPushButton::clicked, this, &frmMain::Command12_Click);
    connect(Command13, &QPushButton::clicked, this, &frmMain::Command13_Click);
}

// In FocusOrder, each entry is either an engine number or the Other marker. Each Other entry takes
// the next widget from others, in turn. The static_assert checks that others has OtherFocusStops
// entries. The tab order then links neighbours in pairs: for an order of Picture1, Check 1,
// Command1, it links Picture1 to Check 1 and Check 1 to Command1.
void frmMain::setFocusOrder()
{
    QWidget *const others[] = {Picture1,  Command1,  Command6,  Command2,      Command3,
                               Command4,  Command5,  Command7,  Command8,      txtSearch,
                               Command10, Command12, Command13, chkFlickguard, Command9,
                               Command11};
    static_assert(std::size(others) == EngineLayout::OtherFocusStops);
    std::vector<QWidget *> order;
    const auto *other = std::begin(others);
    for (int stop : EngineLayout::FocusOrder)
        order.push_back(stop == EngineLayout::Other ? *other++ : Check(stop));
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}
