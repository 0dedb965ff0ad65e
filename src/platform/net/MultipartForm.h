#pragma once
// multipart/form-data bodies for POST requests.

#include <string>
#include <vector>

namespace nl {

/// One part of a form: a field (no file name) or a file.
struct MultipartFormSection {
    /// Field name.
    std::string name;
    /// Bytes of the part.
    std::string data;
    /// File name for a file part; empty for a plain field.
    std::string fileName;
    /// Content type of the part; empty means none for a field and "application/octet-stream" for a file.
    std::string contentType;
};

class MultipartForm {
public:
    /// A random boundary that does not occur in any section's data.
    static std::string MakeBoundary(const std::vector<MultipartFormSection>& sections);
    /// The encoded body.
    static std::string Encode(const std::vector<MultipartFormSection>& sections, const std::string& boundary);
    /// The Content-Type header value for `boundary`.
    static std::string ContentType(const std::string& boundary) { return "multipart/form-data; boundary=" + boundary; }
};

}  // namespace nl
