#pragma once
// Small file helpers over a folder and a file name (joined with "/"). Writes go to a temporary
// file beside the target and are renamed over it, so a crash mid-write never leaves a torn file.
// Failures are logged and reported by the return value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nl {

class FileStreamIO_Static {
public:
    /// `path` + "/" + `filename` (no doubled separator; just `filename` when `path` is empty).
    static std::string Join(const std::string& path, const std::string& filename);

    /// The whole text of the file (a UTF-8 byte order mark is dropped), or nothing when it does not exist.
    static std::optional<std::string> ReadData(const std::string& path, const std::string& filename);
    /// Creates or overwrites the file with the text (UTF-8, no byte order mark). False on failure.
    static bool WriteData(const std::string& path, const std::string& filename, const std::string& info);
    /// Creates or overwrites the file with the bytes; does nothing (and returns false) when `data` is null.
    static bool WriteData(const std::string& path, const std::string& filename, const std::vector<uint8_t>* data);
    /// Same, with the full file path.
    static bool WriteData(const std::string& filePath, const std::vector<uint8_t>* data);
    /// Creates an empty file unless it exists. True when the file exists afterwards.
    static bool CreateFileData(const std::string& path, const std::string& filename);
    /// The file's lines (split at "\r\n", "\n" or "\r"), or nothing when it does not exist.
    static std::optional<std::vector<std::string>> ReadAllLines(const std::string& path);
    /// Whether the file exists (a folder of that name does not count).
    static bool IsExistsFlie(const std::string& path, const std::string& fliename);
    /// Deletes the file. `filename` must be a plain file name (IsPlainFileName): anything else is
    /// refused with an error line, so nothing outside `path` is touched. True when it was deleted.
    static bool DeleteData(const std::string& path, const std::string& filename);

    /// True for a name that stays inside its folder: not empty, not absolute, no "/" or "\",
    /// no "..", no drive prefix ("C:") and no control character.
    static bool IsPlainFileName(std::string_view name);
    /// `name` in double quotes with control characters written as \xNN, for log lines.
    static std::string Quoted(std::string_view name);

private:
    static bool WriteBytes(const std::string& filePath, const void* data, size_t size);
};

}  // namespace nl
