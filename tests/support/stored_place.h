#pragma once
#include "app/program_screens.h"
#include "platform/user_store.h"
#include "shell/main_window.h"
#include "support/fake_device.h"
#include "support/message_recorder.h"
#include "support/screen_driver.h"
#include "support/test_folder.h"

#include <QPoint>
#include <QTest>
#include <optional>

// What one start on a stored main window place (twips) gives: the main window's place before and
// as it shows, the place of a screen (frmTZ5) opened from it, and the place stored again at exit.
struct PlacesOfAStart {
    QPoint beforeShowing;
    QPoint shown;
    QRect shownFrame;
    std::optional<QPoint> screen;
    std::optional<QRect> screenFrame;
    std::optional<int> storedLeft, storedTop;
};

inline PlacesOfAStart startOnStoredPlace(const TestFolder& folder, int left, int top) {
    {
        UserStore store(folder.path());
        store.writeInt(QStringLiteral("MainLeft"), left);
        store.writeInt(QStringLiteral("MainTop"), top);
    }
    FakeDevice device;
    MessageRecorder messages;
    PlacesOfAStart places;
    {
        MainWindow window(programScreens());
        places.beforeShowing = window.pos();
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return places;
        places.shownFrame = window.frameGeometry();
        places.shown = places.shownFrame.topLeft();
        whenModalShown([&](QWidget* modal) {
            places.screenFrame = modal->frameGeometry();
            places.screen = places.screenFrame->topLeft();
            clickChild(modal, QStringLiteral("cmdOK"));
        });
        window.openScreen(QStringLiteral("frmTZ5"));
        window.close();
    }
    const UserStore store(folder.path());
    places.storedLeft = store.readInt(QStringLiteral("MainLeft"));
    places.storedTop = store.readInt(QStringLiteral("MainTop"));
    return places;
}
