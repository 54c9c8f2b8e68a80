#include "zoneclock/zone_clock_screen.h"

#include "platform/code_page_1252.h"
#include "shell/app_context.h"
#include "shell/command_frame.h"
#include "shell/controls/editable_list.h"
#include "shell/controls/title_box.h"
#include "shell/controls/widget_kit.h"
#include "shell/lettering_layout.h"
#include "shell/title_send.h"
#include "shell/zone_rules.h"
#include "zoneclock/zone_clock_send.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Section = QStringLiteral("DL");
constexpr int TwipsPerPixel = 15;
constexpr int ZonesPerRow = 6;

const LetteringLayout& titleLayout() {
    return letteringLayout(QStringLiteral("frmTZ3957"));
}

QString offsetKey(int zone) {
    return QStringLiteral("HourOffset%1").arg(zone);
}
QString ruleKey(int zone) {
    return QStringLiteral("DaylightSaving%1").arg(zone);
}

QFont fixedPitchFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(9);
    return font;
}

// A fixed block of wrapped text, as tall as its lines at that width (so that the window's size
// takes it into account).
QLabel* instruction(QWidget* parent, const char* name, const QString& text, int widthTwips = 12165) {
    auto* label = makeLabel(parent, QString::fromLatin1(name), text);
    label->setWordWrap(true);
    const int width = widthTwips / TwipsPerPixel;
    label->setFixedSize(width, label->heightForWidth(width));
    return label;
}

// As wide as its items ("-11.5", "24") need, no wider: six zones fit side by side.
EditableList* zoneList(QWidget* parent, const QString& name) {
    auto* list = new EditableList(name, parent);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return list;
}

} // namespace

ZoneClockScreen::ZoneClockScreen(QWidget* parent)
    : DeviceScreen(QStringLiteral("frmTZ3957"), QStringLiteral("Model 3957 Time Zone Display"),
                   ScreenPolicy{}, parent),
      m_live(*this, titleLayout()) {
    buildControls();
    // Every change of the box, the restore included, is the address the rule frames go to.
    storeAddressOnChange(&SpacePaddedAddress);
}

