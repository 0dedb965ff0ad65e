#pragma once
// A journal of the preference store's commits, kept for tools that check what a kill leaves in
// prefs.db: before each commit an entry lists the changes it carries, and once the commit has
// landed a second entry says so. Each entry is a single append that carries its own length and
// checksum, so a process killed while writing one leaves a tail the reader recognises and drops;
// a kill can cut the journal short but never make it claim a commit that was not begun.

#include <cstdint>
#include <string>
#include <vector>

namespace nl {

class CommitJournal {
public:
    /// One change of a commit, as the store applies it.
    struct Change {
        enum class Kind { SetInt, SetText, Delete, DeleteAll } kind;
        std::string key;
        int64_t number = 0;
        std::string text;
    };
    /// One commit as read back.
    struct Commit {
        uint64_t seq = 0;
        std::vector<Change> changes;
        bool landed = false;  ///< its "landed" entry was written: the commit returned without error
    };

    CommitJournal() = default;
    ~CommitJournal();
    CommitJournal(const CommitJournal&) = delete;
    CommitJournal& operator=(const CommitJournal&) = delete;

    /// Appends to `path` from now on (created when missing); false when it cannot be opened.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    /// Written before the commit: its number and changes.
    void Begin(uint64_t seq, const std::vector<Change>& changes);
    /// Written once the commit has landed.
    void Landed(uint64_t seq);

    /// The commits of a journal file in order. `cut` (when given) is set to the number of entries
    /// dropped at the end because they were written only in part.
    static std::vector<Commit> Read(const std::string& path, int* cut = nullptr);

private:
    void Append(const std::string& body);
    int fd_ = -1;
};

}  // namespace nl
