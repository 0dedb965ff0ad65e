#pragma once
// Where a font puts its combining marks: the mark-to-base and mark-to-mark attachments of an
// OpenType font's GPOS table (the 'mark' and 'mkmk' features), read straight from the font file.
// stb_truetype draws glyphs one by one and does no shaping; with these anchors a Thai vowel sits
// over a tall consonant where the type designer put it, and a tone mark climbs above an upper vowel
// instead of striking through it.
//
// The tables are read lazily from the font's bytes (which must outlive this object); every offset
// is checked against the file's size, so a damaged table gives no attachment rather than a crash.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace nl {

class GposMarks {
public:
    /// An offset in font units (x right, y up) from one glyph's origin to the mark's origin.
    struct Offset {
        int x = 0;
        int y = 0;
    };

    /// Reads the attachment lookups of the font at `fontOffset` in `data` (`size` bytes). False
    /// when the font has no GPOS table or none of its lookups attaches marks.
    bool Load(const unsigned char* data, size_t size, int fontOffset);

    /// Where `markGlyph` goes on `baseGlyph` so that their anchors meet; nullopt when no lookup
    /// attaches this pair. Glyphs are glyph indices of this font.
    std::optional<Offset> MarkToBase(int baseGlyph, int markGlyph) const;
    /// Where `markGlyph` goes on the mark `previousMark` before it (a tone mark above a vowel).
    std::optional<Offset> MarkToMark(int previousMark, int markGlyph) const;

private:
    /// A subtable of type 4 (mark to base) or 6 (mark to mark), as an offset into the file.
    struct Attachment {
        size_t subtable = 0;
        bool toMark = false;
    };
    std::optional<Offset> Attach(bool toMark, int first, int markGlyph) const;
    int CoverageIndex(size_t coverage, int glyph) const;
    bool Anchor(size_t anchor, Offset& out) const;
    uint16_t U16(size_t at) const;
    int16_t S16(size_t at) const { return int16_t(U16(at)); }
    uint32_t U32(size_t at) const { return uint32_t(U16(at)) << 16 | U16(at + 2); }
    bool Has(size_t at, size_t bytes) const { return at <= size_ && bytes <= size_ - at; }

    const unsigned char* data_ = nullptr;
    size_t size_ = 0;
    std::vector<Attachment> attachments_;  // in lookup order
};

}  // namespace nl
