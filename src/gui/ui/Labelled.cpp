/*
 * Makes the control the label's buddy, then adds the label and the control to the layout in that
 * order.
 */
#include "gui/ui/Labelled.h"

#include <QBoxLayout>
#include <QLabel>

void addLabelled(QBoxLayout* layout, const QString& text, QWidget* control)
{
    auto* label = new QLabel(text);
    label->setBuddy(control);
    layout->addWidget(label);
    layout->addWidget(control);
}
