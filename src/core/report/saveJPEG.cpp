/*
 * Compresses a BGR picture in memory to JPEG with TurboJPEG and hands the finished bytes to
 * writeFileBeside. saveJPEG checks the picture and then the name before it encodes and writes; the
 * first step that fails ends the call through fail, which fills the caller's error number and
 * description. The numbers are negative encoder codes: jpegErrorText gives the wording of each,
 * and jpegErrorBoxText joins number and description into the message for the user.
 */
#include "core/report/saveJPEG.h"

#include "core/db/DatabaseCheck.h"
#include "core/report/BgrImage.h"
#include "core/report/FileBeside.h"

#include <QFile>
#include <QFileInfo>

#include <turbojpeg.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// These values index the table in jpegErrorText, so each must keep its place there: -5 reads entry
// 4, "Memory Error".
constexpr int kExceptionDetected = -1;
constexpr int kMemoryError = -5;
constexpr int kInvalidFileName = -10;
constexpr int kFileError = -23;

struct TjHandleFree
{
    void operator()(void* h) const { tjDestroy(h); }
};
// TurboJPEG allocates the output buffer itself, so it has to go back through tjFree, not delete.
struct TjBufferFree
{
    void operator()(unsigned char* p) const { tjFree(p); }
};

// Tells a lack of memory from other failures by the word "memory" in the library's message, in any
// letter case. A null handle asks for the message of a failed tjInitCompress, when there is no
// handle to ask.
int codeOfEncoderFailure(tjhandle handle)
{
    const QString text = QString::fromLocal8Bit(tjGetErrorStr2(handle));
    return text.contains(u"memory"_s, Qt::CaseInsensitive) ? kMemoryError : kExceptionDetected;
}

// A name ending in a slash or naming an existing folder leaves no file to write, and a null
// character would end the name early in system calls.
bool unusableName(const QString& fileName)
{
    return fileName.trimmed().isEmpty() || fileName.contains(QChar(0)) || fileName.endsWith(u'/') ||
           QFileInfo(fileName).isDir();
}

// Its result is always false, so a caller can set both outputs and leave in one return statement.
bool fail(int code, const QString& description, int& errorNumber, QString& errorDescription)
{
    errorNumber = code;
    errorDescription = description;
    return false;
}

} // namespace

int clampQuality(int quality)
{
    return qBound(1, quality, 100);
}

bool saveJPEG(const BgrImage& picture, const QString& fileName, int quality, int& errorNumber,
              QString& errorDescription)
{
    errorNumber = 0;
    errorDescription.clear();
    if (!picture.isLoaded())
        return fail(kExceptionDetected, u"No picture loaded to save."_s, errorNumber,
                    errorDescription);
    if (unusableName(fileName))
        return fail(kInvalidFileName, jpegErrorText(kInvalidFileName) + u": \""_s + fileName + u'"',
                    errorNumber, errorDescription);

    // tjCompress2 refuses a quality outside 1 to 100; here 0 becomes 1 and 150 becomes 100.
    quality = clampQuality(quality);

    std::unique_ptr<void, TjHandleFree> handle(tjInitCompress());
    if (!handle) {
        const int code = codeOfEncoderFailure(nullptr);
        return fail(code, u"Failed to initialise the JPEG library - "_s + jpegErrorText(code),
                    errorNumber, errorDescription);
    }
    // A null pointer makes tjCompress2 allocate the buffer and report its size.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // The rows are read from the last to the first, and bytesPerLine is passed as the pitch so
    // that padding at a row's end is skipped.
    const int rc = tjCompress2(handle.get(), picture.bits(), picture.width(),
                               picture.bytesPerLine(), picture.height(), TJPF_BGR, &out, &outSize,
                               TJSAMP_420, quality, TJFLAG_BOTTOMUP);
    // Taken over before rc is looked at, so a buffer left by a failed run is freed too. It must
    // also outlive the write below, because fromRawData points into it without copying.
    std::unique_ptr<unsigned char, TjBufferFree> jpeg(out);
    if (rc != 0) {
        const int code = codeOfEncoderFailure(handle.get());
        return fail(code,
                    u"JPEG write Error - "_s + jpegErrorText(code) + u" ("_s +
                        QString::fromLocal8Bit(tjGetErrorStr2(handle.get())) + u')',
                    errorNumber, errorDescription);
    }

    // The earlier picture stays until the new one is complete: a half-written picture would
    // show as a broken image.
    const FileWrite written =
        writeFileBeside(fileName, QByteArray::fromRawData(reinterpret_cast<const char*>(jpeg.get()),
                                                          qsizetype(outSize)));
    // A full disk changes only the description; the number is kFileError either way.
    if (!written.ok)
        return fail(kFileError,
                    written.diskFull ? diskFullText(fileName)
                                     : u"JPEG write Error - "_s + jpegErrorText(kFileError) +
                                           u": "_s + fileName + u": "_s + written.reason,
                    errorNumber, errorDescription);
    return true;
}

QString jpegErrorText(int code)
{
    static const char* const texts[] = {
        "Exception detected",                      // -1
        "Invalid encoder",                         // -2
        "Unsupported subsampling",                 // -3
        "Unsupported bytes per pixel",             // -4
        "Memory Error",                            // -5
        "Bad huffman table",                       // -6
        "Bad quant table",                         // -7
        "Invalid JPEG properties specified",       // -8
        "An error occored while closing the file", // -9
        "Invalid file name",                       // -10
        "EOF Error",                               // -11
        "Prog Not Supported",                      // -12
        "Error - NOT JPEG",                        // -13
        "Error - COMP",                            // -14
        "Error - SOF",                             // -15
        "Error - DNL",                             // -16
        "Error - NO HUF",                          // -17
        "Error - NO QUAN",                         // -18
        "Error - NO FRAME",                        // -19
        "Error - MULT FRAME",                      // -20
        "Error - DATA",                            // -21
        "Error - NO IMAGE",                        // -22
        "File Error",                              // -23
        "Internal Error",                          // -24
        "Bad RST Marker",                          // -25
        "Thumbnail - DIB Too Small",               // -26
        "Thumbnail - DIB Wrong Color",             // -27
    };
    if (code >= 0 && code <= 2)
        return {};
    if (code == -99)
        return u"Reserved"_s;
    // Code -1 reads entry 0 and -27 the last, entry 26; a further code needs both a text and a
    // wider bound.
    if (code <= -1 && code >= -27)
        return QString::fromLatin1(texts[-code - 1]);
    return u"Unknown Error"_s;
}

QString jpegErrorBoxText(int errorNumber, const QString& errorDescription)
{
    return u"The following error occured while trying to save the JPEG file:\n\nError Number = "_s +
           QString::number(errorNumber) + u"\nError Description = "_s + errorDescription;
}
