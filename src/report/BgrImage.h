#pragma once

#include <QByteArray>

class QImage;

// One picture as 24-bit pixels in blue, green, red order, each row padded to a multiple of
// 4 bytes, rows stored bottom-up: the layout the JPEG encoder is handed.
class cJPEG
{
public:
    cJPEG() = default;
    ~cJPEG() { ClearUp(); }
    cJPEG(const cJPEG&) = delete;
    cJPEG& operator=(const cJPEG&) = delete;

    // Releases any picture held and makes a zeroed buffer of the size; false (and nothing
    // held) when the size is unusable or the memory cannot be had.
    bool Create(int lWidth, int lHeight);
    // Copies the whole picture into a new buffer; a null picture leaves nothing loaded.
    void CreateFromPicture(const QImage& PictureSource);
    void ClearUp();

    bool PictureLoaded() const { return m_loaded; }
    const unsigned char* DIBSectionBitsPtr() const;
    unsigned char* DIBSectionBitsPtr();
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BytesPerScanLine() const { return scanLine(m_width); }

    static int scanLine(int width) { return (width * 3 + 3) & ~3; }

private:
    QByteArray m_bits;
    int m_width = 0;
    int m_height = 0;
    bool m_loaded = false;
};
