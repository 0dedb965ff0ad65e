/*
 * Wraps an OpenSSL digest context that lives as long as the object. The constructor already starts
 * a digest, so Update may follow at once and as often as needed; the two static helpers run that
 * sequence on a local object.
 */
#include "platform/net/Md5.h"

#include <cstdio>
#include <vector>

#include <openssl/evp.h>

namespace nl {
namespace {
EVP_MD_CTX* Ctx(void* p) { return static_cast<EVP_MD_CTX*>(p); }
}  // namespace

Md5::Md5() : ctx_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(Ctx(ctx_), EVP_md5(), nullptr); }

Md5::~Md5() { EVP_MD_CTX_free(Ctx(ctx_)); }

void Md5::Update(const void* data, size_t size) {
    if (size > 0) EVP_DigestUpdate(Ctx(ctx_), data, size);
}

std::string Md5::FinalHex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(Ctx(ctx_), digest, &length);
    // The finished context takes no more data until it is initialised again; this makes the object
    // reusable.
    EVP_DigestInit_ex(Ctx(ctx_), EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High four bits first: byte 0x3f gives "3f".
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 15]);
    }
    return out;
}

std::string Md5::OfBytes(std::string_view bytes) {
    Md5 md5;
    md5.Update(bytes);
    return md5.FinalHex();
}

std::optional<std::string> Md5::OfFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    Md5 md5;
    std::vector<char> buffer(64 * 1024);
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) md5.Update(buffer.data(), n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart, and it needs
    // the open file.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return md5.FinalHex();
}

}  // namespace nl
