#pragma once

#include <QString>

class BgrImage;

// The report always asks for this quality.
inline constexpr int kReportJpegQuality = 85;

// Writes the picture as a JPEG file, replacing any file of that name. On failure the error
// number is one of the encoder codes of jpegErrorText and the description says what failed.
bool saveJPEG(const BgrImage& picture, const QString& fileName, int quality, int& errorNumber,
              QString& errorDescription);

// The text of an encoder code: empty for 0, 1 and 2, "Unknown Error" for codes not known.
QString jpegErrorText(int code);

// Quality limited to 1..100.
int clampQuality(int quality);

// The message of the "  Error Saving JPEG" box.
QString jpegErrorBoxText(int errorNumber, const QString& errorDescription);
