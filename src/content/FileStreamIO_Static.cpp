/*
 * Turns a folder and a file name into one path and does whole-file reads, writes, creation and
 * deletion on it. Reads load the full text through one helper and then strip a leading byte order
 * mark, so callers get plain text. Every write overload ends in WriteBytes, which fills a
 * temporary file and renames it over the target. Failure comes back as false or an empty optional.
 * The only state shared between calls is the counter that numbers temporary files.
 */
#include "content/FileStreamIO_Static.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/HostFile.h"
#include "platform/core/Log.h"

namespace nl {
namespace {

bool IsRegularFile(const std::string& filePath) {
    std::error_code ec;
    return std::filesystem::is_regular_file(filePath, ec);
}

// A missing file is an expected outcome and gives nothing silently; any other read failure also
// gives nothing but is logged, so callers can't tell the two apart by the result.
std::optional<std::string> ReadWhole(const std::string& filePath) {
    HostFile::Result file = HostFile::Read(filePath);
    if (file) return std::move(file.text);
    if (file.status != HostFile::Status::Missing) Log::Error("FileStreamIO_Static: " + file.error);
    return std::nullopt;
}

void DropBom(std::string& text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
}

}  // namespace

std::string FileStreamIO_Static::Join(const std::string& path, const std::string& filename) {
    if (path.empty()) return filename;
    if (path.back() == '/') return path + filename;
    return path + "/" + filename;
}

bool FileStreamIO_Static::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Rejects two dots in a row anywhere, so "a..b" is refused too.
    if (name.find("..") != std::string_view::npos) return false;
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
    // A colon counts only after a single leading letter: "C:x" is refused, "1:x" passes.
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return false;
    // The unsigned type matters: as signed char, UTF-8 bytes from 0x80 up would be negative and
    // fail the < 0x20 test.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

std::string FileStreamIO_Static::Quoted(std::string_view name) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "\"";
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            // High four bits first, then low: a newline (0x0A) becomes \x0A.
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        } else {
            out.push_back(char(c));
        }
    }
    return out + "\"";
}

std::optional<std::string> FileStreamIO_Static::ReadData(const std::string& path, const std::string& filename) {
    std::optional<std::string> text = ReadWhole(Join(path, filename));
    if (text) DropBom(*text);
    return text;
}

bool FileStreamIO_Static::WriteBytes(const std::string& filePath, const void* data, size_t size) {
    static std::atomic<unsigned> counter{0};
    // The number keeps writes within this process from sharing a temporary file, and staying in
    // the target's folder lets the rename work without crossing file systems.
    std::string temp = filePath + ".w" + std::to_string(counter.fetch_add(1)) + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        Log::Error("FileStreamIO_Static: cannot write " + filePath + ": " + std::strerror(errno));
        return false;
    }
    // An empty vector may hand over a null pointer, so fwrite is skipped for size 0.
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    // The call stands left of && so that it runs even after a failed write; the same goes for
    // fclose below.
    ok = (std::fflush(f) == 0) && ok;
    // Saved now because fclose and later calls can overwrite errno before the log line uses it.
    int err = errno;
    ok = (std::fclose(f) == 0) && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, filePath, ec);
    if (!ok || ec) {
        Log::Error("FileStreamIO_Static: cannot write " + filePath + ": " + (ec ? ec.message() : std::strerror(err)));
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool FileStreamIO_Static::WriteData(const std::string& path, const std::string& filename, const std::string& info) {
    return WriteBytes(Join(path, filename), info.data(), info.size());
}

bool FileStreamIO_Static::WriteData(const std::string& path, const std::string& filename, const std::vector<uint8_t>* data) {
    // Null means nothing to write, while an empty vector still replaces the file with an empty
    // one.
    if (!data) return false;
    return WriteBytes(Join(path, filename), data->data(), data->size());
}

bool FileStreamIO_Static::WriteData(const std::string& filePath, const std::vector<uint8_t>* data) {
    if (!data) return false;
    return WriteBytes(filePath, data->data(), data->size());
}

bool FileStreamIO_Static::CreateFileData(const std::string& path, const std::string& filename) {
    std::string filePath = Join(path, filename);
    if (IsRegularFile(filePath)) return true;
    // Append mode leaves existing content intact if the file appears after the check above.
    std::FILE* f = std::fopen(filePath.c_str(), "ab");
    if (!f) {
        Log::Error("FileStreamIO_Static: cannot create " + filePath + ": " + std::strerror(errno));
        return false;
    }
    std::fclose(f);
    return true;
}

std::optional<std::vector<std::string>> FileStreamIO_Static::ReadAllLines(const std::string& path) {
    std::optional<std::string> text = ReadWhole(path);
    if (!text) return std::nullopt;
    DropBom(*text);
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text->size(); ++i) {
        char c = (*text)[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            // Skips the second half of "\r\n" so the pair ends one line: "a\r\n\nb" gives "a", "",
            // "b".
            if (c == '\r' && i + 1 < text->size() && (*text)[i + 1] == '\n') ++i;
        } else {
            line.push_back(c);
        }
    }
    // Text after the last break is still a line, but a final break adds no empty one; an empty
    // file gives an empty list.
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

bool FileStreamIO_Static::IsExistsFlie(const std::string& path, const std::string& fliename) {
    return IsRegularFile(Join(path, fliename));
}

bool FileStreamIO_Static::DeleteData(const std::string& path, const std::string& filename) {
    if (!IsPlainFileName(filename)) {
        Log::Error("FileStreamIO_Static: refusing to delete " + Quoted(filename) + ": not a plain file name in " + path);
        return false;
    }
    std::string filePath = Join(path, filename);
    // A missing file or a folder of that name returns false without a log line.
    if (!IsRegularFile(filePath)) return false;
    std::error_code ec;
    if (!std::filesystem::remove(filePath, ec)) {
        Log::Error("FileStreamIO_Static: cannot delete " + filePath + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace nl
