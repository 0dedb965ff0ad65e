/*
 * Builds small zip archives and reads them back, so content loading can be tested without a
 * device. ApkWriter collects entries in memory and lays them out in one pass: local headers with
 * data, then the central directory, then the end record. ApkAssetsInZip loads the whole file,
 * finds the end record from the back, indexes the central directory by name, and on each Read
 * follows the stored offset to the data, unpacks it and checks its checksum. The writer's field
 * order and the reader's byte offsets describe the same layout, so they must change together.
 */
#pragma once
// An APK in miniature for tests: a zip archive whose entries live under "assets/", written with
// stored and deflated entries as the Android packager writes them, and a FileSource that reads
// the game's content paths from it as the asset manager does on a phone ("content/catalog.json"
// is the entry "assets/content/catalog.json"). zlib does the compression and the checksums.

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/FileSource.h"

namespace nl::test {

// Add only prepares entries in memory; nothing reaches the disk until Write, which is const and
// can be repeated.
class ApkWriter {
public:
    /// Adds `bytes` as `name` (e.g. "assets/content/catalog.json"), deflated unless `stored`.
    void Add(const std::string& name, const std::string& bytes, bool stored = false) {
        Entry e;
        e.name = name;
        e.size = static_cast<uint32_t>(bytes.size());
        // The checksum covers the original bytes, not the deflated ones, because the reader checks
        // it after unpacking.
        e.crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
        // These are the zip method numbers: 0 for stored, 8 for deflated.
        e.method = stored ? 0 : 8;
        e.data = stored ? bytes : Deflate(bytes);
        entries_.push_back(std::move(e));
    }

    /// Writes the archive; false when the file cannot be written.
    bool Write(const std::string& path) const {
        std::string out, central;
        for (const Entry& e : entries_) {
            // Taken before the local header is appended, since the central directory must point at
            // its start. With a first entry named "assets/a" holding 5 stored bytes, the second
            // starts at 30 + 8 + 5 = 43.
            const uint32_t offset = static_cast<uint32_t>(out.size());
            U32(out, 0x04034b50);
            U16(out, 20), U16(out, 0), U16(out, e.method), U16(out, 0), U16(out, 0x21);
            U32(out, e.crc), U32(out, static_cast<uint32_t>(e.data.size())), U32(out, e.size);
            U16(out, static_cast<uint16_t>(e.name.size())), U16(out, 0);
            out += e.name + e.data;
            // The central record repeats the method, checksum and sizes and adds the offset; it
            // gathers in its own string because it must follow the data of the last entry.
            U32(central, 0x02014b50);
            U16(central, 20), U16(central, 20), U16(central, 0), U16(central, e.method), U16(central, 0), U16(central, 0x21);
            U32(central, e.crc), U32(central, static_cast<uint32_t>(e.data.size())), U32(central, e.size);
            U16(central, static_cast<uint16_t>(e.name.size())), U16(central, 0), U16(central, 0), U16(central, 0), U16(central, 0);
            U32(central, 0), U32(central, offset);
            central += e.name;
        }
        const uint32_t centralAt = static_cast<uint32_t>(out.size());
        out += central;
        // The end record is 22 bytes with an empty comment and tells the reader the entry count
        // and where the central directory starts.
        U32(out, 0x06054b50);
        U16(out, 0), U16(out, 0), U16(out, static_cast<uint16_t>(entries_.size())), U16(out, static_cast<uint16_t>(entries_.size()));
        U32(out, static_cast<uint32_t>(central.size())), U32(out, centralAt), U16(out, 0);
        std::ofstream f(path, std::ios::binary);
        f << out;
        return static_cast<bool>(f);
    }

private:
    struct Entry {
        std::string name, data;
        uint32_t size = 0, crc = 0;
        uint16_t method = 0;
    };
    // Zip numbers are little-endian whatever the machine: 0x04034b50 goes out as the bytes 50 4b
    // 03 04.
    static void U16(std::string& s, uint16_t v) { s.push_back(char(v & 0xFF)), s.push_back(char(v >> 8)); }
    static void U32(std::string& s, uint32_t v) { U16(s, uint16_t(v & 0xFFFF)), U16(s, uint16_t(v >> 16)); }
    static std::string Deflate(const std::string& bytes) {
        z_stream z{};
        // Negative window bits give a raw deflate stream without the zlib header and trailer,
        // which is what a zip entry holds.
        deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can
        // complete; the string is cut to the real length afterwards.
        std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        z.avail_in = static_cast<uInt>(bytes.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FINISH);
        out.resize(z.total_out);
        deflateEnd(&z);
        return out;
    }
    std::vector<Entry> entries_;
};

/// The content of an APK's assets, read by content path.
class ApkAssetsInZip : public FileSource {
public:
    /// Opens `apkPath`; `ok()` says whether its central directory could be read.
    explicit ApkAssetsInZip(const std::string& apkPath) {
        // A file that cannot be opened leaves zip_ empty, and Index then reports failure through
        // ok().
        std::ifstream f(apkPath, std::ios::binary);
        zip_.assign(std::istreambuf_iterator<char>(f), {});
        ok_ = Index();
    }
    bool ok() const { return ok_; }
    /// Every read asked for, in order (to show that the game's reads came here).
    std::vector<std::string> reads() const {
        std::lock_guard lock(mutex_);
        return reads_;
    }

