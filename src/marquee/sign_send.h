#pragma once
#include "shell/send_plan.h"

#include <QByteArray>
#include <functional>

// A sign frame reaches the sign in 30-byte pieces, each bare (straight to the sign) or wrapped in
// a PassThroughFrame that a clock relays.
constexpr int MarqueePieceLength = 30;

// The number of pieces of a frame (an empty frame has none).
int marqueePieceCount(const QByteArray& frame);
// Piece k (from 0): 30 bytes of the frame; the last piece of a frame whose length is no multiple
// of 30 is filled up with EOT bytes.
QByteArray MarqueePiece(const QByteArray& frame, int k);
// "*~", the two address characters, the 30-byte piece, "#".
QByteArray PassThroughFrame(const QByteArray& address, const QByteArray& piece);

// SendSignCommand as a plan: a first step stores ClockAddress by ZeroPaddedAddress from the address
// box (also when nothing goes out), then one step per piece. Each piece's step asks `direct` (the
// "send directly to the marquee" switch) and takes ClockAddress as it stands when the piece goes
// out; every full piece is followed by `delayMs`, a piece filled with EOT bytes by nothing.
SendPlan signSendPlan(const QByteArray& frame, const std::function<bool()>& direct, int delayMs);
