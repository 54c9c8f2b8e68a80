#include "shell/controls/widget_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

void setTextFont(QWidget* widget, const TextFont& font) {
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

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, ButtonRole role) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    if (role == ButtonRole::Default)
        button->setDefault(true);
    else
        button->setAutoDefault(false);
    return button;
}

void makeFixedDialog(QWidget* dialog, QSize size) {
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    if (size.isValid())
        dialog->setFixedSize(size);
    else if (dialog->layout())
        dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QHBoxLayout* addressAndExitRow(QWidget* addressRow, QWidget* exit, const QList<QWidget*>& beforeExit,
                               AddressPlace place) {
    auto* row = new QHBoxLayout;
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
