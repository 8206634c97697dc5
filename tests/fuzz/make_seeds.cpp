// Writes the seed corpora of the fuzz targets with the data builder's writers:
// make_seeds OUTDIR writes OUTDIR/<target>/<n> for every target.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/comp_file.h"
#include "platform/encoding.h"
#include "tools/datagen/anime_writer.h"
#include "tools/datagen/archive_writer.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/lzss_encoder.h"
#include "tools/datagen/pak_writer.h"
#include "tools/datagen/script_writer.h"
#include "tools/datagen/setup_info_writer.h"
#include "tools/datagen/sound_writer.h"
#include "tools/datagen/store_writer.h"
#include "tools/datagen/text_writer.h"

namespace {

// A single compressed file: its decoded size, then the stream.
Bytes WithSize(const Bytes& data) { return BuildCompressedFile(data); }

// A text seed behind the byte that chooses how many fields a scan asks for.
Bytes Prefixed(std::uint8_t selector, const Bytes& text) {
    // The selector goes first, so the target reads it before the text; for example, Prefixed(2,
    // "ab") gives the bytes 2, 'a', 'b'.
    Bytes out{selector};
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// The updater's readers: its packed files behind the byte that chooses the
// form, packed blocks, text tables, the settings file and the setup-information file.
void AddUpdaterSeeds(std::map<std::string, std::vector<Bytes>>& seeds, const Bytes& text, const Bytes& mixed) {
    // The same two members as the main archive seed, built again for selector 2 of the updater
    // target.
    CArchiveWriter dat;
    dat.AddMember("a.bmp", text);
    dat.AddMember("sub\\b.txt", mixed);
    // Selectors 0 to 3 match the four forms that update_pak picks by data[0] % 4: a .pak archive,
    // a single .pak file, a .dat archive and a single .dat file. The third .pak member has a
    // Shift-JIS name.
    seeds["update_pak"] = {
        Prefixed(0, BuildPakArchive({{"a.bmp", text}, {"sub\\b.txt", mixed}, {Utf8ToSjis("表.txt"), text}})),
        Prefixed(1, BuildPakSingle("img.bmp", text)),
        Prefixed(2, dat.Build()),
        Prefixed(3, WithSize(text)),
    };
    // The seeds are a packed block of the text, a packed block of the mixed bytes with a second
    // argument of 1, a packed block of a single byte, and a size-prefixed compressed file.
    seeds["packed_block"] = {BuildPackedBlock(text), BuildPackedBlock(mixed, 1), BuildPackedBlock({'x'}), WithSize(text)};
    // DiskDirectory appears twice, so a reader meets a duplicate key.
    const std::string ini = BuildInitIni({{"DiskDirectory", "disc"}, {"Width", "640"}, {"DiskDirectory", "second"}});
    const Bytes table = ToBytes("a, b  c // note\r\n#AppName," + Utf8ToSjis("名前 の ある") + "\r\n,,x,,\r\n\tlast");
    // Bits 0-3 of each selector set the four table switches and bits 4-6 set the field count. 0x17
    // turns on space, comma and blank collapsing with 1 % 8 + 1 = 2 fields. 0x77 turns on the same
    // three with 8 fields. 0x3A turns on comma separation and comma collapsing with 4 fields.
    seeds["update_text_table"] = {Prefixed(0x17, ToBytes(ini)), Prefixed(0x77, table), Prefixed(0x3A, table)};
    seeds["update_settings"] = {ToBytes(ini), ToBytes("Width,-12\nScale,0.5\r\n// only a comment")};
    CSetupInfoWriter info;
    std::string error;
    SSetupInfoRecord game{{"Quorvan", "C:\\Games\\Quorvan", "C:\\Games\\Quorvan\\Quorvan.exe", ""}, 1, {}};
    SSetupInfoRecord full{{Utf8ToSjis("長い名前"), "D:\\x", "D:\\x\\y.exe", "z"}, 0, {true, false, false, true}};
    info.AddRecord(game, error);
    info.AddRecord(full, error);
    // The copy is taken before SetCount and SetTail, so info.Build() still gives the two-record
    // file. Only the copy claims 7 records and ends with three extra bytes.
    CSetupInfoWriter overcounted = info;
    overcounted.SetCount(7);
    overcounted.SetTail({1, 2, 3});
    // The empty seed covers a setup-information file with no content.
    seeds["update_setup_info"] = {info.Build(), overcounted.Build(), {}};
}

std::map<std::string, std::vector<Bytes>> MakeSeeds() {
    std::map<std::string, std::vector<Bytes>> seeds;
    // The phrase repeats within the text, so the encoder has earlier bytes to refer back to.
    const Bytes text = ToBytes("The quick brown fox jumps over the lazy dog. The quick brown fox jumps again.");
    Bytes mixed;
    // At every eleventh index the byte is i * 37 truncated to 8 bits, and elsewhere it is i / 50.
    // For example, i = 11 gives 407 & 0xFF = 151 and i = 12 gives 0.
    for (int i = 0; i < 600; ++i) mixed.push_back(static_cast<std::uint8_t>(i % 11 == 0 ? i * 37 : i / 50));

    seeds["lzss"] = {
        WithSize(text),
        WithSize(Bytes(300, 0)),
        WithSize(mixed),
        {9, 0, 0, 0, 0x07, 0x61, 0x62, 0x63, 0xEE, 0xF3},  // "abcabcabc"
    };

    CArchiveWriter archive;
    archive.AddMember("a.bmp", text);
    archive.AddMember("sub\\b.txt", mixed);
    // The raw entries' fields are written already XORed with the mask. In the first entry each
    // field is the mask itself, which XORs back to 0; the second entry gives 3, 4 and 280.
    const std::uint32_t m = kArchiveMask;
    seeds["archive"] = {
        archive.Build(),
        BuildRawArchive({{"a.bmp", m, m, m}, {"sub/b.txt", 3 ^ m, 4 ^ m, 280 ^ m}}, true, {0x07, 'a', 'b', 'c'}),
        BuildCompressedFile(text),
    };

    CPicture eight = CPicture::Make(5, 3, 8);
    // Palette entry i is i * 0x010203; for example, entry 2 is 0x020406.
    for (int i = 0; i < 256; ++i) eight.palette[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(i * 0x010203);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) eight.Set(x, y, static_cast<std::uint32_t>(x * 40 + y));
    CPicture rgb = CPicture::Make(3, 2, 24);
    rgb.Set(1, 1, 0xFF8040);
    CPicture rgba = CPicture::Make(2, 2, 32);
    rgba.Set(0, 0, 0x123456, 128);
    seeds["bmp"] = {CBmpWriter::Build(eight), CBmpWriter::Build(rgb), CBmpWriter::Build(rgba)};

    seeds["text_reader"] = {
        Prefixed(2, BuildDefinitionText("#content_title 用語\n#content\n\tx\n説明, more\n/ comment\n#p,1 2//note\n")),
        Prefixed(0, BuildDefinitionText("a, b,,c\na,//note\na, //note\nlast")),
    };

    seeds["dictionary"] = {
        BuildDefinitionText("#3\n#title 基本 7\n#space\n#title none\n#9\n#title x\n"),
        BuildDefinitionText("#k\n#content_title か行\n#content 4\nkey\n研修\n一行目\n##\n#content none\nk\nt\nx"),
    };

    CStateFile state;
    // Value indexes 0 and 399 and text slots 0 and 149 are the ends of the ranges that the handler
    // tests snapshot.
    state.values = {{0, 1}, {399, -1}};
    state.texts = {{0, "scr\\a.scr"}, {149, Utf8ToSjis("終わり")}};
    state.names = {"bg\\a.bmp", "se\\b.ogg"};
    CStateFile noTag;
    noTag.withTag = false;
    CStateFile hostile;
    hostile.names = {"x"};
    // The raw entry's number is 0x7FFFFFFF, the largest int32.
    hostile.rawEntries = {{0x7FFFFFFF, "y"}};
    seeds["state"] = {state.Build(), noTag.Build(), hostile.Build()};

    const WAVEFORMATEX stereo = MakePcmFormat(2, 22050, 16);
    const WAVEFORMATEX mono8 = MakePcmFormat(1, 8000, 8);
    // Each defect kind is written in turn on the stereo format. The mono 8-bit format then adds
    // one clean file and one whose PCM string is empty.
    for (EWaveDefect defect : {EWaveDefect::None, EWaveDefect::SizeBeyondFile, EWaveDefect::TrailingChunk,
                               EWaveDefect::NoDataTag, EWaveDefect::Compressed}) {
        seeds["wave"].push_back(ToBytes(WaveFile(stereo, CountingPcm(stereo, 50), defect)));
    }
    seeds["wave"].push_back(ToBytes(WaveFile(mono8, CountingPcm(mono8, 33))));
    seeds["wave"].push_back(ToBytes(WaveFile(mono8, "")));

    // Scripts: a chain with strings, parameters and side links; one whose links
    // point everywhere (0, -5, beyond the count, back to itself); an empty one.
    RawScriptFile chain;
    for (int i = 0; i < 5; ++i) {
        RawScriptRecord r;
        r.code = i * 11;
        r.param[0] = i;
        r.param[15] = -i;
        // Records 0 to 3 put i + 2, that is 2 to 5, in link 0; record 4 puts -1 there.
        r.link[0] = i < 4 ? i + 2 : -1;
        r.link[3] = 1;
        if (i % 2 == 0) r.SetString(0, Utf8ToSjis("こんにちは"));
        if (i == 3) r.SetString(15, std::string(40, 'v'));
        chain.records.push_back(r);
    }
    RawScriptFile tangled;
    for (int i = 0; i < 3; ++i) {
        RawScriptRecord r;
        r.code = 4;
        // All three records share these links except slot 3, which holds i + 1 and so takes the
        // values 1, 2 and 3.
        r.link = {0, -5, 4, i + 1, 1, 3, -1, 2, -1, -1, -1, -1, -1, -1, -1, 2};
        tangled.records.push_back(r);
    }
    tangled.records[1].SetString(1, "a");
    seeds["script"] = {ToBytes(chain.ToBytes()), ToBytes(tangled.ToBytes()), ToBytes(RawScriptFile{}.ToBytes())};
    CAnimeText anime;
    anime.base = "sc\\t1_000_000.bmp";
    anime.cells = {{"sc\\t1_000_000_c1.bmp", 40, 60}, {"sc\\t1_000_000_c2.bmp", -10, 200}};
    anime.begin = {{1, 4}};
    anime.loop = {{2, 6}, {1, 0}};
    anime.exit = {{3, 2}};  // a cell that does not exist
    CAnimeText empty;
    empty.base = "b.bmp";
    // The third anime seed is hand-written text with only a base line and one object line.
    seeds["anime"] = {anime.Build(), empty.Build(), ToBytes("#base b.bmp\n#anime_obj\na.bmp 1 2\n")};
    AddUpdaterSeeds(seeds, text, mixed);
    return seeds;
}

}  // namespace

// The program exits with 2 when the arguments are wrong, 1 when a write fails and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds OUTDIR\n");
        return 2;
    }
    for (const auto& [target, files] : MakeSeeds()) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            // Seeds are numbered from 0; for example, the fourth lzss seed goes to
            // OUTDIR/lzss/seed3.
            std::string path = std::string(argv[1]) + "/" + target + "/seed" + std::to_string(i);
            // The first write that fails stops the program, and files already written stay in
            // place.
            if (!WriteHostFile(path, files[i])) {
                std::fprintf(stderr, "make_seeds: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
