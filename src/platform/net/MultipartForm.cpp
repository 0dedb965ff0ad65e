/*
 * Builds form bodies in two steps: MakeBoundary picks a separator, then Encode writes each section
 * between copies of it. Encode does not look for the boundary in the data, so it needs one made
 * from the same sections.
 */
#include "platform/net/MultipartForm.h"

#include <random>

namespace nl {
namespace {

// Names and file names go inside quoted header parameters: no quotes, backslashes or line breaks.
std::string QuotedParam(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"') out += "%22";
        else if (c == '\r') out += "%0D";
        else if (c == '\n') out += "%0A";
        else out.push_back(c);
    }
    return out;
}

}  // namespace

std::string MultipartForm::MakeBoundary(const std::vector<MultipartFormSection>& sections) {
    static const char* alphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::random_device rd;
    std::mt19937 rng(rd());
    for (;;) {
        std::string b = "----NitroLoopForm";
        for (int i = 0; i < 24; ++i) b.push_back(alphabet[rng() % 62]);
        bool clash = false;
        // A boundary found inside the data would end that part early, so a clash draws a new one.
        for (auto& s : sections) clash = clash || s.data.find(b) != std::string::npos;
        if (!clash) return b;
    }
}

std::string MultipartForm::Encode(const std::vector<MultipartFormSection>& sections, const std::string& boundary) {
    std::string body;
    for (auto& s : sections) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + QuotedParam(s.name) + "\"";
        if (!s.fileName.empty()) body += "; filename=\"" + QuotedParam(s.fileName) + "\"";
        body += "\r\n";
        // The test covers both conditions: an untyped file gets the default, an untyped field
        // stays empty and gets no Content-Type line.
        std::string type = s.contentType.empty() && !s.fileName.empty() ? "application/octet-stream" : s.contentType;
        // A line break left in would split the header line.
        std::erase_if(type, [](char c) { return c == '\r' || c == '\n'; });
        if (!type.empty()) body += "Content-Type: " + type + "\r\n";
        body += "\r\n" + s.data + "\r\n";
    }
    // The trailing "--" marks the end; with no sections the body is this line alone.
    body += "--" + boundary + "--\r\n";
    return body;
}

}  // namespace nl
