#pragma once

#include <QString>

// The name trimmed, with ".html" appended unless it already ends in ".htm" or ".html"
// (in any letter case).
QString withHtmlExtension(const QString& name);

// The folder part of a report path, up to and including its last separator; empty if none.
QString reportFolder(const QString& path);
