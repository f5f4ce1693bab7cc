#pragma once

#include <QIcon>

// The application's icon, as the desktop shows it (48 and 256 pixels), for every window.
QIcon applicationIcon();

// The desktop entry's name without ".desktop", which also names the icon and the metainfo.
inline constexpr const char* kDesktopId = "com.morrowell.Ventarel";
