#pragma once
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// Small builders for the setup screens' controls: named as the screens name them, labels as
// plain text (nothing shown is ever taken as markup), buttons never pressed by Enter in a box.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption);
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text);
void setPointSize(QWidget* widget, double points, bool bold = false, const QString& family = {});
// A dialog of fixed size without minimize and maximize buttons.
void makeFixedDialog(QWidget* dialog);
