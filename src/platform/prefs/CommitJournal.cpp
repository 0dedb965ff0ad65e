/*
 * Writes and reads back an append-only log of commits. Begin and Landed build text bodies, and
 * Append frames each with its length and checksum before writing it to the descriptor that Open
 * obtained. Read walks a file from the start, checks each frame and hands the body to ParseBody,
 * which adds a commit or marks an earlier one as landed. A landed entry therefore has to follow
 * its begin entry, and the two are matched by sequence number alone.
 */
#include "platform/prefs/CommitJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace nl {
namespace {

// Entry: "NLJ <body length> <checksum of the body, 16 hex digits>\n<body>\n".
// Body: "begin <seq>\n" followed by one change per line, or "landed <seq>\n". A change line is
// "<kind> <key length> <key> <number> <text length> <text>" (lengths in bytes, so keys and texts
// may hold spaces and line breaks).
constexpr const char* kMagic = "NLJ ";

uint64_t Checksum(const std::string& s) {  // FNV-1a, 64 bits
    uint64_t h = 14695981039346656037ull;
    // The unsigned type keeps bytes above 127 from being sign-extended before the XOR.
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

const char* KindName(CommitJournal::Change::Kind k) {
    switch (k) {
        case CommitJournal::Change::Kind::SetInt: return "int";
        case CommitJournal::Change::Kind::SetText: return "text";
        case CommitJournal::Change::Kind::Delete: return "delete";
        case CommitJournal::Change::Kind::DeleteAll: return "clear";
    }
    return "?";
}

bool KindFromName(const std::string& n, CommitJournal::Change::Kind& k) {
    using K = CommitJournal::Change::Kind;
    for (K c : {K::SetInt, K::SetText, K::Delete, K::DeleteAll})
        if (n == KindName(c)) return k = c, true;
    return false;
}

// Reads "<length> " then that many bytes.
bool ReadSized(std::istream& in, std::string& out) {
    size_t n = 0;
    // Exactly one separator is consumed, so a key or text that itself starts with a space
    // survives.
    if (!(in >> n) || in.get() != ' ') return false;
    out.assign(n, '\0');
    return n == 0 || bool(in.read(out.data(), std::streamsize(n)));
}

bool ParseBody(const std::string& body, std::vector<CommitJournal::Commit>& commits) {
    std::istringstream in(body);
    std::string word;
    uint64_t seq = 0;
    if (!(in >> word >> seq) || in.get() != '\n') return false;
    if (word == "landed") {
        // A number that matches no earlier commit changes nothing, and the entry still counts as
        // well formed.
        for (auto& c : commits)
            if (c.seq == seq) c.landed = true;
        return true;
    }
    if (word != "begin") return false;
    CommitJournal::Commit commit;
    commit.seq = seq;
    // A begin entry without changes is valid and yields an empty commit.
    while (in.peek() != EOF) {
        CommitJournal::Change change{};
        std::string kind;
        if (!(in >> kind) || in.get() != ' ' || !KindFromName(kind, change.kind)) return false;
        if (!ReadSized(in, change.key) || in.get() != ' ' || !(in >> change.number) || in.get() != ' ') return false;
        if (!ReadSized(in, change.text) || in.get() != '\n') return false;
        commit.changes.push_back(std::move(change));
    }
    // Added only once every change has parsed, so a malformed body leaves the list untouched.
    commits.push_back(std::move(commit));
    return true;
}

}  // namespace

CommitJournal::~CommitJournal() { Close(); }

bool CommitJournal::Open(const std::string& path) {
    // Releases the previous descriptor, so reopening does not leak it.
    Close();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    return fd_ >= 0;
}

void CommitJournal::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void CommitJournal::Begin(uint64_t seq, const std::vector<Change>& changes) {
    std::string body = "begin " + std::to_string(seq) + "\n";
    for (const Change& c : changes) {
        body += KindName(c.kind);
        // For example, commit 7 setting key "hp" to 5 with no text gives the body "begin 7\nint 2
        // hp 5 0 \n", 22 bytes long.
        body += ' ' + std::to_string(c.key.size()) + ' ' + c.key + ' ' + std::to_string(c.number) + ' ' +
                std::to_string(c.text.size()) + ' ' + c.text + '\n';
    }
    Append(body);
}

void CommitJournal::Landed(uint64_t seq) { Append("landed " + std::to_string(seq) + "\n"); }

void CommitJournal::Append(const std::string& body) {
    // With no file open, Begin and Landed do nothing.
    if (fd_ < 0) return;
    char head[64];
    std::snprintf(head, sizeof head, "%s%zu %016llx\n", kMagic, body.size(),
                  static_cast<unsigned long long>(Checksum(body)));
    // One write per entry: the whole entry is in the file before the commit goes on.
    std::string entry = head + body + "\n";
    const char* p = entry.data();
    size_t left = entry.size();
    // A write may accept only part of the entry, so the loop resumes at the first unwritten byte.
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n <= 0) return;
        p += n;
        left -= size_t(n);
    }
}

std::vector<CommitJournal::Commit> CommitJournal::Read(const std::string& path, int* cut) {
    std::vector<Commit> commits;
    if (cut) *cut = 0;
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as empty, giving no commits and a cut of 0.
    const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    size_t at = 0;
    while (at < all.size()) {
        // A damaged entry ends the journal: nothing after it can be trusted to follow on.
        const size_t eol = all.find('\n', at);
        size_t length = 0;
        unsigned long long sum = 0;
        // The order matters: the bounds test on the length must pass before the closing newline is
        // indexed.
        bool good = eol != std::string::npos && all.compare(at, 4, kMagic) == 0 &&
                    std::sscanf(all.c_str() + at + 4, "%zu %16llx", &length, &sum) == 2 &&
                    eol + 1 + length + 1 <= all.size() && all[eol + 1 + length] == '\n';
        const std::string body = good ? all.substr(eol + 1, length) : std::string();
        // The checksum is compared first, so ParseBody never touches the list for a damaged body.
        good = good && Checksum(body) == sum && ParseBody(body, commits);
        if (!good) {
            if (cut) *cut = 1;
            break;
        }
        // Steps past the header line, the body and its closing newline to the next entry.
        at = eol + 1 + length + 1;
    }
    return commits;
}

}  // namespace nl
