/*
 * Holds one picture as rows of padded BGR bytes, bottom row first. load() makes the buffer through
 * create(), which first drops the earlier picture, and then fills it from a converted QImage. Only
 * load() sets the loaded flag, so a buffer made by create() and filled through bits() does not
 * count as loaded.
 */
#include "core/report/BgrImage.h"

#include <QImage>

#include <cstring>
#include <limits>
#include <new>

bool BgrImage::create(int width, int height)
{
    clear();
    // Comes before scanLine(), whose width * 3 + 3 is int arithmetic and would overflow for a
    // greater width.
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() / 3 - 1)
        return false;
    // A width of 5 has 15 bytes of pixels in a row of 16.
    const qint64 bytes = qint64(scanLine(width)) * height;
    if (bytes > std::numeric_limits<int>::max())
        return false;
    try {
        m_bits = QByteArray(qsizetype(bytes), '\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (m_bits.size() != bytes) {
        m_bits.clear();
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

void BgrImage::load(const QImage& picture)
{
    m_loaded = false;
    if (picture.isNull() || !create(picture.width(), picture.height()))
        return;
    // QImage pads its rows by its own rules, so only the pixel bytes are copied and the padding
    // keeps the zeros from create().
    const QImage bgr = picture.convertToFormat(QImage::Format_BGR888);
    if (bgr.isNull()) {
        clear();
        return;
    }
    const int stride = bytesPerLine();
    char* bits = m_bits.data();
    for (int y = 0; y < m_height; ++y) {
        // Row y of the picture is row (height - 1 - y) of the buffer: bottom-up.
        std::memcpy(bits + qsizetype(m_height - 1 - y) * stride, bgr.constScanLine(y),
                    size_t(m_width) * 3);
    }
    m_loaded = true;
}

void BgrImage::clear()
{
    m_loaded = false;
    m_bits = QByteArray();
    m_width = 0;
    m_height = 0;
}

const unsigned char* BgrImage::bits() const
{
    return m_bits.isEmpty() ? nullptr : reinterpret_cast<const unsigned char*>(m_bits.constData());
}

unsigned char* BgrImage::bits()
{
    return m_bits.isEmpty() ? nullptr : reinterpret_cast<unsigned char*>(m_bits.data());
}
