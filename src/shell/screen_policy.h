#pragma once
#include "shell/send_plan.h"

#include <QtGlobal>

// How one device screen departs from the standard opening and closing steps. Every value but the
// default names the screens that use it and why.
struct ScreenPolicy {
    // AllClocks: used by the alarm configuration, whose settings go to every clock, so it loads no
    // RemoteIP.
    enum class RemoteHost { FromRemoteIP, AllClocks }; // LoadRemoteIP, or fixed broadcast
    // CloseAndReopen: used by the up/down counter, the triple counter and the short timer, which
    // start their read-back on a freshly opened port. OpenSilently: used by the alarm schedule
    // editor, which goes on without a message when the port cannot open. None: used by the clock
    // discovery, which never uses the serial line.
    enum class PortOpening { OpenIfClosed, CloseAndReopen, OpenSilently, None };
    enum class PortStep { BeforeRestore, Last };              // where OpenSerialPort runs
    enum class ClosingSave { BothTransports, UdpOnly, None }; // the closing SaveConfigFrame
    enum class SaveAddress { TrimmedBox, FixedAllClocks };    // its ClockAddress
    // BeforeSaveDatagram: always, and while a closing save over both transports goes out, between
    // its serial copy and its datagram.
    enum class PortClosing {
        Always,
        KeepWhenEthernet,
        WhenBothTicked,
        WhenSerialSelected,
        BeforeSaveDatagram,
        Never
    };

    RemoteHost remoteHost = RemoteHost::FromRemoteIP;
    // A RemoteIP of blanks only is taken as empty (broadcast, written back); elsewhere it is used as
    // stored. Used by the alarm schedule editor: every record it adds carries that address, and
    // blanks would make records that address no clock.
    bool blankRemoteIPIsEmpty = false;
    // Another port: used by the clock discovery, whose port comes from its settings.
    quint16 udpPort = 16000;
    // false: the screen binds its own port (bindSocket) once it knows it; nothing is bound first.
    // Used by the clock discovery, for the same reason.
    bool bindsAtOpening = true;
    bool hasAddressBox = true;
    bool hasIpAndName = true;
    // The address row speaks of displays ("Display Address", "0=All Displays") rather than clocks.
    // Used by the moving message and stored message screens, which address signs.
    bool addressesDisplays = false;
    // The objectNames of the address row's caption and hint; {} where the screen names neither.
    struct AddressLabels {
        const char* caption;
        const char* hint;
    };
    AddressLabels addressLabels{"Label3", "Label6"};
    // The socket error rule; a screen without it stays silent. Used by the alarm schedule editor,
    // which reports no socket error.
    bool reportsSocketErrors = true;
    // Otherwise at the main window's saved position. Used by the alarm schedule editor, which opens
    // in the middle of the screen as a window of its own.
    bool centred = false;
    PortOpening portOpening = PortOpening::OpenIfClosed;
    PortStep portStep = PortStep::BeforeRestore;
    // UdpOnly: used by the alarm configuration, whose save goes to the network whatever the
    // switches.
    ClosingSave closingSave = ClosingSave::BothTransports;
    // FixedAllClocks: used by the triple counter, which has no address box and saves every clock.
    SaveAddress saveAddress = SaveAddress::TrimmedBox;
    // WhenBothTicked: used by the time server list, which keeps the port while serial alone is in
    // use. WhenSerialSelected: used by the alarm configuration, which closes the port only when
    // serial is its transport. Never: used by the clock discovery, which never uses the port.
    PortClosing portClosing = PortClosing::Always;
};

// The closing save as a plan on the runner: SaveConfigFrame to the address box trimmed and
// space-padded (stored first) or to all clocks, over both transports by their switches or as a
// datagram whatever the switch; the serial port closed between the two copies when the policy says
// so. Nothing when the policy has no closing save.
SendPlan closingSavePlan(const ScreenPolicy& policy);
