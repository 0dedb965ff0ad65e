#pragma once
// MD5 digests through OpenSSL's EVP interface, written as 32 lowercase hexadecimal digits.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nl {

class Md5 {
public:
    Md5();
    ~Md5();
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;

    /// Adds bytes to the digest.
    void Update(const void* data, size_t size);
    void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
    /// Ends the digest and returns it as lowercase hex; the object then starts a new digest.
    std::string FinalHex();

    /// Digest of a byte buffer.
    static std::string OfBytes(std::string_view bytes);
    /// Digest of a file's bytes, or nothing when the file cannot be read.
    static std::optional<std::string> OfFile(const std::string& path);

private:
    void* ctx_ = nullptr;  // EVP_MD_CTX
};

}  // namespace nl
