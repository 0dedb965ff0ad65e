/*
 * Resolves mark placement from big-endian font bytes in two phases. Load finds the GPOS table and
 * follows its features to lookups to subtables once, leaving a flat list of subtable offsets.
 * Attach then walks that list for a glyph pair, turning each glyph into a coverage index and the
 * two indices into a pair of anchors whose difference is the answer. Positions are counted from
 * the start of the file data, so each relative offset has its parent's position added. Queries
 * find nothing until Load has filled the list.
 */
#include "platform/render/GposMarks.h"

#include <cstring>

namespace nl {

namespace {
constexpr uint16_t kMarkToBase = 4;
constexpr uint16_t kMarkToMark = 6;
constexpr uint16_t kExtension = 9;
}  // namespace

uint16_t GposMarks::U16(size_t at) const {
    // A read past the end gives 0, which callers then take as an empty count or an unknown format,
    // so their loops and searches end by themselves.
    if (!Has(at, 2)) return 0;
    return uint16_t(data_[at] << 8 | data_[at + 1]);
}

bool GposMarks::Load(const unsigned char* data, size_t size, int fontOffset) {
    data_ = data;
    size_ = size;
    // Cleared before the first early return, so a failed reload cannot leave offsets that belonged
    // to the previous data.
    attachments_.clear();
    if (!data || fontOffset < 0) return false;
    // The table directory: version, table count, then 16-byte records (tag, checksum, offset, length).
    const size_t dir = size_t(fontOffset);
    const uint16_t tables = U16(dir + 4);
    size_t gpos = 0;
    for (uint16_t i = 0; i < tables; ++i) {
        const size_t record = dir + 12 + size_t(i) * 16;
        if (!Has(record, 16)) return false;
        // Table offsets count from the start of the file, even for a font inside a collection, so
        // fontOffset is not added here.
        if (std::memcmp(data_ + record, "GPOS", 4) == 0) gpos = U32(record + 8);
    }
    if (gpos == 0 || !Has(gpos, 10)) return false;
    const size_t features = gpos + U16(gpos + 6), lookups = gpos + U16(gpos + 8);

    // The lookups that the 'mark' and 'mkmk' features name, under any script.
    std::vector<bool> wanted(U16(lookups), false);
    const uint16_t featureCount = U16(features);
    for (uint16_t i = 0; i < featureCount; ++i) {
        const size_t record = features + 2 + size_t(i) * 6;
        // Stops instead of failing: lookups flagged by earlier records stay usable.
        if (!Has(record, 6)) break;
        if (std::memcmp(data_ + record, "mark", 4) != 0 && std::memcmp(data_ + record, "mkmk", 4) != 0) continue;
        const size_t feature = features + U16(record + 4);
        const uint16_t count = U16(feature + 2);
        for (uint16_t k = 0; k < count; ++k) {
            const uint16_t index = U16(feature + 4 + size_t(k) * 2);
            // One flag per lookup means a lookup named by several scripts or features is listed
            // once, and the loop below keeps lookup order.
            if (index < wanted.size()) wanted[index] = true;
        }
    }
    for (size_t index = 0; index < wanted.size(); ++index) {
        if (!wanted[index]) continue;
        const size_t lookup = lookups + U16(lookups + 2 + index * 2);
        const uint16_t type = U16(lookup), subtables = U16(lookup + 4);
        for (uint16_t s = 0; s < subtables; ++s) {
            size_t subtable = lookup + U16(lookup + 6 + size_t(s) * 2);
            uint16_t kind = type;
            if (kind == kExtension) {  // format 1: the real type and a 32-bit offset
                kind = U16(subtable + 2);
                // The 32-bit offset is relative to the extension subtable itself.
                subtable += U32(subtable + 4);
            }
            // The 12 bytes are the six header fields that Attach reads.
            if ((kind == kMarkToBase || kind == kMarkToMark) && U16(subtable) == 1 && Has(subtable, 12))
                attachments_.push_back({subtable, kind == kMarkToMark});
        }
    }
    return !attachments_.empty();
}

// Returns the glyph's position in the coverage order, or -1 when it is not covered. In format 2 a
// range stores the index of its first glyph: for glyphs 10 to 15 starting at index 4, glyph 12
// gives 4 + 12 - 10 = 6.
int GposMarks::CoverageIndex(size_t coverage, int glyph) const {
    const uint16_t format = U16(coverage), count = U16(coverage + 2);
    // Both formats are sorted by glyph: a binary search.
    int lo = 0, hi = int(count) - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (format == 1) {
            const int g = U16(coverage + 4 + size_t(mid) * 2);
            if (g == glyph) return mid;
            if (g < glyph) lo = mid + 1;
            else hi = mid - 1;
        } else if (format == 2) {
            const size_t range = coverage + 4 + size_t(mid) * 6;
            const int start = U16(range), end = U16(range + 2);
            if (glyph < start) hi = mid - 1;
            else if (glyph > end) lo = mid + 1;
            else return U16(range + 4) + glyph - start;
        } else {
            return -1;
        }
    }
    return -1;
}

// The three formats all begin with x and y; the hinting data that formats 2 and 3 add is ignored.
bool GposMarks::Anchor(size_t anchor, Offset& out) const {
    const uint16_t format = U16(anchor);
    if (format < 1 || format > 3 || !Has(anchor, 6)) return false;
    out = Offset{S16(anchor + 2), S16(anchor + 4)};
    return true;
}

// The first subtable that yields both anchors wins; each failed test moves on to the next one,
// since a later subtable may still cover the pair.
std::optional<GposMarks::Offset> GposMarks::Attach(bool toMark, int first, int markGlyph) const {
    for (const Attachment& a : attachments_) {
        if (a.toMark != toMark) continue;
        // Both subtable kinds: format, mark coverage, base (or mark 2) coverage, class count,
        // mark array, base (or mark 2) array.
        const size_t s = a.subtable;
        const int markIndex = CoverageIndex(s + U16(s + 2), markGlyph);
        if (markIndex < 0) continue;
        const int baseIndex = CoverageIndex(s + U16(s + 4), first);
        if (baseIndex < 0) continue;
        const uint16_t classes = U16(s + 6);
        const size_t marks = s + U16(s + 8), bases = s + U16(s + 10);
        if (markIndex >= U16(marks) || baseIndex >= U16(bases)) continue;
        const size_t markRecord = marks + 2 + size_t(markIndex) * 4;
        const uint16_t markClass = U16(markRecord);
        if (markClass >= classes) continue;
        // The array is a matrix with a row per base and a column per mark class. With 3 classes,
        // base 2 and class 1 give entry 2 * 3 + 1 = 7, 14 bytes after the count.
        const uint16_t baseAnchor = U16(bases + 2 + (size_t(baseIndex) * classes + markClass) * 2);
        if (baseAnchor == 0) continue;  // this base takes no mark of the class
        Offset from, to;
        if (!Anchor(bases + baseAnchor, from) || !Anchor(marks + U16(markRecord + 2), to)) continue;
        // Moving the mark by this difference lays its anchor on the base's: base anchor (300, 700)
        // and mark anchor (100, 500) give (200, 200).
        return Offset{from.x - to.x, from.y - to.y};
    }
    return std::nullopt;
}

std::optional<GposMarks::Offset> GposMarks::MarkToBase(int baseGlyph, int markGlyph) const {
    return Attach(false, baseGlyph, markGlyph);
}

std::optional<GposMarks::Offset> GposMarks::MarkToMark(int previousMark, int markGlyph) const {
    return Attach(true, previousMark, markGlyph);
}

}  // namespace nl
