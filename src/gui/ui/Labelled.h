#pragma once

class QBoxLayout;
class QString;
class QWidget;

// Adds a label and its control to layout; the label names the control for the keyboard (Alt
// and the marked letter).
void addLabelled(QBoxLayout* layout, const QString& text, QWidget* control);
