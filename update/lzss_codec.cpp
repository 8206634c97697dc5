/*
 * Decodes and encodes the LZSS stream described in the header. Walk is the only decoder: it keeps
 * the ring and the flag byte, and hands each byte it produces to a callback. Decode uses that
 * callback to fill a fixed buffer, and DecodeToBuffer uses it to grow m_Output. Encode finds
 * matches with binary search trees over the ring, held in m_Left, m_Right and m_Parent. _InitTree
 * must run before the first _InsertNode, and each ring position leaves its tree before its byte is
 * overwritten. Encode and DecodeToBuffer clear m_Output first and leave their result there.
 */
#include "update/lzss_codec.h"

#include <cstring>

namespace trevlin {

namespace {

// Walks a stream; put(byte) returns false to stop at once. The result: the
// bytes put, or -1 when put refused one.
template <typename Put>
long Walk(const std::uint8_t* source, std::uint32_t sourceLength, Put put) {
    std::uint8_t ring[4096] = {};
    // The write position starts at N - F, the same place Encode starts its lookahead, so the
    // zeroed bytes below it act as earlier history that pairs may copy.
    unsigned r = 4078;
    unsigned flags = 0;
    std::uint32_t in = 0;
    long produced = 0;
    auto emit = [&](std::uint8_t b) {
        if (!put(b)) return false;
        ring[r] = b;
        r = (r + 1) & 4095;
        ++produced;
        return true;
    };
    for (;;) {
        flags >>= 1;
        // The new flag byte is ORed with 0xFF00 so that bit 8 counts the remaining items: 0xFF05
        // serves eight items, and after the eighth shift it is 0x00FF with bit 8 clear, so the
        // next byte is read as flags.
        if (!(flags & 0x100)) {
            // A stream that ends at a flag or item boundary ends the walk normally; a cut-off
            // literal or pair also just stops, and the caller judges the byte count.
            if (in >= sourceLength) break;
            flags = source[in++] | 0xFF00;
        }
        if (flags & 1) {
            if (in >= sourceLength) break;
            if (!emit(source[in++])) return -1;
        } else {
            if (sourceLength - in < 2) break;
            unsigned b1 = source[in++], b2 = source[in++];
            // Example: b1 = 0x34 and b2 = 0x5A give position 0x534 and length 0xA + 3 = 13.
            unsigned position = b1 | ((b2 & 0xF0) << 4);
            unsigned length = (b2 & 0x0F) + 3;
            // The copy goes byte by byte through the ring, so a pair whose source overlaps the
            // bytes being written repeats them.
            for (unsigned k = 0; k < length; ++k)
                if (!emit(ring[(position + k) & 4095])) return -1;
        }
    }
    return produced;
}

}  // namespace

int CLzssCodec::Decode(const std::uint8_t* source, std::uint32_t sourceLength, std::uint8_t* destination,
                       std::uint32_t expectedLength) {
    // An empty or null source gives 0 whatever expectedLength is.
    if (!source || sourceLength == 0) return 0;
    // The limit keeps the result representable as int; destination may be null only when no byte
    // is expected.
    if (expectedLength > 0x7FFFFFFF || (!destination && expectedLength > 0)) return -1;
    std::uint32_t at = 0;
    long produced = Walk(source, sourceLength, [&](std::uint8_t b) {
        // Refusing the first surplus byte makes Walk return -1, so a longer stream fails without
        // writing past expectedLength.
        if (at >= expectedLength) return false;
        destination[at++] = b;
        return true;
    });
    if (produced < 0 || static_cast<std::uint32_t>(produced) != expectedLength) return -1;
    return static_cast<int>(expectedLength);
}

int CLzssCodec::DecodeToBuffer(const std::uint8_t* source, std::uint32_t sourceLength) {
    m_Output.clear();
    if (!source || sourceLength == 0) return 0;
    long produced = Walk(source, sourceLength, [&](std::uint8_t b) {
        // The cap keeps the produced count within int.
        if (m_Output.size() >= 0x7FFFFFFF) return false;
        m_Output.push_back(b);
        return true;
    });
    if (produced < 0) {
        m_Output.clear();
        return -1;
    }
    return static_cast<int>(produced);
}

void CLzssCodec::_InitTree() {
    // Slots N+1 to N+256 of m_Right are the roots, one per first byte. A parent of kNil marks a
    // position as outside every tree, which _DeleteNode tests.
    for (int i = N + 1; i <= N + 256; ++i) m_Right[i] = kNil;
    for (int i = 0; i < N; ++i) m_Parent[i] = kNil;
}

void CLzssCodec::_InsertNode(int r) {
    // cmp starts positive, so the first step goes from the root to its right child.
    int cmp = 1;
    const std::uint8_t* key = &m_Ring[r];
    int p = N + 1 + key[0];
    m_Right[r] = m_Left[r] = kNil;
    m_MatchLength = 0;
    for (;;) {
        if (cmp >= 0) {
            if (m_Right[p] != kNil) {
                p = m_Right[p];
            } else {
                m_Right[p] = r;
                m_Parent[r] = p;
                return;
            }
        } else {
            if (m_Left[p] != kNil) {
                p = m_Left[p];
            } else {
                m_Left[p] = r;
                m_Parent[r] = p;
                return;
            }
        }
        // Comparison starts at index 1 because the root already fixed byte 0. Reads up to p + 17
        // stay within m_Ring through the mirrored tail.
        int i = 1;
        for (; i < F; ++i)
            if ((cmp = key[i] - m_Ring[p + i]) != 0) break;
        if (i > m_MatchLength) {
            m_MatchPosition = p;
            // On an 18-byte match the newer position r replaces p, whose string is equal.
            if ((m_MatchLength = i) >= F) break;
        }
    }
    // A full match: r takes p's place in the tree.
    m_Parent[r] = m_Parent[p];
    m_Left[r] = m_Left[p];
    m_Right[r] = m_Right[p];
    // When p has no child these writes land on m_Parent[kNil]; the array's extra slot makes that
    // index valid.
    m_Parent[m_Left[p]] = r;
    m_Parent[m_Right[p]] = r;
    if (m_Right[m_Parent[p]] == p)
        m_Right[m_Parent[p]] = r;
    else
        m_Left[m_Parent[p]] = r;
    m_Parent[p] = kNil;
}

void CLzssCodec::_DeleteNode(int p) {
    if (m_Parent[p] == kNil) return;
    int q;
    if (m_Right[p] == kNil) {
        q = m_Left[p];
    } else if (m_Left[p] == kNil) {
        q = m_Right[p];
    } else {
        // With two children, p is replaced by the rightmost node of its left subtree.
        q = m_Left[p];
        if (m_Right[q] != kNil) {
            do {
                q = m_Right[q];
            } while (m_Right[q] != kNil);
            m_Right[m_Parent[q]] = m_Left[q];
            m_Parent[m_Left[q]] = m_Parent[q];
            m_Left[q] = m_Left[p];
            m_Parent[m_Left[p]] = q;
        }
        m_Right[q] = m_Right[p];
        m_Parent[m_Right[p]] = q;
    }
    m_Parent[q] = m_Parent[p];
    if (m_Right[m_Parent[p]] == p)
        m_Right[m_Parent[p]] = q;
    else
        m_Left[m_Parent[p]] = q;
    m_Parent[p] = kNil;
}

int CLzssCodec::Encode(const std::uint8_t* source, std::uint32_t length) {
    m_Output.clear();
    // Inputs of 16 bytes or fewer are not encoded: the output stays empty and the result is 0.
    if (!source || length <= 16 || length > 0x7FFFFFFF) return 0;
    _InitTree();
    std::memset(m_Ring, 0, sizeof(m_Ring));
    std::uint8_t code[17] = {0};
    int codePointer = 1;
    std::uint8_t mask = 1;
    int s = 0, r = N - F;
    std::uint32_t in = 0;
    int len = 0;
    for (; len < F && in < length; ++len) m_Ring[r + len] = source[in++];
    // The 18 zeroed positions before r are inserted so early runs of zeros can match them;
    // inserting r then sets the first match.
    for (int i = 1; i <= F; ++i) _InsertNode(r - i);
    _InsertNode(r);
    do {
        if (m_MatchLength > len) m_MatchLength = len;
        // Matches of 2 bytes or fewer become literals, since a pair already costs 2 bytes.
        if (m_MatchLength <= kThreshold) {
            m_MatchLength = 1;
            code[0] |= mask;
            code[codePointer++] = m_Ring[r];
        } else {
            code[codePointer++] = static_cast<std::uint8_t>(m_MatchPosition);
            // The header's example in reverse: position 0x534 and length 13 give the bytes 0x34
            // and 0x5A.
            code[codePointer++] =
                static_cast<std::uint8_t>(((m_MatchPosition >> 4) & 0xF0) | (m_MatchLength - (kThreshold + 1)));
        }
        mask = static_cast<std::uint8_t>(mask << 1);
        // After eight items the mask shifts out to 0. The group of up to 17 bytes (the flag byte
        // plus eight pairs) is flushed, and a new group begins.
        if (mask == 0) {
            m_Output.insert(m_Output.end(), code, code + codePointer);
            code[0] = 0;
            codePointer = 1;
            mask = 1;
        }
        int lastMatchLength = m_MatchLength;
        int i = 0;
        for (; i < lastMatchLength && in < length; ++i) {
            std::uint8_t c = source[in++];
            _DeleteNode(s);
            m_Ring[s] = c;
            // The first F-1 bytes are mirrored past N, so _InsertNode compares without wrapping.
            if (s < F - 1) m_Ring[s + N] = c;
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            _InsertNode(r);
        }
        // Once input runs out, the window still slides, len shrinks, and positions stop being
        // inserted when it reaches 0.
        while (i++ < lastMatchLength) {
            _DeleteNode(s);
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            if (--len) _InsertNode(r);
        }
    } while (len > 0);
    // Flushes the last, partial group.
    if (codePointer > 1) m_Output.insert(m_Output.end(), code, code + codePointer);
    return static_cast<int>(m_Output.size());
}

}  // namespace trevlin
