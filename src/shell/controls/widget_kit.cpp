/*
 * Builds screen controls with shared defaults: labels that never read markup, buttons whose role
 * decides how Enter reaches them, fixed-size dialogs and the address-and-exit bottom row. It also
 * works out the width a line box needs to show a text in full.
 */
#include "shell/controls/widget_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cmath>

void setTextFont(QWidget* widget, const TextFont& font) {
    // A TextFont that changes nothing leaves the font untouched. Once any field is set, bold is
    // applied as given, so TextFont(9) also clears an inherited bold.
    if (font.points <= 0 && !font.bold && font.family.isEmpty())
        return;
    QFont f = widget->font();
    if (!font.family.isEmpty())
        f.setFamily(font.family);
    if (font.points > 0)
        f.setPointSizeF(font.points);
    f.setBold(font.bold);
    widget->setFont(f);
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const TextFont& font) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    setTextFont(label, font);
    return label;
}

int lineBoxWidthFor(const QLineEdit* box, const QString& text) {
    // As the box lays out its text: 2 pixels either side of it, 1 more for the cursor at its end,
    // inside the box's text margins and the frame its style draws.
    constexpr int TextPadding = 2;
    const QMargins margins = box->textMargins();
    // Rounded up so the text is never clipped: an advance of 30.2 pixels counts as 31, and with no
    // text margins the inner width is 31 + 1 + 4 = 36.
    const int advance = int(std::ceil(QFontMetricsF(box->font()).horizontalAdvance(text)));
    const int inner = advance + 1 + 2 * TextPadding + margins.left() + margins.right();
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->contentsRect();
    // A frameless box asks the style for no frame width.
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QMargins contents = box->contentsMargins();
    // The style adds its frame around the inner size; the widget's own contents margins lie
    // outside that and are added last.
    return box->style()
               ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, box->fontMetrics().height()),
                                  box)
               .width() +
           contents.left() + contents.right();
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, ButtonRole role) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // A Default button takes Enter; any other role only loses auto-default.
    if (role == ButtonRole::Default)
        button->setDefault(true);
    else
        button->setAutoDefault(false);
    return button;
}

void makeFixedDialog(QWidget* dialog, QSize size) {
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    // A default QSize is invalid, so the dialog then sizes itself to its layout. With no layout
    // either, only the window flags change.
    if (size.isValid())
        dialog->setFixedSize(size);
    else if (dialog->layout())
        dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QHBoxLayout* addressAndExitRow(QWidget* addressRow, QWidget* exit, const QList<QWidget*>& beforeExit,
                               AddressPlace place) {
    auto* row = new QHBoxLayout;
    // A stretch on both sides of the address row centres it; with Left, the one stretch after it
    // pushes the rest to the right.
    if (place == AddressPlace::Centred)
        row->addStretch();
    if (addressRow)
        row->addWidget(addressRow);
    row->addStretch();
    for (QWidget* widget : beforeExit)
        row->addWidget(widget);
    row->addWidget(exit);
    return row;
}
