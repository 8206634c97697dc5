/*
 * Forwards each picture call to a reader chosen by extension; CBmpFile is the only reader made.
 */
#include "engine/image_file.h"

#include "engine/bmp_file.h"
#include "engine/utility.h"

bool CImageFileOpener::Load(const std::string& name) {
    // Dropping the old reader first means any failure below leaves none.
    m_Reader.reset();
    std::string base, ext;
    SplitFileName(base, ext, name);
    // Lowercasing lets "BMP" and "Bmp" match.
    ToLowerPath(ext);
    if (ext != "bmp") return false;
    m_Reader = std::make_unique<CBmpFile>();
    if (!m_Reader->Load(name)) {
        m_Reader.reset();
        return false;
    }
    return true;
}

void CImageFileOpener::Free() {
    // The call goes to the reader, but the reader object stays, so later queries still reach it.
    if (m_Reader) m_Reader->Free();
}

void CImageFileOpener::GetSize(int& width, int& height) {
    width = height = 0;
    if (m_Reader) m_Reader->GetSize(width, height);
}

BYTE* CImageFileOpener::GetPixels() { return m_Reader ? m_Reader->GetPixels() : nullptr; }

int CImageFileOpener::GetPitch() { return m_Reader ? m_Reader->GetPitch() : 0; }

void CImageFileOpener::BitBlt(HDC dc, int x, int y, int width, int height) {
    if (m_Reader) m_Reader->BitBlt(dc, x, y, width, height);
}

bool CImageFileOpener::IsTopDown() { return m_Reader ? m_Reader->IsTopDown() : false; }
