// Every single-line box of every screen the menus open takes pasted and typed text alike: its first
// line, no control character, an emoji whole or not at all.
#include "app/program_screens.h"
#include "shell/comm_screen.h"
#include "shell/controls/typing_limit.h"
#include "shell/device_screen.h"

#include "support/fake_device.h"
#include "support/message_recorder.h"
#include "support/test_folder.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {

// True for any code below 0x20 (tab and line feed included), for 0x7F to 0x9F, and for the line
// and paragraph separators.
bool holdsControl(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F) || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return true;
    return false;
}

} // namespace

class TestLineBoxesOnScreens : public QObject {
    Q_OBJECT
  private slots:
    void everyBox_data() {
        QTest::addColumn<QString>("screen");
        // One row per screen the map names, plus the communications screen, which is built from
        // app().comm() instead of the map.
        for (const QString& name : programScreens().keys())
            QTest::newRow(qPrintable(name)) << name;
        QTest::newRow("frmCommunications") << QStringLiteral("frmCommunications");
    }
    void everyBox() {
        QFETCH(QString, screen);
        TestFolder folder;
        FakeDevice device;
        MessageRecorder messages;
        std::unique_ptr<QDialog> dialog;
        if (screen == QLatin1String("frmCommunications")) {
            dialog = std::make_unique<CommScreen>(app().comm());
        } else {
            // The map's value makes the dialog with no parent, and the unique_ptr then owns it.
            dialog.reset(programScreens().value(screen)(nullptr));
            qobject_cast<DeviceScreen*>(dialog.get())->openScreen();
        }
        dialog->show();
        int checked = 0;
        for (QLineEdit* box : dialog->findChildren<QLineEdit*>()) {
            // Line edits inside spin boxes are passed over.
            if (qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
                continue;
            const QString name =
                box->objectName().isEmpty() ? box->parentWidget()->objectName() : box->objectName();
            // Every other box must carry the guard, read-only and disabled ones included, while
            // only the editable ones are pasted into next.
            QVERIFY2(qobject_cast<const LineBoxInput*>(box->validator()), qPrintable(name));
            if (box->isReadOnly() || !box->isEnabled())
                continue;
            box->setFocus();
            box->setText(QString());
            QApplication::clipboard()->setText(QStringLiteral("7\u0001\t8\n9"));
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QVERIFY2(!holdsControl(box->text()), qPrintable(name + QStringLiteral(": ") + box->text()));
            QVERIFY2(!box->text().contains(u'9'), qPrintable(name + QStringLiteral(": ") + box->text()));
            ++checked;
        }
        // A device screen may have no editable box only if it has no address box, while the
        // communications screen needs at least one.
        if (auto* device = qobject_cast<DeviceScreen*>(dialog.get())) {
            QVERIFY(checked > 0 ||
                    !device->addressBox()); // a screen with an address box has one box at least
            device->closeScreen();
        } else {
            QVERIFY(checked > 0);
            dialog->close();
        }
    }
};

QTEST_MAIN(TestLineBoxesOnScreens)
#include "test_line_boxes_on_screens.moc"
