#pragma once

#include <QByteArray>

class QImage;

// One picture as 24-bit pixels in blue, green, red order, each row padded to a multiple of
// 4 bytes, rows stored bottom-up: the layout the JPEG encoder is handed.
class BgrImage
{
public:
    BgrImage() = default;
    ~BgrImage() { clear(); }
    BgrImage(const BgrImage&) = delete;
    BgrImage& operator=(const BgrImage&) = delete;

    // Releases any picture held and makes a zeroed buffer of the size; false (and nothing
    // held) when the size is unusable or the memory cannot be had.
    bool create(int width, int height);
    // Copies the whole picture into a new buffer; a null picture leaves nothing loaded.
    void load(const QImage& picture);
    void clear();

    bool isLoaded() const { return m_loaded; }
    const unsigned char* bits() const;
    unsigned char* bits();
    int width() const { return m_width; }
    int height() const { return m_height; }
    int bytesPerLine() const { return scanLine(m_width); }

    static int scanLine(int width) { return (width * 3 + 3) & ~3; }

private:
    QByteArray m_bits;
    int m_width = 0;
    int m_height = 0;
    bool m_loaded = false;
};
