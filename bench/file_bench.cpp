// The file front's costs: LZSS decoding against zlib and memcpy of the same
// output, an archive member lookup, and a miss of CFile::Load against a plain
// open of an existing file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/comp_file.h"
#include "engine/file.h"
#include "engine/lzss.h"
#include "tools/datagen/archive_writer.h"
#include "tools/datagen/lzss_encoder.h"

namespace fs = std::filesystem;

namespace {

// A 640 x 480 24-bit picture as the game's are: gradients, flat shapes and a
// little grain.
Bytes MakePicture() {
    // Pixel (x, y) starts at byte (y * 640 + x) * 3.
    Bytes pixels(640 * 480 * 3);
    std::mt19937 random(1);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * 640 + x) * 3];
            // Flat shapes are the circle of radius 120 round (320, 240), plus every 80 x 60 cell
            // whose column plus row is a multiple of 7, such as (160, 300) in cell (2, 5).
            bool shape = (x - 320) * (x - 320) + (y - 240) * (y - 240) < 120 * 120 || (x / 80 + y / 60) % 7 == 0;
            p[0] = shape ? 40 : static_cast<std::uint8_t>(x * 255 / 640);
            p[1] = shape ? 200 : static_cast<std::uint8_t>(y * 255 / 480);
            // Off the shapes the third byte is (x + y) / 5, at most 223, plus 0 to 2 on draws that
            // are multiples of 8; the fixed seed repeats the picture every run.
            p[2] = static_cast<std::uint8_t>(shape ? 90 : (x + y) / 5 + (random() % 8 == 0 ? random() % 3 : 0));
        }
    }
    return pixels;
}

// Stops at the first word that takes the text to 300,000 bytes or more; strlen counts bytes, so
// the multi-byte punctuation adds all of its bytes.
Bytes MakeText() {
    const char* words[] = {"the ", "story ", "of ", "a ", "summer ", "day ", "training ", "heroine ", "\r\n", "、", "。"};
    std::mt19937 random(2);
    Bytes text;
    while (text.size() < 300000) {
        const char* w = words[random() % 11];
        text.insert(text.end(), w, w + std::strlen(w));
    }
    return text;
}

