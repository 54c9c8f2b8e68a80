#include "shell/app_context.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "platform/stored_path.h"
#include "shell/comm_settings.h"
#include "shell/send_error.h"

#include <QDir>

namespace {
AppContext* g_current = nullptr;
}

AppContext::AppContext(QString programFolder)
    : m_folder(std::move(programFolder)), m_dataIni(m_folder + QStringLiteral("/data.ini")),
      m_serial(std::make_unique<SerialPort>()), m_comm(std::make_unique<CommSettings>(m_dataIni, *m_serial)) {
    QDir().mkpath(m_folder); // a folder that cannot be made shows at the first write
    // A device gone that no write told is told as a write would have told it, when the port says
    // (at once, or as the send under way ends).
    QObject::connect(m_serial.get(), &SerialPort::deviceLost, [this] { tellSerialLoss(); });
    g_current = this;
    setIniWriteFailureHandler(
        [this](const QString& path, const QString& description) { reportWriteFailure(path, description); });
}

AppContext::~AppContext() {
    if (g_current == this) {
        g_current = nullptr;
        setIniWriteFailureHandler({});
    }
}

void AppContext::tellSerialLoss() {
    if (const auto loss = m_serial->takeUntoldLoss())
        reportSendError(*loss);
}

void AppContext::reportWriteFailure(const QString& path, const QString& description) {
    // Once a run: every closing writes its settings, and the operator needs to hear it only once.
    if (path != m_dataIni || m_writeFailureShown)
        return;
    m_writeFailureShown = true;
    showMessage(MessageIcon::Exclamation, applicationTitle(),
                QStringLiteral("The settings cannot be saved. %1\nSettings changed from now on are not kept.")
                    .arg(description));
}

AppContext& AppContext::current() {
    Q_ASSERT(g_current);
    return *g_current;
}

bool AppContext::exists() {
    return g_current != nullptr;
}

QString AppContext::read(const QString& section, const QString& key) const {
    return ReadIni(section, key, m_dataIni);
}

void AppContext::write(const QString& section, const QString& key, const QString& value) const {
    WriteIni(section, key, value, m_dataIni);
}

QString AppContext::readPath(const QString& section, const QString& key) const {
    return pathFromStored(readIniBytes(section, key, m_dataIni));
}

void AppContext::writePath(const QString& section, const QString& key, const QString& path) const {
    writeIniBytes(section, key, storedPath(path), m_dataIni);
}