void ZoneClockScreen::buildControls() {
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    auto* heading = makeLabel(this, QStringLiteral("Label12"), QStringLiteral("Model 3957 Time Zone Display"),
                              {13.5, false, QStringLiteral("MS Sans Serif")});
    auto* subheading =
        makeLabel(this, QStringLiteral("Label57"), QStringLiteral("(Ten character zone titles)"),
                  {9.75, true, QStringLiteral("MS Sans Serif")});
    auto* step1 = instruction(
        this, "Label7",
        QStringLiteral(
            "1. Enter the title or location for each zone.  You can add spaces in front of the title to "
            "center it on the display.  A total of ten characters, including spaces, are allowed."));
    auto* step2 = instruction(
        this, "Label54",
        QStringLiteral(
            "2. Enter the time offset from UTC (ZULU) for each zone.  Thirty minute increments are "
            "allowed for areas such as Afghanistan, India and parts of Australia."));
    // The blanks after "3=Australia;" push the rest of the rules onto the second line.
    auto* step3 = instruction(
        this, "Label55",
        QStringLiteral("3. Enter the Daylight Saving rule (if any) for each zone.  Rules include: 0=disable "
                       "daylight time; 1=U.S.(old), Canada, Bermuda; 2=UK, Ireland, Scotland; 3=Australia;") +
            QString(19, u' ') +
            QStringLiteral(
                "4=Argentina; 5=Israel; 6=Brazil; 7=Egypt; 8=Iran; 9=New Zealand; 12=Western Europe; "
                "13=Iraq; 14= U.S. (New)"),
        12195);
    auto* note = instruction(
        this, "Label56",
        QStringLiteral(
            "Configuring more zones than the number of physical zones in the display will cause the "
            "display to page flip through sets of zones.  Regardless of the number of physical zone "
            "positions in your model, you can configure your display to show up to 24 time zone "
            "locations."));

    // Four rows of six zones: the number left of the title box, the offset and rule lists under
    // the box, their captions under them.
    const QFont boxFont = fixedPitchFont();
    const LetteringLayout& layout = titleLayout();
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);
    for (int zone = 1; zone <= ZoneClockZones; ++zone) {
        const int row = 4 * ((zone - 1) / ZonesPerRow);
        const int column = 4 * ((zone - 1) % ZonesPerRow);
        auto* number = makeLabel(this, QStringLiteral("Label1(%1)").arg(zone - 1), QString::number(zone));
        number->setFont(boxFont);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* box = new TitleBox(typedLimit(layout, zone), this);
        box->setObjectName(QStringLiteral("Text%1").arg(zone));
        box->setFont(boxFont);
        box->setFixedWidth(lineBoxWidthFor(box, QString(layout.titleWidth, u'W')));
        m_live.watch(zone, *box);
        auto* offset = zoneList(this, offsetKey(zone));
        auto* rule = zoneList(this, ruleKey(zone));

        grid->addWidget(number, row, column);
        grid->addWidget(box, row, column + 1, 1, 2, Qt::AlignLeft);
        grid->addWidget(offset, row + 1, column + 1, Qt::AlignLeft);
        grid->addWidget(rule, row + 1, column + 2, Qt::AlignLeft);
        grid->addWidget(makeLabel(this, {}, QStringLiteral("Offset")), row + 2, column + 1, Qt::AlignLeft);
        // The caption may run into the gap after its zone: the list above it is narrower.
        const int captionSpan = column / 4 + 1 < ZonesPerRow ? 2 : 1;
        grid->addWidget(makeLabel(this, {}, QStringLiteral("Daylight")), row + 2, column + 2, 1, captionSpan,
                        Qt::AlignLeft);
        m_titles.append(box);
        m_offsets.append(offset);
        m_rules.append(rule);
    }
    for (int gap = 1; gap < ZonesPerRow; ++gap)
        grid->setColumnMinimumWidth(4 * gap - 1, 6);
    for (int gap = 1; gap < ZoneClockZones / ZonesPerRow; ++gap)
        grid->setRowMinimumHeight(4 * gap - 1, 10);

    m_status =
        makeLabel(this, QStringLiteral("SendStatus"), QString(), {9.75, true, QStringLiteral("Arial")});
    m_status->setMinimumWidth(3165 / TwipsPerPixel);
    m_status->setAlignment(Qt::AlignCenter);
    m_send = makeButton(this, QStringLiteral("Command1"), QStringLiteral("Send"));
    m_send->setFixedSize(1815 / TwipsPerPixel, 495 / TwipsPerPixel);
    connect(m_send, &QPushButton::clicked, this, &ZoneClockScreen::send);
    if (addressBox())
        setTextFont(addressBox(), {12, false, QStringLiteral("MS Sans Serif")});

    // Below the grid: the address at the left, the status over "Send" in the middle, "E&xit" at
    // the right, the clock's IP address and name on the bottom line.
    auto* bottom = new QGridLayout;
    bottom->addWidget(m_status, 0, 1, Qt::AlignHCenter);
    bottom->addWidget(addressRow(), 1, 0, Qt::AlignLeft | Qt::AlignTop);
    bottom->addWidget(m_send, 1, 1, Qt::AlignHCenter | Qt::AlignTop);
    bottom->addWidget(exitButton(), 1, 2, Qt::AlignRight | Qt::AlignTop);
    bottom->addWidget(ipAndNameLabel(), 2, 0, 1, 3, Qt::AlignHCenter);
    bottom->setColumnStretch(1, 1);

    auto* content = new QVBoxLayout;
    content->addWidget(heading, 0, Qt::AlignHCenter);
    content->addWidget(subheading, 0, Qt::AlignHCenter);
    for (QLabel* text : {step1, step2, step3, note})
        content->addWidget(text);
    content->addSpacing(10);
    content->addLayout(grid);
    content->addSpacing(10);
    content->addLayout(bottom);
    content->addStretch(1);

    // A sizable window whose controls keep their places: what grows is empty room.
    auto* outer = new QHBoxLayout(this);
    outer->addLayout(content);
    outer->addStretch(1);
    // The window's size; the opening makes it larger where our fonts need it (the lists learn their
    // width from their items then).
    resize(13050 / TwipsPerPixel, 9000 / TwipsPerPixel);

    // Keyboard order: the titles, the address box, "E&xit", "Send", then the lists: the first four
    // zones' offset and rule in pairs, then the other offsets, then the other rules.
    QWidget* previous = nullptr;
    auto chain = [&previous](QWidget* next) {
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (TitleBox* box : m_titles)
        chain(box);
    chain(addressBox());
    chain(exitButton());
    chain(m_send);
    for (int zone = 1; zone <= 4; ++zone) {
        chain(m_offsets[zone - 1]);
        chain(m_rules[zone - 1]);
    }
    for (int zone = 5; zone <= ZoneClockZones; ++zone)
        chain(m_offsets[zone - 1]);
    for (int zone = 5; zone <= ZoneClockZones; ++zone)
        chain(m_rules[zone - 1]);
}

