#include "messages/status_board_screen.h"

#include "messages/status_board.h"
#include "platform/user_store.h"
#include "shell/app_context.h"
#include "shell/command_frame.h"
#include "shell/controls/widget_kit.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

const QString Section = QStringLiteral("DL");

// What each box shows before the screen opens. Only the address's "0" and Text12's "ABCDE" matter:
// restoring an equal text is no change, so it neither stores an address nor sends the segment.
struct DesignText {
    int box;
    const char* text;
};
constexpr DesignText DesignTexts[] = {
    {1, ""},
    {5, "ABCDE"},
    {6, "ABCDE"},
    {7, "ABCDEFGH"},
    {11, "ABCDE"},
    {12, "ABCDE"},
    {13, "ABCDEFGH"},
    {17, "ABCDE"},
    {18, "ABCDE"},
    {19, "ABCDEFGH"},
    {23, "ABCDE"},
    {24, "ABCDE"},
    {25, "ABCDEFGHIJ"},
    {29, "ABCDE"},
    {30, "ABCDE"},
    {2, "STATUS BOARD"},
    {3, "ACTUAL"},
    {4, "EXERCISE"},
    {8, "START TIME"},
    {9, "STOP TIME"},
};

int pixels(int twips) {
    return twips / UserStore::TwipsPerPixel;
}

// The widest of the ordinary capitals in `font`: a field as wide as its count of them shows any
// text of capitals whole.
QChar widestCapital(const QFont& font) {
    const QFontMetricsF metrics(font);
    QChar widest = u'A';
    for (char16_t c = u'B'; c <= u'Z'; ++c)
        if (metrics.horizontalAdvance(QChar(c)) > metrics.horizontalAdvance(widest))
            widest = QChar(c);
    return widest;
}

const BoardField* fieldOf(int box) {
    for (const BoardField& field : boardFields())
        if (field.box == box)
            return &field;
    return nullptr;
}

} // namespace

StatusBoardScreen::StatusBoardScreen(QWidget* parent)
    : DeviceScreen(QStringLiteral("FrmMatrix1"), QStringLiteral("Matrix1"), ScreenPolicy{}, parent) {
    // A normal window; its contents keep their places and sizes whatever its size.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("board"));
    auto* grid = new QGridLayout(content);

    for (const DesignText& design : DesignTexts) {
        auto* box = new QLineEdit(QString::fromLatin1(design.text), content);
        box->setObjectName(QStringLiteral("Text%1").arg(design.box));
        box->setAlignment(Qt::AlignCenter);
        m_boxes.insert(design.box, box);
        if (const BoardField* field = fieldOf(design.box)) {
            // Holds its limit however the text gets in: a longer stored text opens cut.
            box->setMaxLength(field->width);
            setTextFont(box, {12, true, QStringLiteral("Arial")});
            const QString full(field->width, widestCapital(box->font()));
            box->setMinimumWidth(
                std::max(pixels(field->width == 20 ? 3675 : 1575), lineBoxWidthFor(box, full)));
            box->installEventFilter(this);
        } else {
            setTextFont(box, {design.box == 2 ? 14.25 : 12, design.box == 2, QStringLiteral("Arial")});
            box->setMinimumWidth(pixels(design.box == 2 ? 6495 : 1755));
        }
    }

    grid->addWidget(box(2), 0, 0, 1, 3, Qt::AlignHCenter);
    grid->addWidget(box(3), 1, 1);
    grid->addWidget(box(4), 1, 2);
    int row = 2;
    for (const BoardField& field : boardFields()) {
        if (field.box == 25) {
            grid->addWidget(box(8), row, 1); // the last row has headings of its own
            grid->addWidget(box(9), row, 2);
            ++row;
        }
        const int column = field.width == 20 ? 0 : (field.firstSegment % 4 == 3 ? 1 : 2);
        grid->addWidget(box(field.box), row, column);
        if (column == 2)
            ++row;
    }

    addressBox()->setMaxLength(2); // a longer stored address opens cut, too
    setTextFont(addressBox(), {12, false, QStringLiteral("MS Sans Serif")});
    auto* instruction = makeLabel(content, QStringLiteral("Label1"),
                                  QStringLiteral("Press the Enter key after each field to send the text."),
                                  {9.75, true, QStringLiteral("Arial")});
    instruction->setWordWrap(true);
    instruction->setMaximumWidth(pixels(2715));
    grid->addWidget(addressRow(), row, 0);
    grid->addWidget(instruction, row, 1);
    grid->addWidget(exitButton(), row, 2, Qt::AlignHCenter);
    grid->addWidget(ipAndNameLabel(), row + 1, 0, 1, 3, Qt::AlignHCenter);

    content->adjustSize();
    content->setFixedSize(content->sizeHint());
    content->move(0, 0);
    resize(std::max(content->width(), pixels(8460)), std::max(content->height(), pixels(6120)));

    storeAddressOnChange(&SpacePaddedAddress);
    // Connected after the design texts are in, so only a different restored text sends.
    connect(box(LiveFieldBox), &QLineEdit::textChanged, this, [this] { sendField(LiveFieldBox); });
}

StatusBoardScreen::~StatusBoardScreen() = default;

void StatusBoardScreen::restoreSettings() {
    for (const BoardField& field : boardFields())
        box(field.box)->setText(app().read(Section, boardKey(field.box)));
    for (int heading : boardHeadings())
        box(heading)->setText(app().read(Section, boardKey(heading)));
}

void StatusBoardScreen::saveSettings() {
    for (const BoardField& field : boardFields())
        app().write(Section, boardKey(field.box), box(field.box)->text());
    for (int heading : boardHeadings())
        app().write(Section, boardKey(heading), box(heading)->text());
}

bool StatusBoardScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return DeviceScreen::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return DeviceScreen::eventFilter(watched, event);
    // Enter never reaches the box nor the window (it would look for a button to press).
    const int number = m_boxes.key(qobject_cast<QLineEdit*>(watched), 0);
    if (number != 0 && number != LiveFieldBox)
        sendField(number);
    return true;
}

void StatusBoardScreen::sendField(int number) {
    const BoardField* field = fieldOf(number);
    if (!field || isClosed())
        return;
    const QString text = box(number)->text();
    const int segment = field->firstSegment;
    if (field->width == 10) {
        sendAddressed(&SpacePaddedAddress, [segment, text](const QByteArray& address) {
            return MatrixSegmentFrame(address, segment, text);
        });
        return;
    }
    storeClockAddress(SpacePaddedAddress(addressText()));
    runPlanByPasses(wideFieldPlan(text, segment), WideFieldSerialRules, WideFieldUdpRules);
}
