/*
 * Builds the sunrise/sunset screen. It has a zone list, an indicator list, a night intensity list,
 * and two frames of degree, minute and direction lists for latitude and longitude. A pick in any
 * list except the zone list gathers all nine values and sends them as one frame to the address in
 * the address box. Zone text is fitted to a two-character field when it is typed, when it is
 * picked and before each send. All nine lists share one settings section, and both reading and
 * writing go through one key table. prepareControls fills the item lists, and afterPosition stores
 * clock address " 0" and sets the zone to " 1".
 */
#include "setup/sunrise_screen.h"

#include "platform/code_page_1252.h"
#include "setup/setup_frames.h"
#include "shell/app_context.h"
#include "shell/command_frame.h"
#include "shell/controls/editable_list.h"
#include "shell/controls/widget_kit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Settings section that every key in keyedLists is read from and written to.
const QString Section = QStringLiteral("SunriseSunset");

} // namespace

SunriseScreen::SunriseScreen(QWidget* parent)
    : DeviceScreen(QStringLiteral("frmSunriseSunset"), QStringLiteral("Sunrise/Setset Configuration"),
                   ScreenPolicy{.portStep = ScreenPolicy::PortStep::Last}, parent) {
    // The name given to each list here is the same string as its settings key in keyedLists.
    m_zone = new EditableList(QStringLiteral("ZoneNumber"), this);
    m_indicator = new EditableList(QStringLiteral("Indicator"), this);
    m_nightIntensity = new EditableList(QStringLiteral("NightIntensity"), this);

    auto* outer = new QVBoxLayout(this);
    auto* heading =
        makeLabel(this, QStringLiteral("Label10"), QStringLiteral("Sunrise/Sunset Latitude-Longitude"),
                  {13.5, false, QStringLiteral("MS Sans Serif")});
    outer->addWidget(heading, 0, Qt::AlignHCenter);

    auto* top = new QGridLayout;
    top->addWidget(makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Display/Zone  Number")), 0, 0);
    top->addWidget(m_zone, 1, 0);
    top->addWidget(makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Sunrise/Sunset Indicator")), 0,
                   1);
    top->addWidget(m_indicator, 1, 1);
    top->addWidget(makeLabel(this, QStringLiteral("Label4"), QStringLiteral("(Mode 32-35)")), 2, 1);
    top->addWidget(makeLabel(this, QStringLiteral("Label5"), QStringLiteral("Night Intensity")), 0, 2);
    top->addWidget(m_nightIntensity, 1, 2);
    top->addWidget(makeLabel(this, QStringLiteral("Label7"), QStringLiteral("(Mode 32-36)")), 2, 2);
    outer->addLayout(top);

    // Latitude and longitude frames: degrees, minutes, direction.
    auto place = [this, outer](const QString& frameName, const QString& caption, const QString(&labels)[3][2],
                               EditableList*& degrees, EditableList*& minutes, EditableList*& direction,
                               const QString(&lists)[3]) {
        auto* box = new QGroupBox(caption, this);
        box->setObjectName(frameName);
        auto* grid = new QGridLayout(box);
        // The three references are assigned only when place runs, so the member pointers are valid
        // only after both place calls; the connect loop at the end of the constructor relies on
        // that order.
        degrees = new EditableList(lists[0], box);
        minutes = new EditableList(lists[1], box);
        direction = new EditableList(lists[2], box);
        // Column i holds list i above label i, so lists[i] and labels[i] must both follow the same
        // order: degrees, minutes, direction.
        EditableList* row[3] = {degrees, minutes, direction};
        for (int i = 0; i < 3; ++i) {
            grid->addWidget(row[i], 0, i);
            grid->addWidget(makeLabel(box, labels[i][0], labels[i][1]), 1, i);
        }
        // Frames are appended to the outer column in call order, so latitude shows above
        // longitude, and both sit between the top grid and the address row.
        outer->addWidget(box);
    };
    const QString latLabels[3][2] = {{QStringLiteral("Label15"), QStringLiteral("Degrees")},
                                     {QStringLiteral("Label9"), QStringLiteral("Minutes")},
                                     {QStringLiteral("Label11"), QStringLiteral("Direction")}};
    const QString latLists[3] = {QStringLiteral("Latmsb"), QStringLiteral("Latlsb"),
                                 QStringLiteral("Latdir")};
    place(QStringLiteral("Frame1"), QStringLiteral("Latitude"), latLabels, m_latDegrees, m_latMinutes,
          m_latDirection, latLists);
    const QString longLabels[3][2] = {{QStringLiteral("Label12"), QStringLiteral("Degrees")},
                                      {QStringLiteral("Label13"), QStringLiteral("Minutes")},
                                      {QStringLiteral("Label14"), QStringLiteral("Direction")}};
    const QString longLists[3] = {QStringLiteral("Longmsb"), QStringLiteral("Longlsb"),
                                  QStringLiteral("Longdir")};
    place(QStringLiteral("Frame2"), QStringLiteral("Longtitude"), longLabels, m_longDegrees, m_longMinutes,
          m_longDirection, longLists);

    setTextFont(addressBox(), {12, false, QStringLiteral("MS Sans Serif")});
    addressBox()->setStyleSheet(QStringLiteral("background: white"));
    outer->addLayout(addressAndExitRow(addressRow(), exitButton()));
    outer->addWidget(ipAndNameLabel());
    makeFixedDialog(this);

    // Address box edits are stored with the zero-padding rule, while the send in sendSunLocation
    // stores the address with the trimmed space-padded rule.
    storeAddressOnChange(&ZeroPaddedAddress);
    // Typed text is justified as it changes; text put in by the program stays as it was stored.
    connect(m_zone->lineEdit(), &QLineEdit::textEdited, this, &SunriseScreen::justifyZone);
    // A zone pick only fits the zone text; unlike the lists below, it sends nothing.
    connect(m_zone, &EditableList::picked, this, &SunriseScreen::justifyZone);
    // Only picks send; typing into these lists changes their text, and the new text goes out at
    // the next pick in any of them.
    for (EditableList* list : {m_latDegrees, m_latMinutes, m_latDirection, m_longDegrees, m_longMinutes,
                               m_longDirection, m_indicator, m_nightIntensity})
        connect(list, &EditableList::picked, this, &SunriseScreen::sendSunLocation);
}

SunriseScreen::~SunriseScreen() = default;

void SunriseScreen::afterPosition() {
    storeClockAddress(QStringLiteral(" 0"));
    m_zone->setText(QStringLiteral(" 1"));
}

// Items go in the order given, and for the direction and indicator lists that order sets the
// positions directionIndex sends: North 0, South 1; East 0, West 1; indicator 0 to 2.
void SunriseScreen::prepareControls() {
    m_zone->fill(EditableList::numberItems(1, 24));
    m_latDegrees->fill(EditableList::numberItems(0, 90));
    m_latMinutes->fill(EditableList::numberItems(0, 59));
    m_longDegrees->fill(EditableList::numberItems(0, 180));
    m_longMinutes->fill(EditableList::numberItems(0, 59));
    m_latDirection->fill({QStringLiteral("North"), QStringLiteral("South")});
    m_longDirection->fill({QStringLiteral("East"), QStringLiteral("West")});
    m_indicator->fill({QStringLiteral("Use Display Modes"), QStringLiteral("Display Intensity"),
                       QStringLiteral("Decimal Point")});
    m_nightIntensity->fill(EditableList::numberItems(1, 15));
}

// restoreSettings and saveSettings both walk this one table, so a list added here is read and
// written under the same key.
std::vector<std::pair<EditableList*, QString>> SunriseScreen::keyedLists() const {
    return {
        {m_zone, QStringLiteral("ZoneNumber")},
        {m_latDegrees, QStringLiteral("Latmsb")},
        {m_latMinutes, QStringLiteral("Latlsb")},
        {m_latDirection, QStringLiteral("Latdir")},
        {m_longDegrees, QStringLiteral("Longmsb")},
        {m_longMinutes, QStringLiteral("Longlsb")},
        {m_longDirection, QStringLiteral("Longdir")},
        {m_indicator, QStringLiteral("Indicator")},
        {m_nightIntensity, QStringLiteral("NightIntensity")},
    };
}

// Setting a list's text never fails (every list takes typed text), so no default is ever needed
// here: a missing key shows as an empty list and nothing is written while the screen opens.
void SunriseScreen::restoreSettings() {
    for (const auto& [list, key] : keyedLists())
        list->setText(app().read(Section, key));
}

// Writes each list's current text, whether it was typed or picked, under its key.
void SunriseScreen::saveSettings() {
    for (const auto& [list, key] : keyedLists())
        app().write(Section, key, list->text());
}

// textField fits the zone text into a two-character field and fromBytes turns it back into text;
// setText runs only when that changes the text, so text that is already fitted is not set again.
void SunriseScreen::justifyZone() {
    const QString zone = fromBytes(textField(m_zone->text(), 2));
    if (zone != m_zone->text())
        m_zone->setText(zone);
}

// Returns the selected position, or a negative value when nothing is selected and the text matches
// no item; that negative value is passed on into the frame.
int SunriseScreen::directionIndex(EditableList* list) {
    // No item selected but the text is exactly one of the items: that item is meant.
    if (list->selectedIndex() < 0) {
        // For example, with no selection and the text "South" in the North/South list, the match
        // at position 1 becomes the selection and the result, and later calls then see that
        // selection.
        const int match = list->itemIndexOf(list->text());
        if (match >= 0)
            list->setSelectedIndex(match);
    }
    return list->selectedIndex();
}

// Fitting the zone first means the frame carries the fitted text and the box shows what was sent.
void SunriseScreen::sendSunLocation() {
    justifyZone();
    // Zone, degrees, minutes and night intensity go as their texts; the two directions and the
    // indicator go as item positions.
    SunLocation location;
    location.zone = m_zone->text();
    location.latDegrees = m_latDegrees->text();
    location.latMinutes = m_latMinutes->text();
    location.latDirection = directionIndex(m_latDirection);
    location.longDegrees = m_longDegrees->text();
    location.longMinutes = m_longMinutes->text();
    location.longDirection = directionIndex(m_longDirection);
    location.indicator = directionIndex(m_indicator);
    location.nightIntensity = m_nightIntensity->text();
    // location is captured by value, so the frame built from the supplied address holds the values
    // read above even if the lists change afterwards.
    sendAddressed(&TrimmedSpacePaddedAddress,
                  [location](const QByteArray& address) { return SunLocationFrame(address, location); });
}
