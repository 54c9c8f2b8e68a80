#pragma once
#include "shell/send_plan.h"

#include <QByteArray>
#include <QString>
#include <span>

// The twenty-segment status board: fifteen fields, each feeding one segment (ten characters) or two
// adjacent ones (twenty characters, centred), and five headings that are stored but never sent.

struct BoardField {
    int box;          // TextN, also the number of its key Matrix1_N
    int firstSegment; // 1 .. 20
    int width;        // 10 or 20: one segment or two
};
// The fields in board order, which is also the order they are restored and stored in.
std::span<const BoardField> boardFields();
// The headings, in the order they are restored and stored after the fields.
std::span<const int> boardHeadings();
QString boardKey(int box); // "Matrix1_N"
// The box sent on every change of its text instead of on Enter.
constexpr int LiveFieldBox = 12;

// The left fill that centres a text of `length` characters in 20: (20 - length) / 2 rounded to
// the nearest whole number, a half to the even one.
int centringFill(int length);
// CentredField: the fill, the text, blanks up to 20, the text as it goes out (an emoji is one '?').
// A text longer than 20 (which the box cannot hold) keeps its first 20 characters uncentred.
QString centredField(const QString& text);

// MatrixSegmentFrame: the live ten-character title frame with the segment in the zone field; the
// text is cut or blank-padded to 10.
QByteArray MatrixSegmentFrame(const QByteArray& address, int segment, const QString& text);

// A twenty-character field's send, run by passes: each half's frame then 300 ms. The serial pass
// reads its switch before each frame and pauses also when serial is off; the datagram pass reads
// its switch once and is skipped when Ethernet is off. Frames take the address stored when built.
SendPlan wideFieldPlan(const QString& text, int firstSegment);
constexpr int WideFieldPause = 300;
constexpr PassRules WideFieldSerialRules{.switchPerFrame = true, .pausesWhenOff = true};
constexpr PassRules WideFieldUdpRules{};
