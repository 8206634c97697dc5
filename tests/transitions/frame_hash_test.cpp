// Every effect's frames, pinned by hash: the kernels may be rewritten for speed,
// but each frame must stay byte for byte what it was. The pictures are noise with
// a band of rows equal in both (the 16-bit rule blend copies equal pixels as
// they are), the clock and the ragged delays are fixed, and the rule blend runs
// with and without MMX.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>

#include "transitions/transition_table.h"
#include "platform/headless/headless_backend.h"
#include "tests/graphics/surface_kit.h"
#include "transitions/ragged_wipe_left_effect.h"
#include "transitions/ragged_wipe_right_effect.h"

namespace {

// One 64-bit FNV-1a step per byte: xor the byte in, then multiply by the FNV prime. The running
// value comes in and goes out, so rows and frames chain into one hash whose result depends on
// their order.
std::uint64_t Fnv(std::uint64_t h, const BYTE* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

// Fills every byte up to the pitch of every row from a Mersenne Twister with a fixed seed; the
// standard fixes its sequence, so the pictures repeat on every platform and build.
void Noise(CSurfaceBase& s, unsigned seed) {
    std::mt19937 random(seed);
    int w = 0, h = 0;
    s.GetSize(w, h);
    // The cast keeps the low 8 bits of each 32-bit draw.
    for (int i = 0; i < s.GetPitch() * h; ++i) s.GetPixels()[i] = static_cast<BYTE>(random());
}

// The hash of the frames of one effect at one depth: the whole picture at a walk
// of progress values (a few at full size), then an inner area under a clip.
std::uint64_t HashFrames(int effect, int bpp, int w, int h) {
    // At 640 x 480 only five progress values are drawn; the small size walks them all.
    const bool full = w >= 640;
    auto target = kit::MakeSurface(w, h, bpp), oldImage = kit::MakeSurface(w, h, bpp),
         newImage = kit::MakeSurface(w, h, bpp);
    // Seeds 1, 2 and 3 give the three surfaces different noise; the target is noisy too, so pixels
    // an effect leaves alone still reach the hash.
    Noise(*target, 1);
    Noise(*oldImage, 2);
    Noise(*newImage, 3);
    // Rows band to 2 x band - 1 of the new picture are made equal to the old one: rows 96 to 191
    // at 480 rows, 8 to 15 at 43. Whole pitches are copied, so those rows match byte for byte.
    const int band = h / 5;
    for (int y = band; y < 2 * band; ++y)
        std::memcpy(newImage->GetPixels() + y * newImage->GetPitch(), oldImage->GetPixels() + y * oldImage->GetPitch(),
                    static_cast<std::size_t>(newImage->GetPitch()));
    // Both ragged wipes are reached through GetInstance and their row offsets filled with fixed
    // values before the begin hook runs.
    CRaggedWipeRightEffect::GetInstance().GetRowOffsets().Fill(2929);
    CRaggedWipeLeftEffect::GetInstance().GetRowOffsets().Fill(3030);
    // An effect with a begin hook gets it before its first frame and its end hook after the last;
    // a null entry means the effect has none.
    if (TransitionBeginTable[effect]) TransitionBeginTable[effect]();
    const RECT all{0, 0, w, h};
    // At 640 x 480 the inner area is {91, 53, 512, 437} and the clip {128, -4, 640, 400}, which
    // reaches above the top and cuts the inner area's left and bottom; at 75 x 43 they are {10, 4,
    // 60, 40} and {15, -4, 75, 36}.
    const RECT inner{w / 7, h / 9, w - w / 5, h - h / 11};
    const RECT clip{w / 5, -4, w, h - h / 6};
    // The FNV-1a 64-bit offset basis starts the hash.
    std::uint64_t hash = 0xCBF29CE484222325ull;
    auto add = [&] {
        // Only width times bytes per pixel is read from each row, so bytes between the last pixel
        // and the pitch never reach the hash.
        const int rowBytes = w * BytesPerPixel(bpp);
        for (int y = 0; y < h; ++y) hash = Fnv(hash, target->GetPixels() + y * target->GetPitch(), rowBytes);
    };
    // step counts only the frames drawn, across both loops, and sets each frame's clock: at the
    // small size progress 37 is the fourth frame and runs at 1000 + 17 x 3 = 1051, at full size
    // the second, at 1017.
    int step = 0;
    // The walk covers values below 0 and above 256 and the neighbours of 128 and 256.
    for (int p : {-3, 0, 1, 37, 100, 127, 128, 129, 200, 254, 255, 256, 300}) {
        if (full && p != 0 && p != 37 && p != 128 && p != 200 && p != 256) continue;
        // The clock is set before every frame, so an effect that reads the time sees the same
        // values on every run.
        GetHeadlessBackend()->SetClock(1000u + 17u * static_cast<unsigned>(step++));
        // The target is never reset between frames, so each frame is drawn over the last, and
        // whatever a frame leaves alone carries earlier frames into the hash.
        TransitionEffectTable[effect](target.get(), oldImage.get(), newImage.get(), all, all, all, all, p);
        add();
    }
    for (int p : {0, 77, 160, 256}) {
        GetHeadlessBackend()->SetClock(5000u + 13u * static_cast<unsigned>(step++));
        // One inner rectangle serves as destination and both sources, drawn under a clip that
        // crops it.
        TransitionEffectTable[effect](target.get(), oldImage.get(), newImage.get(), inner, inner, inner, clip, p);
        add();
    }
    if (TransitionEndTable[effect]) TransitionEndTable[effect]();
    // The result covers every frame of both loops, in drawing order.
    return hash;
}

// Key of the pinned table: an effect, a depth and whether MMX is pinned on.
struct CVariant {
    int effect, bpp;
    bool mmx;
    // Compares effect, then depth, then the MMX flag, giving std::map the strict order it needs;
    // keys equal in all three are one entry.
    bool operator<(const CVariant& o) const {
        return std::tie(effect, bpp, mmx) < std::tie(o.effect, o.bpp, o.mmx);
    }
};

// Hashes measured on the plain kernels before they were sped up, at 640 x 480
// and 75 x 43.
const std::map<CVariant, std::pair<std::uint64_t, std::uint64_t>> kPinned = {
    {{2, 15, false}, {0x08668F724EF7DA4Aull, 0x4D967CD744755AB0ull}},
    {{2, 16, false}, {0x28F9C7BBD9D5ACA0ull, 0xCA914D15BABF09EAull}},
    {{2, 24, false}, {0x8851995627E15B3Full, 0x9BE2CBD0047CA7C7ull}},
    {{2, 32, false}, {0x729D453575CD1676ull, 0xB4A0115F8B912922ull}},
    {{3, 15, false}, {0xD99C9035B7A53416ull, 0xEBD11E9318458DA2ull}},
    {{3, 15, true}, {0xD99C9035B7A53416ull, 0xEBD11E9318458DA2ull}},
    {{3, 16, false}, {0xD75A471F3DE21D3Bull, 0x0C1014F9980D9BC8ull}},
    {{3, 16, true}, {0xD75A471F3DE21D3Bull, 0x0C1014F9980D9BC8ull}},
    {{3, 24, false}, {0xF866FE1904317E3Cull, 0x5279FB6E3BF17DC9ull}},
    {{3, 24, true}, {0xDFFEE8B05C428B1Cull, 0x8C7BC21C62109929ull}},
    {{3, 32, false}, {0x482DFB1CBC302C5Eull, 0xF8CCB1F2C8391E64ull}},
    {{3, 32, true}, {0xB82C7D194FA5DEF0ull, 0x95D936D599001597ull}},
    {{4, 15, false}, {0x91704FF61AE8AD01ull, 0x899B5FDEA7FA504Bull}},
    {{4, 16, false}, {0x91704FF61AE8AD01ull, 0x899B5FDEA7FA504Bull}},
    {{4, 24, false}, {0x50D593251E8D9336ull, 0x1B91403BEEED91CBull}},
    {{4, 32, false}, {0x998BA101E288B5ECull, 0x55307AE29FCFEBCAull}},
    {{5, 15, false}, {0xFCFB7D5A208DDDF0ull, 0x9DD0592857A034BBull}},
    {{5, 16, false}, {0xFCFB7D5A208DDDF0ull, 0x9DD0592857A034BBull}},
    {{5, 24, false}, {0xF921C588FDBD0575ull, 0x1EEFC781BC53D83Eull}},
    {{5, 32, false}, {0xF0D0C8458C994FC8ull, 0xA971BBE46F8AE4B6ull}},
    {{6, 15, false}, {0x16C64B6F74D1160Dull, 0x788CE285811CBFC7ull}},
    {{6, 16, false}, {0x16C64B6F74D1160Dull, 0x788CE285811CBFC7ull}},
    {{6, 24, false}, {0x87D83E09D084CF13ull, 0x8DEBD33736E66CDFull}},
    {{6, 32, false}, {0x238DCF4A3E93B665ull, 0xE4E0A95E8E556D93ull}},
    {{7, 15, false}, {0x5ADB73BA65DE72E0ull, 0xC35A1BFBF6CB2A40ull}},
    {{7, 16, false}, {0x5ADB73BA65DE72E0ull, 0xC35A1BFBF6CB2A40ull}},
    {{7, 24, false}, {0xB4F1CBCD734FBF95ull, 0x2FB206616E230D9Dull}},
    {{7, 32, false}, {0xD9E9838DAF7764F1ull, 0xA65507B144CCE334ull}},
    {{8, 15, false}, {0x0F2B70B4E6E392E4ull, 0xCA5F62B138E4FF5Bull}},
    {{8, 16, false}, {0x0F2B70B4E6E392E4ull, 0xCA5F62B138E4FF5Bull}},
    {{8, 24, false}, {0x6F07F17A63DA2ADEull, 0xE8661CDCD492156Full}},
    {{8, 32, false}, {0x26E81620BFE0F3F1ull, 0xDEFE7F66BB1C44BCull}},
    {{9, 15, false}, {0xF3998CF44D556669ull, 0xCF23B796728ED8CFull}},
    {{9, 16, false}, {0xF3998CF44D556669ull, 0xCF23B796728ED8CFull}},
    {{9, 24, false}, {0x8FE29CAD765028E4ull, 0x199C505B3E45A0E1ull}},
    {{9, 32, false}, {0xB5FA6075473B86D3ull, 0xBEA44F8CA7F0A5A0ull}},
    {{10, 15, false}, {0x5068747BC3854CB1ull, 0xEA20B6344E8DC446ull}},
    {{10, 16, false}, {0x5068747BC3854CB1ull, 0xEA20B6344E8DC446ull}},
    {{10, 24, false}, {0x1175DCF2042017A4ull, 0xA9B09094AC0881C0ull}},
    {{10, 32, false}, {0xC5F3DBED282DF10Eull, 0x24C56CE0E2C055EAull}},
    {{11, 15, false}, {0x9C4533855DD07C9Full, 0x1D81336E7FB00571ull}},
    {{11, 16, false}, {0x9C4533855DD07C9Full, 0x1D81336E7FB00571ull}},
    {{11, 24, false}, {0xFBE2BA4EE3507A1Cull, 0x71615CA252463C06ull}},
    {{11, 32, false}, {0x4206256E440910D7ull, 0x8554A04FDB343D09ull}},
    {{12, 15, false}, {0x7A0CB402C626A99Bull, 0xA48E52B5D222B83Dull}},
    {{12, 16, false}, {0x7A0CB402C626A99Bull, 0xA48E52B5D222B83Dull}},
    {{12, 24, false}, {0xE6F981493D0A4C94ull, 0xED669D215A4D9A37ull}},
    {{12, 32, false}, {0x183B7F23986F8018ull, 0x85847507C3B998EAull}},
    {{13, 15, false}, {0x428987E1476C8EBDull, 0x85A289E364C5EC34ull}},
    {{13, 16, false}, {0x428987E1476C8EBDull, 0x85A289E364C5EC34ull}},
    {{13, 24, false}, {0x89C24CAB18AD9F05ull, 0x9FE6833DA352772Aull}},
    {{13, 32, false}, {0xFCEB347B9D4FEF24ull, 0x4439500BF5397CD9ull}},
    {{14, 15, false}, {0x50939837E03F35ADull, 0xF9316AE1F28697E6ull}},
    {{14, 16, false}, {0x50939837E03F35ADull, 0xF9316AE1F28697E6ull}},
    {{14, 24, false}, {0x23B866F70B5A08B8ull, 0x49089F05349D92B0ull}},
    {{14, 32, false}, {0xA45B7F09AE48D094ull, 0x4027BA52218CB24Bull}},
    {{15, 15, false}, {0x2195B8DAFEDC9398ull, 0x50E3CB5AAAB57A53ull}},
    {{15, 16, false}, {0x2195B8DAFEDC9398ull, 0x50E3CB5AAAB57A53ull}},
    {{15, 24, false}, {0x39255B07062CEAF1ull, 0x98A363B6DEA22687ull}},
    {{15, 32, false}, {0xBDE880BD013341B3ull, 0x4185A9779EFC1005ull}},
    {{16, 15, false}, {0xE7091519EC77986Dull, 0xDC44A526C9180465ull}},
    {{16, 16, false}, {0xE7091519EC77986Dull, 0xDC44A526C9180465ull}},
    {{16, 24, false}, {0xA419F5CE82BDBDB8ull, 0x464CFD1DEB7E13B2ull}},
    {{16, 32, false}, {0x2C944AB7718EC82Dull, 0xB0F30B2B7CBE0A19ull}},
    {{17, 15, false}, {0xCD6F092E7B720CA2ull, 0x558E410E12E4C702ull}},
    {{17, 16, false}, {0xCD6F092E7B720CA2ull, 0x558E410E12E4C702ull}},
    {{17, 24, false}, {0x74C3E346E886050Cull, 0x9DCF85125432A616ull}},
    {{17, 32, false}, {0x04B03863645BFD07ull, 0x98E5D1C43C1279DFull}},
    {{18, 15, false}, {0x937B46E52702CF04ull, 0xCC1DD08EEEF0D92Aull}},
    {{18, 16, false}, {0x937B46E52702CF04ull, 0xCC1DD08EEEF0D92Aull}},
    {{18, 24, false}, {0xF7E10566AFF1081Bull, 0xCB726854370844FBull}},
    {{18, 32, false}, {0xB281975A631DD6E6ull, 0x1203AB7296C7A47Full}},
    {{19, 15, false}, {0x94219F2103A0491Cull, 0xBE8AE0ECBB050B59ull}},
    {{19, 16, false}, {0x94219F2103A0491Cull, 0xBE8AE0ECBB050B59ull}},
    {{19, 24, false}, {0xDD05EEB0C69FBC6Bull, 0xC3D4492C019F1C39ull}},
    {{19, 32, false}, {0x41D498029F7EED37ull, 0xD1FC6FAD58C72365ull}},
    {{20, 15, false}, {0x700BD24147A5CA5Dull, 0xDAA51FFB4D881ADAull}},
    {{20, 16, false}, {0x700BD24147A5CA5Dull, 0xDAA51FFB4D881ADAull}},
    {{20, 24, false}, {0xCC2F191FEC375DA7ull, 0xC35858662DBE6DEDull}},
    {{20, 32, false}, {0xDDFEEF8A5EE8BFC7ull, 0xF6CF63EC060B1F51ull}},
    {{21, 15, false}, {0x9231D8F4B61EA8B9ull, 0x360689D3DA0DD8A1ull}},
    {{21, 16, false}, {0x9231D8F4B61EA8B9ull, 0x360689D3DA0DD8A1ull}},
    {{21, 24, false}, {0x478CE526BA473A17ull, 0x8A65DF2C9A63F0FAull}},
    {{21, 32, false}, {0xFF81D9983AB00910ull, 0x11CD378EA91817ECull}},
    {{22, 15, false}, {0x843BED7C0F00B059ull, 0xEDA4D50E4CFD632Cull}},
    {{22, 16, false}, {0x843BED7C0F00B059ull, 0xEDA4D50E4CFD632Cull}},
    {{22, 24, false}, {0xDEB606A5FC97D78Bull, 0xDD8CC7FBBE1C0972ull}},
    {{22, 32, false}, {0xF44248D27EF1DA2Bull, 0x285553ED6992FDCCull}},
    {{23, 15, false}, {0x6ED6C4B4C7DCDF1Dull, 0x4A188304A41C9A28ull}},
    {{23, 16, false}, {0x6ED6C4B4C7DCDF1Dull, 0x4A188304A41C9A28ull}},
    {{23, 24, false}, {0xE69CFBE7C2406022ull, 0x4C53FE91A38E7BB7ull}},
    {{23, 32, false}, {0x76E7BD3B07246580ull, 0x521AAA5D0FE48C5Eull}},
    {{24, 15, false}, {0xA44E586F751CCC36ull, 0x94CE7ED6FC12581Cull}},
    {{24, 16, false}, {0xA44E586F751CCC36ull, 0x94CE7ED6FC12581Cull}},
    {{24, 24, false}, {0x60186551CF6E898Aull, 0x99FDBBA56FBADCABull}},
    {{24, 32, false}, {0x12D9370EF4D2899Eull, 0x6513B3B58E469173ull}},
    {{25, 15, false}, {0x9752703BC33973E7ull, 0xA0888541A2D896BDull}},
    {{25, 16, false}, {0x9752703BC33973E7ull, 0xA0888541A2D896BDull}},
    {{25, 24, false}, {0x600B4B05CD9A18C9ull, 0xF4ED8B763F61535Bull}},
    {{25, 32, false}, {0xE93D783635897EDDull, 0xBA0BD2DD6DF27398ull}},
    {{26, 15, false}, {0xAB67193FD53EAC44ull, 0x6F8151808E8EEC3Eull}},
    {{26, 16, false}, {0xAB67193FD53EAC44ull, 0x6F8151808E8EEC3Eull}},
    {{26, 24, false}, {0x84E10DB83D842E06ull, 0x514275A6D711A4BFull}},
    {{26, 32, false}, {0xBE26FD5F3A846A46ull, 0xE846D5E69DF92FD6ull}},
    {{27, 15, false}, {0xB164105A7E20D8BFull, 0x736F3C77DB56FB09ull}},
    {{27, 16, false}, {0xB164105A7E20D8BFull, 0x736F3C77DB56FB09ull}},
    {{27, 24, false}, {0x9BD964C642A06693ull, 0x3F19260FE7222668ull}},
    {{27, 32, false}, {0x070D5E6A93537220ull, 0x796970CD8442115Dull}},
    {{28, 15, false}, {0xD7DD10D6D49F00E9ull, 0xC2BA3C61C28E9ED4ull}},
    {{28, 16, false}, {0xD7DD10D6D49F00E9ull, 0xC2BA3C61C28E9ED4ull}},
    {{28, 24, false}, {0x7D3B7A678F530CE7ull, 0x5253F7175983BA90ull}},
    {{28, 32, false}, {0xC849C91B22FEEA99ull, 0x24B3E27FDE5D97F7ull}},
    {{29, 15, false}, {0x6874E35D4F4ACD52ull, 0x58D5B34CC18E1CA4ull}},
    {{29, 16, false}, {0x6874E35D4F4ACD52ull, 0x58D5B34CC18E1CA4ull}},
    {{29, 24, false}, {0x29AAF68B79B4F0CAull, 0x0FCB5A77EBE082DFull}},
    {{29, 32, false}, {0x47B61E7B69A790BEull, 0x885B72C23C8299F1ull}},
    {{30, 15, false}, {0xB3DA39980099CB8Dull, 0xFFB233959C2870A8ull}},
    {{30, 16, false}, {0xB3DA39980099CB8Dull, 0xFFB233959C2870A8ull}},
    {{30, 24, false}, {0x59A70113AD6A66A0ull, 0x0AAE130B45429369ull}},
    {{30, 32, false}, {0x57545E79460F9200ull, 0x8C39736DD3E1B374ull}},
    {{31, 15, false}, {0xA48B75BBDC490325ull, 0x1E21828856DB3153ull}},
    {{31, 16, false}, {0x322B432328490325ull, 0xDC6635630CCCDAD3ull}},
    {{31, 24, false}, {0x5C07136A185C7325ull, 0x23834EE29CB5CF9Cull}},
    {{31, 32, false}, {0xDAEA338247E5A325ull, 0x7708BE35807FB2BCull}},
    {{32, 15, false}, {0x27732B7D2AC2E020ull, 0x724197E5C8B857F0ull}},
    {{32, 16, false}, {0x27732B7D2AC2E020ull, 0x724197E5C8B857F0ull}},
    {{32, 24, false}, {0xE18EC94FC0EC9BF6ull, 0x894A0BAFE93C5FCEull}},
    {{32, 32, false}, {0xAED0F98908612E95ull, 0x1D782A875AD71D48ull}},
    {{33, 15, false}, {0x631010F6139EC3F6ull, 0xFB5276DB5D45696Eull}},
    {{33, 16, false}, {0x631010F6139EC3F6ull, 0xFB5276DB5D45696Eull}},
    {{33, 24, false}, {0x9C477A991C330DDAull, 0xE11E656C40F8A09Full}},
    {{33, 32, false}, {0x96A7701BBE5CA656ull, 0xD9DE8CF361D3C3AAull}},
    {{34, 15, false}, {0xF3149BFCFD349D92ull, 0x62C854BD65475FB0ull}},
    {{34, 16, false}, {0xF3149BFCFD349D92ull, 0x62C854BD65475FB0ull}},
    {{34, 24, false}, {0xED364C6CAB5C72B8ull, 0x9A678617D74E2127ull}},
    {{34, 32, false}, {0xADAAF5B644A8C3BDull, 0x59D073C83A3AB7BAull}},
    {{35, 15, false}, {0x4915AF132F4D3A8Cull, 0x8B5E40D4243DD51Dull}},
    {{35, 16, false}, {0x4915AF132F4D3A8Cull, 0x8B5E40D4243DD51Dull}},
    {{35, 24, false}, {0xD11BDA2BA1564E28ull, 0xA471C841260E66DDull}},
    {{35, 32, false}, {0xC584CE6FA7A9588Bull, 0x525370A63C0A5221ull}},
    {{36, 15, false}, {0xF195B71A6CE0BC81ull, 0x6720069DC1CA5CE2ull}},
    {{36, 16, false}, {0xA50DEC95359B4611ull, 0xA38918168CAC8418ull}},
    {{36, 24, false}, {0xC2C004E76DED8C6Dull, 0x431570C454F02AF4ull}},
    {{36, 32, false}, {0xB5543FA3773FF372ull, 0xD19183530C057321ull}},
    {{37, 15, false}, {0xCCD83FAC4ED68480ull, 0x8877F4F373814AB4ull}},
    {{37, 16, false}, {0xC8345628C4B80015ull, 0x49AD4BAB260D07D3ull}},
    {{37, 24, false}, {0x3CA673A00E5D6592ull, 0xE88A6290213F529Aull}},
    {{37, 32, false}, {0x741ACAFFBC0EB10Bull, 0x691B28CEB96B74A1ull}},
    {{38, 15, false}, {0xE7091519EC77986Dull, 0xDC44A526C9180465ull}},
    {{38, 16, false}, {0xE7091519EC77986Dull, 0xDC44A526C9180465ull}},
    {{38, 24, false}, {0xA419F5CE82BDBDB8ull, 0x464CFD1DEB7E13B2ull}},
    {{38, 32, false}, {0x2C944AB7718EC82Dull, 0xB0F30B2B7CBE0A19ull}},
};

}  // namespace

// Hashes every effect from 2 to 38 at each depth and both sizes and compares the pair with
// kPinned; MMX is varied only for effect 3, the only effect with true entries in the table.
TEST(FrameHash, EveryEffectDrawsTheFramesItAlwaysDrew) {
    // With QV_PRINT_FRAME_HASHES set, whatever its value, each pair is printed in the layout of a
    // kPinned line and nothing is checked.
    const bool print = std::getenv("QV_PRINT_FRAME_HASHES") != nullptr;
    // The blend tables are built once, before any effect that reads them.
    CBlendTables::BuildAll();
    for (int effect = 2; effect <= 38; ++effect)
        for (int bpp : {15, 16, 24, 32})
            for (bool mmx : {false, true}) {
                if (mmx && effect != 3) continue;
                // Both CPU flags follow mmx; the pinning object lives for this loop body only.
                kit::CPinnedCpu cpu(mmx, mmx);
                // Each variant is hashed twice: at full size with the short progress walk, and at
                // 75 x 43, odd in both width and height, with the whole walk.
                const std::uint64_t big = HashFrames(effect, bpp, 640, 480);
                const std::uint64_t small = HashFrames(effect, bpp, 75, 43);
                if (print) {
                    std::printf("    {{%d, %d, %s}, {0x%016llXull, 0x%016llXull}},\n", effect, bpp,
                                mmx ? "true" : "false", static_cast<unsigned long long>(big),
                                static_cast<unsigned long long>(small));
                    // Skipping the lookup means a variant absent from kPinned does not fail in
                    // print mode.
                    continue;
                }
                // The table holds equal 15- and 16-bit pairs for 32 of the 37 effects; effects 2,
                // 3, 31, 36 and 37 differ between those depths, and effect 3's MMX pairs match its
                // plain ones at 15 and 16 bits but not at 24 and 32.
                const auto it = kPinned.find(CVariant{effect, bpp, mmx});
                // A variant missing from kPinned stops the test here instead of passing unchecked.
                ASSERT_NE(it, kPinned.end()) << effect << " " << bpp;
                // The two sizes are checked separately, so a failure tells which size changed.
                EXPECT_EQ(big, it->second.first) << "effect " << effect << " at " << bpp << (mmx ? " mmx" : "");
                EXPECT_EQ(small, it->second.second) << "effect " << effect << " at " << bpp << (mmx ? " mmx" : "");
            }
}
