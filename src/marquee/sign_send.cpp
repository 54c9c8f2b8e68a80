/*
 * Cuts a sign frame into 30-byte pieces and builds a plan from them. The first step stores the
 * clock address, and each later step sends one piece, either bare or relayed.
 */
#include "marquee/sign_send.h"

#include "shell/command_frame.h"

// This is ceiling division: 61 bytes give 3 pieces, 60 give 2, and 0 give none.
int marqueePieceCount(const QByteArray& frame) {
    return int((frame.size() + MarqueePieceLength - 1) / MarqueePieceLength);
}

QByteArray MarqueePiece(const QByteArray& frame, int k) {
    QByteArray piece = frame.mid(qsizetype(k) * MarqueePieceLength, MarqueePieceLength);
    return piece.leftJustified(MarqueePieceLength, '\x04');
}

QByteArray PassThroughFrame(const QByteArray& address, const QByteArray& piece) {
    return "*~" + address + piece + "#";
}

SendPlan signSendPlan(const QByteArray& frame, const std::function<bool()>& direct, int delayMs) {
    SendPlan plan;
    SendStep store;
    store.storeRule = &ZeroPaddedAddress;
    plan.push_back(store);
    const int count = marqueePieceCount(frame);
    for (int k = 0; k < count; ++k) {
        SendStep step;
        const QByteArray piece = MarqueePiece(frame, k);
        step.frame = [piece, direct](const StepInput& in) {
            return direct() ? piece : PassThroughFrame(in.address, piece);
        };
        // Only a full piece waits: of 61 bytes, pieces 0 and 1 wait delayMs, and the EOT-filled
        // piece 2 does not.
        const bool full = qsizetype(k + 1) * MarqueePieceLength <= frame.size();
        if (full)
            step.pause = StepPause{.ms = delayMs};
        plan.push_back(step);
    }
    return plan;
}
