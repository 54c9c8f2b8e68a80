#pragma once
#include <QList>
#include <QSize>
#include <QString>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The few builders every screen makes its controls with, so that each control is named as the
// screen names it and behaves alike on every screen.

// How a control's font departs from the one it inherits: a point size (0 keeps it), bold or not,
// a family (empty keeps it). A font with none of these leaves the control's font alone.
struct TextFont {
    TextFont(double points = 0, bool bold = false, QString family = {})
        : points(points), bold(bold), family(std::move(family)) {}
    double points;
    bool bold;
    QString family;
};
void setTextFont(QWidget* widget, const TextFont& font);

// A label always shown as plain text: nothing shown is ever taken as markup.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const TextFont& font = {});

// The width at which `box`, in its own font and style, shows `text` whole, without scrolling it.
int lineBoxWidthFor(const QLineEdit* box, const QString& text);

// A plain button is never auto-default, so Enter in a box does not press it; the default button of
// a box is the one Enter does press.
enum class ButtonRole { Plain, Default };
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                        ButtonRole role = ButtonRole::Plain);

// A dialog of fixed size without minimise and maximise boxes: fixed at `size`, or without one
// always as large as its layout needs (it grows with a longer text). Call it once the layout is built.
void makeFixedDialog(QWidget* dialog, QSize size = {});

// The bottom row of a device screen: its address row at the left (or centred), then `beforeExit`
// and "E&xit" at the right. A screen without an address box passes no address row.
enum class AddressPlace { Left, Centred };
QHBoxLayout* addressAndExitRow(QWidget* addressRow, QWidget* exit, const QList<QWidget*>& beforeExit = {},
                               AddressPlace place = AddressPlace::Left);