Bytes MakeNoise() {
    std::mt19937 random(3);
    Bytes bytes(300000);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

struct Sample {
    Bytes plain, lzss, zlib;
};

// Builds each sample on first request and keeps it for the run; an empty plain buffer marks a slot
// not yet built, and which must be 0, 1 or 2.
const Sample& GetSample(int which) {
    static Sample samples[3];
    Sample& s = samples[which];
    if (s.plain.empty()) {
        s.plain = which == 0 ? MakePicture() : which == 1 ? MakeText() : MakeNoise();
        s.lzss = CLzssEncoder::Encode(s.plain);
        // compress2 writes the real length back into bound, so the second resize trims the
        // worst-case buffer to it.
        uLongf bound = compressBound(s.plain.size());
        s.zlib.resize(bound);
        compress2(s.zlib.data(), &bound, s.plain.data(), s.plain.size(), 6);
        s.zlib.resize(bound);
    }
    return s;
}

void LzssDecode(benchmark::State& state, int which) {
    const Sample& s = GetSample(which);
    Bytes out(s.plain.size());
    for (auto _ : state) {
        CLzss::Decode(s.lzss.data(), s.lzss.size(), out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    // Checked once after timing, on the last output, so wrong bytes show as an error rather than a
    // fast time.
    if (out != s.plain) state.SkipWithError("decoded bytes differ");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}

void ZlibUncompress(benchmark::State& state, int which) {
    const Sample& s = GetSample(which);
    Bytes out(s.plain.size());
    for (auto _ : state) {
        // Reset each time, since uncompress overwrites it with the length written.
        uLongf size = out.size();
        uncompress(out.data(), &size, s.zlib.data(), s.zlib.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}

void Memcpy(benchmark::State& state, int which) {
    const Sample& s = GetSample(which);
    Bytes out(s.plain.size());
    for (auto _ : state) {
        std::memcpy(out.data(), s.plain.data(), out.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}

const char* const kGroups[] = {"lzss.picture", "lzss.text", "lzss.random"};

// A data folder that lives for the whole run: a folder of 10,000 files and an
// archive of 10,000 members, old enough for their listings and directory to be
// kept.
class CDataFolder {
public:
    static CDataFolder& Get() {
        static CDataFolder folder;
        return folder;
    }
    // Leaves the folder before deleting it; the error_code overloads keep failures from throwing
    // at program exit.
    ~CDataFolder() {
        std::error_code ec;
        fs::current_path(m_Previous, ec);
        fs::remove_all(m_Path, ec);
    }
    const std::string& GetPath() const { return m_Path; }

private:
    // mkdtemp turns the XXXXXX into a new folder that becomes the working directory, so the
    // relative names the benchmarks load resolve inside it; the same 10,000 names of 200 bytes go
    // into many and into ev.dat.
    CDataFolder() {
        m_Previous = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "qvbench-XXXXXX").string();
        m_Path = mkdtemp(pattern.data());
        fs::current_path(m_Path);
        fs::create_directories("many");
        Bytes small(200, 'x');
        CArchiveWriter archive;
        for (int i = 0; i < 10000; ++i) {
            std::string name = "file" + std::to_string(i) + ".bmp";
            WriteHostFile("many/" + name, small);
            archive.AddMember(name, small);
        }
        WriteHostFile("ev.dat", archive.Build());
        WriteHostFile("plain.bin", small);
        auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
        // Backdates many, ev.dat and the folder itself by one hour.
        for (const char* p : {"many", "ev.dat", "."}) fs::last_write_time(p, old);
    }
    std::string m_Path, m_Previous;
};

// With keepDirectory false the directory cache is cleared before each load, so every iteration
// reads the archive directory again; the member asked for is the last one added.
void ArchiveLastMember(benchmark::State& state, bool keepDirectory) {
    CDataFolder::Get();
    CFile file;
    for (auto _ : state) {
        if (!keepDirectory) CCompFile::ClearDirectoryCache();
        if (!file.Load("ev\\file9999.bmp")) state.SkipWithError("member not found");
        file.Close();
    }
}

void LoadMiss(benchmark::State& state) {
    CDataFolder::Get();
    // CD fallback is off only while this benchmark runs, so a miss is timed without it.
    CFile::SetCDFallbackEnabled(false);
    CFile file;
    for (auto _ : state) {
        if (file.Load("many\\missing.bmp")) state.SkipWithError("found a missing file");
    }
    CFile::SetCDFallbackEnabled(true);
}

void LoadHit(benchmark::State& state) {
    CDataFolder::Get();
    CFile file;
    for (auto _ : state) {
        if (!file.Load("many\\file9999.bmp")) state.SkipWithError("file not found");
        file.Close();
    }
}

// The shared reference: open, fstat and close of plain.bin.
void OpenFstat(benchmark::State& state) {
    CDataFolder::Get();
    for (auto _ : state) {
        int fd = open("plain.bin", O_RDONLY);
        struct stat st{};
        fstat(fd, &st);
        benchmark::DoNotOptimize(st.st_size);
        close(fd);
    }
}

// Runs during static initialisation; names beginning with = are the references each group is
// compared against.
void Register() {
    for (int i = 0; i < 3; ++i) {
        std::string group = kGroups[i];
        benchmark::RegisterBenchmark((group + "/CLzss::Decode").c_str(), LzssDecode, i);
        benchmark::RegisterBenchmark((group + "/=zlib uncompress").c_str(), ZlibUncompress, i);
        benchmark::RegisterBenchmark((group + "/=memcpy").c_str(), Memcpy, i);
    }
    benchmark::RegisterBenchmark("file.archive/last of 10000 members", ArchiveLastMember, true);
    benchmark::RegisterBenchmark("file.archive/last of 10000, directory re-read", ArchiveLastMember, false);
    benchmark::RegisterBenchmark("file.archive/=open+fstat", OpenFstat);
    benchmark::RegisterBenchmark("file.load/miss in 10000 files", LoadMiss);
    benchmark::RegisterBenchmark("file.load/hit in 10000 files", LoadHit);
    benchmark::RegisterBenchmark("file.load/=open+fstat", OpenFstat);
}

const bool g_Registered = (Register(), true);

}  // namespace
