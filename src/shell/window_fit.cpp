#include "shell/window_fit.h"
#include "shell/window_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <functional>

namespace {

const char* const ScrollName = "windowScrollArea";

// The scroll area a window's content was put in, or nullptr while it fits.
QScrollArea* scrollAreaOf(const QWidget* window) {
    return window->findChild<QScrollArea*>(QString::fromLatin1(ScrollName), Qt::FindDirectChildrenOnly);
}

QMargins marginsOf(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

// The room between a window's frame and its client area. Before a window first shows, its frame may
// not be known yet: its owner's, drawn alike, stands in for it.
QMargins frameMargins(const QWidget* window) {
    QMargins margins = marginsOf(window);
    if (margins.isNull() && window->windowHandle())
        margins = window->windowHandle()->frameMargins();
    if (margins.isNull())
        if (const QWidget* owner = window->parentWidget())
            if (owner->window()->isVisible())
                margins = marginsOf(owner->window());
    return margins;
}

bool isFixed(const QWidget* w) {
    return w->minimumSize() == w->maximumSize();
}

// What shows the window's controls: the window itself, or the content that scrolls in it.
QWidget* bodyOf(QWidget* window) {
    QScrollArea* scroll = scrollAreaOf(window);
    return scroll ? scroll->widget() : window;
}

// The size at which every control of `body` gets what it asks for: a fixed body's own size;
// otherwise its size hint, or the size the window was given (the content that scrolls: the size
// it had) as long as its controls get their due at that width, and the height that its wrapped
// labels take at that width.
QSize neededSize(QWidget* body, bool scrolls) {
    QLayout* layout = body->layout();
    if (layout)
        layout->activate();
    if (isFixed(body))
        return body->minimumSize();
    const bool sized = scrolls || body->testAttribute(Qt::WA_Resized);
    const QSize given = scrolls ? body->minimumSize() : body->size();
    QSize need = sized ? given.expandedTo(body->minimumSizeHint()) : body->sizeHint();
    if (layout && layout->hasHeightForWidth())
        need.setHeight(std::max(need.height(), layout->totalHeightForWidth(need.width())));
    else
        need.setHeight(std::max(need.height(), body->sizeHint().height()));
    return need.expandedTo(body->minimumSize());
}

// Puts everything the window shows, but its menu bar, in a scroll area that fills the window.
QScrollArea* scrollContent(QWidget* window) {
    if (QScrollArea* done = scrollAreaOf(window))
        return done;
    // Moving a control to another parent takes the focus from it; it goes back where it was.
    QWidget* focus = window->focusWidget();
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(QString::fromLatin1(ScrollName));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus); // no stop of its own in the tab order
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        scroll->setWidget(main->takeCentralWidget());
        main->setCentralWidget(scroll);
    } else {
        QLayout* layout = window->layout();
        QWidget* menuBar = layout ? layout->menuBar() : nullptr;
        if (menuBar)
            layout->setMenuBar(nullptr);
        // Moved within the window, so the controls keep their tab order: the layout first, which
        // takes its controls along (a control leaving the window would leave its layout), then the
        // controls placed without one; into the scroll area once it has its layout, or it would
        // not show.
        auto* content = new QWidget(window);
        if (layout)
            content->setLayout(layout);
        for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != scroll && child != menuBar && child != content && !child->isWindow())
                child->setParent(content);
        content->setMinimumSize(window->minimumSize());
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        scroll->setWidget(content);
        auto* outer = new QVBoxLayout(window);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);
        if (menuBar)
            outer->setMenuBar(menuBar);
        outer->addWidget(scroll);
    }
    if (focus)
        focus->setFocus();
    return scroll;
}

using Place = std::function<QRect(QSize frame)>;

// Gives the window its size and places its frame where `place` puts a frame of that size.
void fit(QWidget* window, const Place& place) {
    const QMargins margins = frameMargins(window);
    QWidget* body = bodyOf(window);
    const bool scrolls = body != window;
    const bool fixed = isFixed(window);
    int menuHeight = 0; // a menu bar stays above what scrolls (a main window's is its own)
    if (QLayout* layout = window->layout();
        layout && layout->menuBar() && !qobject_cast<QMainWindow*>(window))
        menuHeight = layout->menuBar()->sizeHint().height();
    // What the controls need, without the menu bar, and the whole client area with it.
    const QSize need = neededSize(body, scrolls) - QSize(0, scrolls ? 0 : menuHeight);
    const QSize whole = need + QSize(0, menuHeight);
    QRect frame = place(whole.grownBy(margins));
    if (frame.size() == whole.grownBy(margins)) {
        if (scrolls)
            body->setMinimumSize(need);
        if (!fixed)
            window->resize(whole);
        else if (scrolls)
            window->setFixedSize(whole);
        window->move(frame.topLeft());
        return;
    }
    // Too large for the area: the window takes what the area has and its content scrolls, with
    // every control at its size; a scroll bar takes room from the other direction.
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    // The room the area has, as far as the content and a scroll bar each way could use it.
    const QSize room = place((whole + QSize(bar, bar)).grownBy(margins)).size().shrunkBy(margins);
    const QSize minimum = window->minimumSize();
    scrollContent(window)->widget()->setMinimumSize(need);
    bool vertical = whole.height() > room.height();
    const bool horizontal = whole.width() + (vertical ? bar : 0) > room.width();
    vertical = vertical || whole.height() + (horizontal ? bar : 0) > room.height();
    const QSize size(std::min(whole.width() + (vertical ? bar : 0), room.width()),
                     std::min(whole.height() + (horizontal ? bar : 0), room.height()));
    if (fixed) {
        window->setFixedSize(size);
    } else {
        // Never made smaller than its minimum, as far as the screen has room for it.
        window->setMinimumSize(minimum.boundedTo(size));
        window->resize(size);
    }
    frame = place(size.grownBy(margins));
    window->move(frame.topLeft());
}

// Some controls learn their size only as they first show (a list sized to its items, say): the
// window is fitted again then, before it reaches the screen. (Not the window's child: a main window
// takes every child for a part of its layout.)
class FitWhenShown : public QObject {
  public:
    FitWhenShown(QWidget* window, Place place) : m_window(window), m_place(std::move(place)) {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, [this] { delete this; });
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == m_window) {
            m_window->removeEventFilter(this); // once; this ends with the window
            fit(m_window, m_place);
        }
        return false;
    }

  private:
    QWidget* m_window;
    Place m_place;
};

void fitNowAndWhenShown(QWidget* window, const Place& place) {
    fit(window, place);
    if (!window->isVisible())
        new FitWhenShown(window, place);
}

} // namespace

void fitWindowAt(QWidget* window, QPoint stored) {
    fitNowAndWhenShown(window, [stored](QSize frame) {
        QList<QRect> available;
        for (const QScreen* screen : QGuiApplication::screens())
            available << screen->availableGeometry();
        const QScreen* primary = QGuiApplication::primaryScreen();
        return windowPlace(stored, frame, available, primary ? primary->availableGeometry() : QRect());
    });
}

void fitWindowCentred(QWidget* window) {
    fitNowAndWhenShown(window, [window](QSize frame) {
        const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), frame);
        const QPoint corner(area.left() + (area.width() - frame.width()) / 2,
                            area.top() + (area.height() - frame.height()) / 2);
        return fittedFrame(corner, frame, area);
    });
}
