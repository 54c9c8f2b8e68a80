/*
 * Builds the status board's field table and the frames that send a field's text to its segments. A
 * ten-character field becomes one frame from MatrixSegmentFrame. A twenty-character field is first
 * centred by centredField, then split by wideFieldPlan into two ten-character halves, each sent as
 * its own step and followed by a WideFieldPause wait.
 */
#include "messages/status_board.h"

#include "platform/code_page_1252.h"
#include "shell/lettering_layout.h"

#include <array>

namespace {

constexpr int SegmentWidth = 10;
constexpr int WideWidth = 20;

// clang-format off
constexpr std::array<BoardField, 15> Fields{{
    {1, 1, 20},  {5, 3, 10},  {6, 4, 10},
    {7, 5, 20},  {11, 7, 10}, {12, 8, 10},
    {13, 9, 20}, {17, 11, 10}, {18, 12, 10},
    {19, 13, 20}, {23, 15, 10}, {24, 16, 10},
    {25, 17, 20}, {29, 19, 10}, {30, 20, 10},
}};
// clang-format on
constexpr std::array<int, 5> Headings{2, 3, 4, 8, 9};

} // namespace

std::span<const BoardField> boardFields() {
    return Fields;
}
std::span<const int> boardHeadings() {
    return Headings;
}

QString boardKey(int box) {
    return QStringLiteral("Matrix1_%1").arg(box);
}

int centringFill(int length) {
    const int twice = WideWidth - length; // twice the fill
    if (twice <= 0)
        return 0;
    // Worked numbers: "ABCDE" gives twice 15 and half 7, which is odd, so the fill is 8 (7.5
    // rounds to 8); seven characters give twice 13 and half 6, which is even, so the fill is 6
    // (6.5 rounds to 6).
    const int half = twice / 2;
    // An odd difference is a half: it goes to the even neighbour.
    return twice % 2 == 0 || half % 2 == 0 ? half : half + 1;
}

QString centredField(const QString& text) {
    // Counted as it goes out: an emoji is one character ('?').
    const QString sent = asSent(text);
    if (sent.size() > WideWidth)
        return sent.left(WideWidth);
    // For "ABCDE" the result is 8 blanks, the text, then 7 blanks, making exactly 20 characters.
    return (QString(centringFill(int(sent.size())), QLatin1Char(' ')) + sent).leftJustified(WideWidth);
}

QByteArray MatrixSegmentFrame(const QByteArray& address, int segment, const QString& text) {
    // The layout is looked up once, on the first call, and the reference is kept for later calls.
    static const LetteringLayout& ten = letteringLayout(QStringLiteral("frmTZ10"));
    return liveTitleFrame(ten, address, segment, text);
}

SendPlan wideFieldPlan(const QString& text, int firstSegment) {
    const QString centred = centredField(text);
    SendPlan plan;
    for (int half = 0; half < 2; ++half) {
        SendStep step;
        // The segment and its ten-character half are captured by value; the frame is built only
        // when the plan runs and supplies the address. Half 0 goes to firstSegment and half 1 to
        // the next segment.
        step.frame = [segment = firstSegment + half, part = centred.mid(half * SegmentWidth, SegmentWidth)](
                         const StepInput& in) { return MatrixSegmentFrame(in.address, segment, part); };
        step.pause = StepPause{.ms = WideFieldPause};
        plan.push_back(step);
    }
    return plan;
}
