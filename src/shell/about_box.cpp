/*
 * Builds the modal About dialog: an icon, a title, a version line and a description above a rule,
 * with the OK and System Info buttons in the right column. The version line comes from the
 * application's version string. System Info runs the first tool from a fixed list that is found on
 * the PATH, or reports that none is available.
 */
#include "shell/about_box.h"
#include "platform/launcher.h"
#include "platform/message_box.h"
#include "shell/controls/widget_kit.h"
#include "shell/window_fit.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVersionNumber>

const QStringList& AboutBox::systemInfoTools() {
    // Graphical tools first; each takes no arguments.
    static const QStringList tools{QStringLiteral("hardinfo"), QStringLiteral("hardinfo2"),
                                   QStringLiteral("gnome-system-monitor"), QStringLiteral("ksysguard"),
                                   QStringLiteral("xfce4-taskmanager")};
    return tools;
}

// Only major and minor vary and the third part is fixed at 77, so versionText(2, 3) gives "Version
// 2.3.77".
QString AboutBox::versionText(int major, int minor) {
    return QStringLiteral("Version %1.%2.77").arg(major).arg(minor);
}

// An empty result from findOnPath means no tool was found, and the short-circuit then skips
// launchProgram; either failure gives the same message.
void StartSysInfo() {
    const QString tool = findOnPath(AboutBox::systemInfoTools());
    if (tool.isEmpty() || !launchProgram(tool, {}))
        showMessage(MessageIcon::None, applicationTitle(),
                    QStringLiteral("System Information Is Unavailable At This Time"));
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About KWZ Digital Controller"));
    setModal(true);

    auto* grid = new QGridLayout(this);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(34, 34));
    auto* title = makeLabel(this, QStringLiteral("lblTitle"),
                            QStringLiteral("KWZ Digital Clock, Counter and Timer Controller"), {9.75});
    // An empty or unparsable application version gives a null QVersionNumber, whose major and
    // minor read as 0, so the label then shows "Version 0.0.77".
    const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    auto* versionLabel = makeLabel(this, QStringLiteral("lblVersion"),
                                   versionText(version.majorVersion(), version.minorVersion()));
    auto* description = makeLabel(
        this, QStringLiteral("lblDescription"),
        QStringLiteral(
            "This program sends commands to KWZ digital clocks, timers and counters.  A Windows 32bit "
            "computing environment is required."));
    description->setWordWrap(true);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* ok = makeButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), ButtonRole::Default);
    auto* sysInfo = makeButton(this, QStringLiteral("cmdSysInfo"), QStringLiteral("&System Info..."));

    // The icon spans rows 0 and 1 of column 0, text fills columns 1 and 2, and column 1 takes all
    // spare width.
    grid->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(title, 0, 1, 1, 2);
    grid->addWidget(versionLabel, 1, 1, 1, 2);
    grid->addWidget(description, 2, 1, 1, 2);
    grid->addWidget(line, 3, 0, 1, 3);
    grid->addWidget(ok, 4, 2);
    grid->addWidget(sysInfo, 5, 2);
    grid->setColumnStretch(1, 1);

    // OK is both the default and the cancel button: Enter and Esc (reject) close the box.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(sysInfo, &QPushButton::clicked, this, [] { StartSysInfo(); });
    // The width is fixed at 5865 / 15 = 391 pixels; the height is the size hint taken after the
    // grid is filled.
    makeFixedDialog(this, QSize(5865 / 15, sizeHint().height()));
    fitWindowCentred(this);
}
