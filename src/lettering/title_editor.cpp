#include "lettering/title_editor.h"

#include "shell/app_context.h"
#include "shell/command_frame.h"
#include "shell/controls/title_box.h"
#include "shell/controls/widget_kit.h"
#include "shell/title_send.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QFont fixedPitchFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(9);
    return font;
}

// The column headings are named as on every lettering screen: "Zone" over the numbers, "Title"
// over the boxes, left column first.
constexpr const char* ZoneHeadings[] = {"Label2", "Label4", "Label5", "Label7"};
constexpr const char* TitleHeadings[] = {"Label8", "Label9", "Label10", "Label11"};

} // namespace

TitleEditorScreen::TitleEditorScreen(const LetteringLayout& layout, QWidget* parent)
    : DeviceScreen(QString::fromLatin1(layout.screenName), QString::fromLatin1(layout.caption),
                   ScreenPolicy{}, parent),
      m_layout(layout), m_live(*this, layout) {
    buildControls();
}

void TitleEditorScreen::buildControls() {
    const QFont boxFont = fixedPitchFont();
    const TextFont headingFont{8.25, false, QStringLiteral("Arial")};

    auto* heading = makeLabel(this, QStringLiteral("Label12"), QStringLiteral("Digital Lettering"),
                              {13.5, false, QStringLiteral("MS Sans Serif")});
    heading->setAlignment(Qt::AlignCenter);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    const int columns = qMax(1, m_layout.columns);
    for (int c = 0; c < columns && c < 4; ++c) {
        grid->addWidget(
            makeLabel(this, QString::fromLatin1(ZoneHeadings[c]), QStringLiteral("Zone"), headingFont), 0,
            2 * c, Qt::AlignRight);
        grid->addWidget(
            makeLabel(this, QString::fromLatin1(TitleHeadings[c]), QStringLiteral("Title"), headingFont), 0,
            2 * c + 1, Qt::AlignHCenter);
    }
    for (int zone = 1; zone <= m_layout.zoneCount; ++zone) {
        const int row = (zone - 1) / columns + 1;
        const int column = (zone - 1) % columns;
        auto* number = makeLabel(this, QStringLiteral("Label1(%1)").arg(zone - 1), QString::number(zone));
        number->setFont(boxFont);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* box = new TitleBox(typedLimit(m_layout, zone), this);
        box->setObjectName(QStringLiteral("Text%1").arg(zone));
        box->setFont(boxFont);
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(m_layout.titleWidth + 1, u'W')) +
                             8);
        m_live.watch(zone, *box);
        grid->addWidget(number, row, 2 * column);
        grid->addWidget(box, row, 2 * column + 1);
        m_boxes.append(box);
    }

    m_status =
        makeLabel(this, QStringLiteral("SendStatus"), QString(), {9.75, true, QStringLiteral("Arial")});
    m_send = makeButton(this, QStringLiteral("Command1"), QStringLiteral("Send"));
    connect(m_send, &QPushButton::clicked, this, &TitleEditorScreen::sendAllTitles);
    // The trailing frame of a full send carries whatever a change of the box stored last.
    storeAddressOnChange(&SpacePaddedAddress);

    // Below the grid: the address at the left, the status over "Send" in the middle, "E&xit" at
    // the right, the clock's IP address and name on the bottom line.
    auto* bottom = new QGridLayout;
    bottom->addWidget(m_status, 0, 1, Qt::AlignHCenter);
    if (addressRow())
        bottom->addWidget(addressRow(), 1, 0, Qt::AlignLeft | Qt::AlignTop);
    bottom->addWidget(m_send, 1, 1, Qt::AlignHCenter | Qt::AlignTop);
    if (exitButton())
        bottom->addWidget(exitButton(), 1, 2, Qt::AlignRight | Qt::AlignTop);
    if (ipAndNameLabel())
        bottom->addWidget(ipAndNameLabel(), 2, 0, 1, 3, Qt::AlignHCenter);
    bottom->setColumnStretch(1, 1);

    auto* content = new QVBoxLayout;
    content->addWidget(heading);
    content->addLayout(grid);
    content->addLayout(bottom);

    // A sizable window keeps its controls in place; a fixed one is as large as its controls.
    auto* outer = new QHBoxLayout(this);
    outer->addLayout(content);
    if (m_layout.fixedSize) {
        makeFixedDialog(this);
    } else {
        outer->addStretch(1);
        content->addStretch(1);
        if (m_layout.minMaxBoxes)
            setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    }

    // Keyboard order: the boxes in zone order, the address box, "E&xit", "Send".
    QWidget* previous = nullptr;
    auto chain = [&previous](QWidget* next) {
        if (!next)
            return;
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (TitleBox* box : m_boxes)
        chain(box);
    chain(addressBox());
    chain(exitButton());
    chain(m_send);
}

// "Send" stays disabled for the whole run: a second click inside one of its pauses would run a
// whole send inside it, interleave the two runs' frames and reset the clock in the middle. The
// boxes and "E&xit" stay live. A screen closed under the run is left alone.
void TitleEditorScreen::sendAllTitles() {
    m_send->setEnabled(false);
    SendZoneTitles(*this, m_layout, [this] { return titles(); });
    if (!isClosed())
        m_send->setEnabled(true);
}

QStringList TitleEditorScreen::titles() const {
    QStringList texts;
    texts.reserve(m_boxes.size());
    for (const TitleBox* box : m_boxes)
        texts << box->text();
    return texts;
}

void TitleEditorScreen::restoreSettings() {
    // Our settings reader does not fail, so no box ever keeps a stand-in text to write back.
    for (int zone = 1; zone <= m_boxes.size(); ++zone)
        m_boxes[zone - 1]->setText(readStoredTitle(m_layout, zone, app().dataIni()));
}

void TitleEditorScreen::saveSettings() {
    for (int zone = 1; zone <= m_boxes.size(); ++zone)
        writeStoredTitle(m_layout, zone, m_boxes[zone - 1]->text(), app().dataIni());
}

void TitleEditorScreen::afterOpening() {
    if (!m_boxes.isEmpty())
        m_boxes.first()->setFocus();
}

void TitleEditorScreen::showSendStatus(const QString& text) {
    m_status->setText(text);
}
