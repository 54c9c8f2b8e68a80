#pragma once
#include "platform/message_box.h"
#include "shell/controls/editable_list.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <functional>
#include <time.h>

// The operator picks item `index` of a list: opens its drop-down and clicks the item.
inline bool pickItem(EditableList* list, int index) {
    list->showPopup();
    QAbstractItemView* view = list->view();
    if (!QTest::qWaitForWindowExposed(view->window()))
        return false;
    const QModelIndex item = view->model()->index(index, 0);
    view->scrollTo(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
    return QTest::qWaitFor([list] { return !list->view()->isVisible(); }, 2000);
}

template <typename T> T* child(QWidget* screen, const char* name) {
    T* w = screen->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// Processor time this process has used, in milliseconds.
inline double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

inline QByteArray xs(int n) {
    return QByteArray(n, 'x');
}
inline QByteArray blanks(int n) {
    return QByteArray(n, ' ');
}

// Installed as the message sink: takes `snapshot()` of the screen at the moment a box is shown,
// which tells what the opening had done before it.
class SnapshotSink : public MessageSink {
  public:
    std::function<QString()> snapshot;
    QStringList taken;
    SnapshotSink() : m_previous(messageSink()) { setMessageSink(this); }
    ~SnapshotSink() override { setMessageSink(m_previous); }
    void show(MessageIcon, const QString&, const QString& text) override {
        taken << text + QStringLiteral("|") + snapshot();
    }

  private:
    MessageSink* m_previous;
};

// The operator types `text` over a list's text and moves on with Tab, without opening the list.
inline void typeAndTab(EditableList* list, const QString& text) {
    list->setFocus(Qt::MouseFocusReason);
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}
