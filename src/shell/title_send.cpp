/*
 * Sends lettering titles through a device screen's plans: SendZoneTitles runs the full plan once,
 * and LiveTitleSender sends a zone whenever its watched box is due. The sender hands itself to the
 * screen through setLiveSends and clears that on destruction. Its overrides log written frames in
 * m_sent and, at closing, run the owed-titles plan for the changed zones. m_sending keeps live
 * sends one at a time, and zones that fall due meanwhile queue in m_waiting.
 */
#include "shell/title_send.h"

#include "platform/code_page_1252.h"
#include "shell/controls/title_box.h"
#include "shell/device_screen.h"
#include "shell/program_values.h"

#include <QLineEdit>
#include <algorithm>

bool SendZoneTitles(DeviceScreen& screen, const LetteringLayout& layout, const TitlesReader& titles) {
    return screen.runPlan(zoneTitlesPlan(layout, titles, values().LetteringDelay)).completed;
}

LiveTitleSender::LiveTitleSender(DeviceScreen& screen, const LetteringLayout& layout)
    : m_screen(screen), m_layout(layout), m_sent(layout) {
    m_screen.setLiveSends(this);
}

LiveTitleSender::~LiveTitleSender() {
    // The boxes live on a little longer than their screen's sender.
    for (const QMetaObject::Connection& connection : std::as_const(m_watching))
        QObject::disconnect(connection);
    m_screen.setLiveSends(nullptr);
}

void LiveTitleSender::watch(int zone, TitleBox& box) {
    m_watching << QObject::connect(&box, &TitleBox::sendDue,
                                   [this, zone, &box] { SendZoneTitle(zone, box); });
    // textEdited is raised by the operator's edits, not by setText, so restores and upper-casing
    // do not mark the zone. A later edit of the same zone replaces the stored box.
    m_watching << QObject::connect(&box, &QLineEdit::textEdited,
                                   [this, zone, &box] { m_changed[zone] = &box; });
}

void LiveTitleSender::SendZoneTitle(int zone, QLineEdit& box) {
    if (m_screen.isClosed())
        return;
    if (m_layout.liveVariant == LiveVariant::UpperCasing) {
        // The caret goes back to where it stood, or to the start of a selection (whichever way
        // the selection was made); the selection itself is dropped.
        const int caret = box.hasSelectedText() ? box.selectionStart() : box.cursorPosition();
        const QString upper = upperOneToOne(box.text());
        if (upper != box.text())
            box.setText(upper);
        box.setCursorPosition(caret);
        box.deselect();
    }
    // This is reached again from inside a running send's pauses. The zone is only queued, once,
    // and goes out after the running send with its box as it then stands.
    if (m_sending) {
        const bool waiting = std::any_of(m_waiting.cbegin(), m_waiting.cend(),
                                         [zone](const auto& entry) { return entry.first == zone; });
        if (!waiting)
            m_waiting.append({zone, &box});
        return;
    }
    m_sending = true;
    std::pair<int, QLineEdit*> next{zone, &box};
    for (;;) {
        sendZone(next.first, *next.second);
        if (m_screen.isClosed() || m_waiting.isEmpty())
            break;
        next = m_waiting.takeFirst();
    }
    m_waiting.clear(); // the closing sent what they owed
    m_sending = false;
}

QString LiveTitleSender::textToSend(const QLineEdit& box) const {
    return m_layout.liveVariant == LiveVariant::UpperCasing ? upperOneToOne(box.text()) : box.text();
}

void LiveTitleSender::sendZone(int zone, QLineEdit& box) {
    // Passed as a function, so each copy of the frame reads the box at the moment it goes out.
    auto boxText = [this, &box] { return textToSend(box); };
    m_screen.runPlan(liveTitlePlan(m_layout, zone, boxText, values().LetteringDelay));
}

void LiveTitleSender::frameWritten(Transport transport, const QByteArray& frame) {
    m_sent.frameWritten(transport, frame);
}

void LiveTitleSender::finishAtClosing(SendLink& closing) {
    QList<ZoneText> zones;
    // The map yields zones in ascending order, one entry each, to be compared with m_sent.
    for (const auto& [zone, box] : m_changed)
        zones.append({zone, textToSend(*box)});
    runPlan(closing, owedTitlesPlan(m_layout, m_sent, zones));
}
