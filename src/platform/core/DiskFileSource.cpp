#include "platform/core/DiskFileSource.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace nl {

bool DiskFileSource::Read(const std::string& path, std::string& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = path + ": cannot read the file";
        return false;
    }
    return true;
}

bool DiskFileSource::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace nl
