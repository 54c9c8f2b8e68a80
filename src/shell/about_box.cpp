#include "shell/about_box.h"
#include "platform/launcher.h"
#include "platform/message_box.h"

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

QString AboutBox::versionText(int major, int minor) {
    return QStringLiteral("Version %1.%2.77").arg(major).arg(minor);
}

void StartSysInfo() {
    const QString tool = findOnPath(AboutBox::systemInfoTools());
    if (tool.isEmpty() || !launchProgram(tool, {}))
        showMessage(MessageIcon::None, applicationTitle(), QStringLiteral("System Information Is Unavailable At This Time"));
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About KWZ Digital Controller"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* grid = new QGridLayout(this);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(34, 34));
    auto* title = new QLabel(QStringLiteral("KWZ Digital Clock, Counter and Timer Controller"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(9.75);
    title->setFont(titleFont);
    const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    auto* versionLabel = new QLabel(versionText(version.majorVersion(), version.minorVersion()), this);
    versionLabel->setObjectName(QStringLiteral("lblVersion"));
    auto* description = new QLabel(
        QStringLiteral("This program sends commands to KWZ digital clocks, timers and counters.  A Windows 32bit "
                       "computing environment is required."),
        this);
    description->setObjectName(QStringLiteral("lblDescription"));
    description->setWordWrap(true);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* sysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    sysInfo->setAutoDefault(false);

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
    setFixedSize(5865 / 15, sizeHint().height());
}
