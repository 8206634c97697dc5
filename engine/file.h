// The file front. Every reader of game data opens names through CFile::Load,
// which serves, in this order: a plain file, a whole-file compressed
// "<name>.dat", a member of the nearest enclosing folder archive "<folder>.dat",
// and finally the same name under "data\kep_game" on the CD-ROM drives. Writers
// use CFile::Create, which always makes a plain file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

// The file interface. Seek origins are 0 from the start, 1 from the current
// position, 2 from the end (SEEK_SET, SEEK_CUR, SEEK_END).
class CFileBase {
public:
    virtual ~CFileBase() = default;
    virtual bool Create(const std::string& name) = 0;
    // 1 opened; 0 nothing there; -1 found but unusable (an archive without the member).
    virtual int Open(const std::string& name) = 0;
    // 0 on success (or when nothing is open).
    virtual int Close() = 0;
    virtual long GetSize() = 0;
    // Whole items moved.
    virtual std::size_t Read(void* buffer, std::size_t itemSize, std::size_t count) = 0;
    virtual std::size_t Write(const void* buffer, std::size_t itemSize, std::size_t count) = 0;
    // False for an unknown origin or a target before the start.
    virtual bool Seek(long offset, int origin) = 0;
    virtual long Tell() = 0;
    virtual void Rewind() = 0;
};

// A host file through C stdio. Create writes to "<name>.tmp" beside the file and
// Close renames it over name, so an interrupted write leaves the old file whole.
class CPlainFile : public CFileBase {
public:
    ~CPlainFile() override { Close(); }
    bool Create(const std::string& name) override;
    int Open(const std::string& name) override;
    int Close() override;
    long GetSize() override;
    std::size_t Read(void* buffer, std::size_t itemSize, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t itemSize, std::size_t count) override;
    bool Seek(long offset, int origin) override;
    long Tell() override;
    void Rewind() override;

    std::FILE* GetStream() const { return m_Stream; }

private:
    std::FILE* m_Stream = nullptr;
    std::string m_CommitName;  // set while writing: the name Close renames to
    std::string m_TempName;
};

class CFile : public CFileBase {
public:
    CFile() = default;
    ~CFile() override { Close(); }
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    bool Create(const std::string& name) override;
    int Open(const std::string& name) override { return Load(name) ? 1 : 0; }
    bool Load(const std::string& name);
    int Close() override;
    long GetSize() override;
    std::size_t Read(void* buffer, std::size_t itemSize, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t itemSize, std::size_t count) override;
    bool Seek(long offset, int origin) override;
    long Tell() override;
    void Rewind() override;

    // Replaces the implementation by the kind that serves fullName: 0 a plain
    // file (the name exists), 1 a compressed "<fullName>.dat", 2 an archive member.
    int SelectImpl(const std::string& fullName);
    CFileBase* GetImpl() const { return m_Impl.get(); }
    bool IsOpen() const { return m_Impl != nullptr; }

    // The CD-ROM fallback is on at start; readers of save files switch it off
    // around their reads so that a missing save never probes the drives.
    static void SetCDFallbackEnabled(bool enabled);
    static bool IsCDFallbackEnabled();
    // Forgets the drive scan and the remembered drive, as at start.
    static void ResetDriveScan();
    // Tells listener each name that Load finds nowhere (called on the loading
    // thread); an empty listener, as at start, tells nobody.
    static void SetMissingListener(std::function<void(const std::string&)> listener);

private:
    bool _TryCdDrive(char letter, const std::string& name);

    std::unique_ptr<CFileBase> m_Impl;
};

// Switches the CD-ROM fallback off for its lifetime and restores the setting.
class CCDFallbackOff {
public:
    CCDFallbackOff() : m_Previous(CFile::IsCDFallbackEnabled()) { CFile::SetCDFallbackEnabled(false); }
    ~CCDFallbackOff() { CFile::SetCDFallbackEnabled(m_Previous); }
    CCDFallbackOff(const CCDFallbackOff&) = delete;
    CCDFallbackOff& operator=(const CCDFallbackOff&) = delete;

private:
    bool m_Previous;
};
