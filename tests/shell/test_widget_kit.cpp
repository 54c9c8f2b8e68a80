#include "shell/controls/widget_kit.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

Q_DECLARE_METATYPE(ButtonRole)
Q_DECLARE_METATYPE(AddressPlace)

class TestWidgetKit : public QObject {
    Q_OBJECT
  private slots:
    // A label shows its text literally, and takes from its font only what the screen names; the
    // rest follows the parent's font, also when that changes later.
    void labels_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("shownPoints");
        QTest::addColumn<bool>("shownBold");
        QTest::addColumn<QString>("shownFamily");
        // The parent's font: 11 points, bold, "Parent Sans".
        QTest::newRow("no font") << "Clock Address" << 0.0 << false << "" << 11.0 << true << "Parent Sans";
        QTest::newRow("size") << "Display Format" << 13.5 << false << "" << 13.5 << false << "Parent Sans";
        QTest::newRow("size and bold") << "Daily" << 9.75 << true << "" << 9.75 << true << "Parent Sans";
        QTest::newRow("size, bold, family") << "" << 9.75 << true << "Arial" << 9.75 << true << "Arial";
        QTest::newRow("markup shown as typed")
            << "<b>1</b> & <i>x</i>" << 0.0 << false << "" << 11.0 << true << "Parent Sans";
        QTest::newRow("an HTML entity") << "a&lt;b" << 0.0 << false << "" << 11.0 << true << "Parent Sans";
    }
    void labels() {
        QFETCH(QString, text);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(QString, family);
        QWidget parent;
        QLabel* label = makeLabel(&parent, QStringLiteral("Label1"), text, {points, bold, family});
        QFont parentFont(QStringLiteral("Parent Sans"));
        parentFont.setPointSizeF(11);
        parentFont.setBold(true);
        parent.setFont(parentFont);

        QCOMPARE(label->parent(), &parent);
        QCOMPARE(parent.findChild<QLabel*>(QStringLiteral("Label1")), label);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // As wide as the characters themselves: no tag or entity was interpreted.
        QLabel literal;
        literal.setFont(label->font());
        literal.setTextFormat(Qt::PlainText);
        literal.setText(text);
        QCOMPARE(label->sizeHint(), literal.sizeHint());
        QTEST(label->font().pointSizeF(), "shownPoints");
        QTEST(label->font().bold(), "shownBold");
        QTEST(label->font().family(), "shownFamily");
    }

    // Enter in a box presses the box's default button only, never a plain one (a dialog makes its
    // first auto-default button the default when it has none).
    void enterInABox_data() {
        QTest::addColumn<ButtonRole>("role");
        QTest::addColumn<int>("presses");
        QTest::newRow("plain") << ButtonRole::Plain << 0;
        QTest::newRow("default") << ButtonRole::Default << 1;
    }
    void enterInABox() {
        QFETCH(ButtonRole, role);
        QDialog box;
        auto* column = new QVBoxLayout(&box);
        auto* text = new QLineEdit(&box);
        QPushButton* button = makeButton(&box, QStringLiteral("Command1"), QStringLiteral("&Send"), role);
        QPushButton* other = makeButton(&box, QStringLiteral("Command2"), QStringLiteral("Other"));
        column->addWidget(text);
        column->addWidget(button);
        column->addWidget(other);
        QCOMPARE(button->objectName(), QStringLiteral("Command1"));
        QCOMPARE(button->text(), QStringLiteral("&Send"));
        QSignalSpy pressed(button, &QPushButton::clicked);
        QSignalSpy otherPressed(other, &QPushButton::clicked);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Return);
        QTEST(int(pressed.size()), "presses");
        QCOMPARE(otherPressed.size(), 0);
    }

    // A fixed dialog has no minimise or maximise box and cannot be resized; without a given size
    // it follows its layout (a longer text widens it), with one it keeps that size.
    void fixedDialog_data() {
        QTest::addColumn<QSize>("given");
        QTest::newRow("as the layout needs") << QSize();
        QTest::newRow("given size") << QSize(420, 300);
    }
    void fixedDialog() {
        QFETCH(QSize, given);
        QDialog dialog;
        auto* column = new QVBoxLayout(&dialog);
        QLabel* status = makeLabel(&dialog, QStringLiteral("SendStatus"), QStringLiteral("x"));
        column->addWidget(status);
        makeFixedDialog(&dialog, given);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        const Qt::WindowFlags flags = dialog.windowFlags();
        QVERIFY(flags & Qt::MSWindowsFixedSizeDialogHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());

        const QSize before = dialog.size();
        status->setText(QString(200, u'W'));
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        if (given.isValid()) {
            QCOMPARE(dialog.size(), given);
        } else {
            QVERIFY(dialog.width() > before.width());
            QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        }
    }

    // The bottom row: the address row at the left edge (or with equal room on both sides), the
    // extra buttons just before "E&xit", and "E&xit" at the right edge; no address row, no gap.
    void bottomRow_data() {
        QTest::addColumn<bool>("withAddress");
        QTest::addColumn<AddressPlace>("place");
        QTest::addColumn<bool>("withSend");
        QTest::newRow("address, Exit") << true << AddressPlace::Left << false;
        QTest::newRow("address, Send, Exit") << true << AddressPlace::Left << true;
        QTest::newRow("centred address, Exit") << true << AddressPlace::Centred << false;
        QTest::newRow("Exit alone") << false << AddressPlace::Left << false;
    }
    void bottomRow() {
        QFETCH(bool, withAddress);
        QFETCH(AddressPlace, place);
        QFETCH(bool, withSend);
        QWidget screen;
        auto* address = new QWidget(&screen);
        address->setFixedSize(120, 20);
        address->setVisible(withAddress);
        QPushButton* send = makeButton(&screen, QStringLiteral("Command1"), QStringLiteral("Send"));
        QPushButton* exit = makeButton(&screen, QStringLiteral("cmdOK"), QStringLiteral("E&xit"));
        QList<QWidget*> beforeExit;
        if (withSend)
            beforeExit << send;
        else
            send->hide();
        QHBoxLayout* row = addressAndExitRow(withAddress ? address : nullptr, exit, beforeExit, place);
        screen.setLayout(row);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        screen.resize(800, 40);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));

        QCOMPARE(exit->geometry().right(), 799);
        if (withSend)
            QCOMPARE(send->geometry().right() + 1 + 6, exit->geometry().left());
        if (!withAddress) {
            QCOMPARE(row->indexOf(address), -1);
            return;
        }
        const int rightOfAddress = exit->geometry().left() - address->geometry().right();
        if (place == AddressPlace::Left)
            QCOMPARE(address->geometry().left(), 0);
        else
            QVERIFY(qAbs(address->geometry().left() - rightOfAddress) <= 8);
    }
};

QTEST_MAIN(TestWidgetKit)
#include "test_widget_kit.moc"
