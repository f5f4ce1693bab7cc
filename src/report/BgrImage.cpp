/*
 * Converts a picture into a bottom-up BGR buffer with padded rows. Create() sizes the buffer, and
 * CreateFromPicture() fills it and alone marks a picture as loaded.
 */
#include "report/BgrImage.h"

#include <QImage>

#include <cstring>
#include <limits>
#include <new>

bool cJPEG::Create(int lWidth, int lHeight)
{
    ClearUp();
    // The width limit keeps width * 3 + 3 in scanLine() within int.
    if (lWidth <= 0 || lHeight <= 0 || lWidth > std::numeric_limits<int>::max() / 3 - 1)
        return false;
    // Width 5 needs 15 bytes a row, padded to 16; with height 2 that makes 32.
    const qint64 bytes = qint64(scanLine(lWidth)) * lHeight;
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
    // Set only once the buffer exists, so a failed call leaves both at 0.
    m_width = lWidth;
    m_height = lHeight;
    return true;
}

void cJPEG::CreateFromPicture(const QImage& PictureSource)
{
    m_loaded = false;
    if (PictureSource.isNull() || !Create(PictureSource.width(), PictureSource.height()))
        return;
    const QImage bgr = PictureSource.convertToFormat(QImage::Format_BGR888);
    if (bgr.isNull()) {
        ClearUp();
        return;
    }
    const int stride = BytesPerScanLine();
    char* bits = m_bits.data();
    // Only the pixel bytes are copied; the padding keeps the zeros from Create().
    for (int y = 0; y < m_height; ++y) {
        // Row y of the picture is row (height - 1 - y) of the buffer: bottom-up.
        std::memcpy(bits + qsizetype(m_height - 1 - y) * stride, bgr.constScanLine(y),
                    size_t(m_width) * 3);
    }
    m_loaded = true;
}

void cJPEG::ClearUp()
{
    m_loaded = false;
    m_bits = QByteArray();
    m_width = 0;
    m_height = 0;
}

const unsigned char* cJPEG::DIBSectionBitsPtr() const
{
    return m_bits.isEmpty() ? nullptr : reinterpret_cast<const unsigned char*>(m_bits.constData());
}

unsigned char* cJPEG::DIBSectionBitsPtr()
{
    return m_bits.isEmpty() ? nullptr : reinterpret_cast<unsigned char*>(m_bits.data());
}