QStringList ZoneClockScreen::titles() const {
    QStringList texts;
    for (const TitleBox* box : m_titles)
        texts << box->text();
    return texts;
}

void ZoneClockScreen::prepareControls() {
    // Built at every opening, so each list holds its items once.
    for (EditableList* offset : m_offsets)
        offset->fill(utcOffsetItems());
    const QStringList rules = EditableList::numberItems(0, 24);
    for (EditableList* rule : m_rules)
        rule->fill(rules);
}

void ZoneClockScreen::restoreSettings() {
    // The box holds two characters however long the stored address is; and the rule frames go to
    // the clock it shows, also when the text stayed "0" and no change was raised.
    addressBox()->setText(firstCharacters(addressBox()->text(), 2));
    storeClockAddress(SpacePaddedAddress(addressText()));
    // Our settings reader does not fail, so no control keeps a stand-in text to write back.
    const QString ini = app().dataIni();
    for (int zone = 1; zone <= ZoneClockZones; ++zone)
        m_titles[zone - 1]->setText(readStoredTitle(titleLayout(), zone, ini));
    for (int zone = 1; zone <= ZoneClockZones; ++zone)
        m_offsets[zone - 1]->setText(app().read(Section, offsetKey(zone)));
    for (int zone = 1; zone <= ZoneClockZones; ++zone)
        m_rules[zone - 1]->setText(app().read(Section, ruleKey(zone)));
}

void ZoneClockScreen::saveSettings() {
    const QString ini = app().dataIni();
    for (int zone = 1; zone <= ZoneClockZones; ++zone)
        writeStoredTitle(titleLayout(), zone, m_titles[zone - 1]->text(), ini);
    for (int zone = 1; zone <= ZoneClockZones; ++zone)
        app().write(Section, offsetKey(zone), m_offsets[zone - 1]->text());
    for (int zone = 1; zone <= ZoneClockZones; ++zone)
        app().write(Section, ruleKey(zone), m_rules[zone - 1]->text());
}

void ZoneClockScreen::afterOpening() {
    m_titles.first()->setFocus();
}

void ZoneClockScreen::showSendStatus(const QString& text) {
    m_status->setText(text);
}

void ZoneClockScreen::send() {
    m_send->setEnabled(false); // no second run inside this one's pauses
    ZoneClockBoxes boxes;
    boxes.title = [this](int zone) { return m_titles[zone - 1]->text(); };
    boxes.offset = [this](int zone) { return m_offsets[zone - 1]->text(); };
    boxes.rule = [this](int zone) { return m_rules[zone - 1]->text(); };
    boxes.titles = [this] { return titles(); };
    boxes.showStatus = [this](const QString& text) { showSendStatus(text); };
    runZoneClockSend(boxes, link());
    if (!isClosed())
        m_send->setEnabled(true);
}
