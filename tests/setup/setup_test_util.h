#pragma once
#include "shell/controls/editable_list.h"
#include "support/screen_rig.h"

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
    return QTest::qWaitFor([list] { return !list->view()->isVisible(); }, PatientWaitMs);
}

// Processor time this process has used, in milliseconds.
inline double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

// The operator types `text` over a list's text and moves on with Tab, without opening the list.
inline void typeAndTab(EditableList* list, const QString& text) {
    list->setFocus(Qt::MouseFocusReason);
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}
