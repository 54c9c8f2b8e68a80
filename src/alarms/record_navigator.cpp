/*
 * Builds the navigator strip: four tool buttons around a centred number box, all disabled at
 * first. The strip filters events on its own buttons. A mouse press on an enabled button emits
 * moveRequested, with the button's index as the Move. The store sets the enabled states through
 * setButtons and reads them back through buttons().
 */
#include "alarms/record_navigator.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

RecordNavigator::RecordNavigator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Navigator1"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // Indices 0 to 3 follow the order First, Previous, Next, Last, which lets eventFilter turn i
    // straight into a Move.
    for (int i = 0; i < 4; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("cmdNav(%1)").arg(i));
        // With click focus only, Tab never stops on a button, but a press still takes the focus.
        button->setFocusPolicy(Qt::ClickFocus);
        button->setEnabled(false);
        button->installEventFilter(this);
        m_buttons[i] = button;
    }
    m_buttons[First]->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    m_buttons[Previous]->setArrowType(Qt::LeftArrow);
    m_buttons[Next]->setArrowType(Qt::RightArrow);
    m_buttons[Last]->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));

    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("txtNav"));
    m_number->setAlignment(Qt::AlignCenter);
    QFont big = m_number->font();
    big.setPointSize(12);
    m_number->setFont(big);
    // The box is as wide as six digits in the 12-point font, plus 12 pixels for its frame.
    m_number->setFixedWidth(m_number->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);

    row->addWidget(m_buttons[First]);
    row->addWidget(m_buttons[Previous]);
    row->addWidget(m_number);
    row->addWidget(m_buttons[Next]);
    row->addWidget(m_buttons[Last]);
}

void RecordNavigator::SetText(const QString& text) {
    m_number->setText(text);
}
QString RecordNavigator::text() const {
    return m_number->text();
}

NavButtons RecordNavigator::buttons() const {
    return {m_buttons[First]->isEnabled(), m_buttons[Previous]->isEnabled(), m_buttons[Next]->isEnabled(),
            m_buttons[Last]->isEnabled()};
}

void RecordNavigator::setButtons(const NavButtons& states) {
    m_buttons[First]->setEnabled(states.first);
    m_buttons[Previous]->setEnabled(states.previous);
    m_buttons[Next]->setEnabled(states.next);
    m_buttons[Last]->setEnabled(states.last);
}

bool RecordNavigator::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < 4; ++i)
            if (watched == m_buttons[i] && m_buttons[i]->isEnabled())
                emit moveRequested(Move(i));
    // The press is passed on rather than swallowed, so the button still takes it as usual.
    return QWidget::eventFilter(watched, event);
}
