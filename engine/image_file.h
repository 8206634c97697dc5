// Picture files: the reader interface and the opener that picks the reader by
// the file's extension.
#pragma once

#include <memory>
#include <string>

#include "platform/wintypes.h"

class CImageFile {
public:
    virtual ~CImageFile() = default;
    virtual bool Load(const std::string& name) = 0;
    virtual void Free() = 0;
    virtual void GetSize(int& width, int& height) = 0;
    // Rows in the file's order (bottom-up for BMP), each padded to 4 bytes.
    virtual BYTE* GetPixels() = 0;
    virtual int GetPitch() = 0;
    // Draws the picture into dc with (x, y) as both source and destination point;
    // width and height 0 draw the whole picture.
    virtual void BitBlt(HDC dc, int x, int y, int width, int height) = 0;
    // True when rows are stored top row first (a BMP answers false).
    virtual bool IsTopDown() = 0;
};

// Chooses the reader by extension ("bmp" in any case; nothing else is read) and
// forwards to it; without a reader every query answers 0 or nothing.
class CImageFileOpener : public CImageFile {
public:
    bool Load(const std::string& name) override;
    void Free() override;
    void GetSize(int& width, int& height) override;
    BYTE* GetPixels() override;
    int GetPitch() override;
    void BitBlt(HDC dc, int x, int y, int width, int height) override;
    bool IsTopDown() override;

    CImageFile* GetReader() const { return m_Reader.get(); }

private:
    std::unique_ptr<CImageFile> m_Reader;
};
