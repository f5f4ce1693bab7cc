/*
 * Assembles the window icon from two PNG resources, one per size.
 */
#include "gui/app/AppIcon.h"

using namespace Qt::StringLiterals;

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {48, 256})
        icon.addFile(u":/icons/com.morrowell.Ventarel-%1.png"_s.arg(size), QSize(size, size));
    return icon;
}
