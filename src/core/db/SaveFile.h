#pragma once

#include "core/db/Result.h"

#include <QByteArray>
#include <QString>

// Writes bytes to path through a temporary file beside it, so a failure (a missing folder, a
// full disk) leaves any earlier file as it was. The failure text is "<what> could not be written
// to "<path>": <reason>".
Status saveFile(const QString& path, const QByteArray& bytes, const QString& what);