    // Can be called from several threads: only the reads_ list changes after construction, so only
    // it is locked. On failure error is set, and bytes may already have been overwritten.
    bool Read(const std::string& path, std::string& bytes, std::string& error) override {
        {
            std::lock_guard lock(mutex_);
            // Recorded before the lookup, so requests for missing paths show up in reads() too.
            reads_.push_back(path);
        }
        auto it = entries_.find("assets/" + path);
        if (it == entries_.end()) {
            error = path + ": not in the APK's assets";
            return false;
        }
        const Entry& e = it->second;
        const size_t local = e.offset;
        if (local + 30 > zip_.size()) return Broken(path, error);
        // The name and extra lengths come from the local header, as its extra field may differ in
        // length from the central one.
        const size_t data = local + 30 + U16(local + 26) + U16(local + 28);
        if (data + e.compressed > zip_.size()) return Broken(path, error);
        if (e.method == 0) {
            bytes = zip_.substr(data, e.compressed);
        } else if (e.method == 8) {
            // The output is sized from the directory beforehand, so inflate must end exactly
            // there; a stream that is longer, shorter or cut off counts as damaged.
            bytes.assign(e.size, '\0');
            z_stream z{};
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef*>(zip_.data() + data);
            z.avail_in = static_cast<uInt>(e.compressed);
            z.next_out = reinterpret_cast<Bytef*>(bytes.data());
            z.avail_out = static_cast<uInt>(bytes.size());
            const int r = inflate(&z, Z_FINISH);
            inflateEnd(&z);
            if (r != Z_STREAM_END || z.total_out != e.size) return Broken(path, error);
        } else {
            return Broken(path, error);
        }
        if (static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()))) != e.crc)
            return Broken(path, error);
        return true;
    }
    // Looks only at the index: the check is not added to reads() and says nothing about whether
    // the data is intact.
    bool Exists(const std::string& path) override { return entries_.count("assets/" + path) != 0; }

private:
    struct Entry {
        uint16_t method = 0;
        uint32_t crc = 0, compressed = 0, size = 0, offset = 0;
    };
    // The cast to uint8_t stops bytes of 0x80 and above from being sign-extended into the higher
    // bits.
    uint32_t U16(size_t at) const { return uint32_t(uint8_t(zip_[at])) | uint32_t(uint8_t(zip_[at + 1])) << 8; }
    uint32_t U32(size_t at) const { return U16(at) | U16(at + 2) << 16; }
    bool Broken(const std::string& path, std::string& error) const {
        error = path + ": damaged entry in the APK";
        return false;
    }
    bool Index() {
        if (zip_.size() < 22) return false;
        // Starts at the last place a 22-byte end record fits and walks back, because an archive
        // comment may follow the record.
        size_t end = zip_.size() - 22;
        while (end > 0 && U32(end) != 0x06054b50) --end;
        if (U32(end) != 0x06054b50) return false;
        const uint32_t count = U16(end + 10);
        size_t at = U32(end + 16);
        for (uint32_t i = 0; i < count; ++i) {
            // 46 is the fixed part of a central record; a short or unmarked record makes the whole
            // index fail, though entries read so far remain in the map.
            if (at + 46 > zip_.size() || U32(at) != 0x02014b50) return false;
            Entry e;
            e.method = static_cast<uint16_t>(U16(at + 10));
            e.crc = U32(at + 16);
            e.compressed = U32(at + 20);
            e.size = U32(at + 24);
            const uint32_t nameLength = U16(at + 28), extra = U16(at + 30), comment = U16(at + 32);
            e.offset = U32(at + 42);
            entries_[zip_.substr(at + 46, nameLength)] = e;
            // Steps over the variable parts as well: a record with an 8-byte name and no extra or
            // comment takes 54 bytes.
            at += 46 + nameLength + extra + comment;
        }
        return true;
    }

    std::string zip_;
    bool ok_ = false;
    std::map<std::string, Entry> entries_;
    // Mutable so that the const reads() can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> reads_;
};

}  // namespace nl::test
