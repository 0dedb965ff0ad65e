/*
 * Turns catalog addresses into assets, prefab instances and scenes, reported through shared
 * operations. A load checks the catalog on the main thread, hands copies of what it needs to one
 * worker that reads and decodes files, and the result is posted back to the main thread, which
 * fills the cache and completes the operation. WaitForCompletion runs that same finish early, and
 * a flag keeps it from running twice. Cached assets are counted by shares, which Release gives
 * back. A generation number, raised by Reset, cuts off jobs and release hooks from before it.
 * Initialize must come before catalog loads, since it fills the catalog.
 */
#include "platform/content/ContentStore.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/content/PrefabAsset.h"
#include "platform/content/SceneAsset.h"
#include "platform/content/TextAsset.h"
#include "platform/core/ContentFiles.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Transform.h"

namespace nl {

namespace fs = std::filesystem;

namespace {

/// What a worker job hands to the main thread.
struct Outcome {
    // Set by single loads; list loads fill `assets` and `addresses` instead.
    std::shared_ptr<void> asset;
    std::vector<std::shared_ptr<void>> assets;
    // Runs parallel to `assets`: addresses[i] is where assets[i] came from, and the finish builds
    // its cache key from it.
    std::vector<std::string> addresses;
    // Empty means success; the finish functions decide by this text alone.
    std::string error;
};

/// A job: done on the worker, finished once on the main thread (posted, or on the spot by a wait).
struct Job {
    std::function<Outcome()> work;
    std::function<void(Outcome&)> finish;
    // Higher runs first; jobs of equal priority run in `seq` order.
    int priority = 0;
    std::int64_t seq = 0;
    // The store's generation when the job was started; a posted finish from an older generation is
    // dropped.
    unsigned generation = 0;
    // Guards `ready` and `outcome` while the worker hands them over. `finished` is not covered,
    // because it is read and written on the main thread.
    std::mutex m;
    std::condition_variable cv;
    bool ready = false;
    bool finished = false;
    Outcome outcome;
};

// How one asset type is decoded. Exactly one of the two functions is set by the Register calls,
// and DecodeAt picks the route by testing `decodeFile`.
struct DecoderEntry {
    std::type_index type = typeid(void);
    ContentStore::Decoder decode;
    ContentStore::FileDecoder decodeFile;  // set instead of `decode` for types that read their own file
};

// One decoded asset and the number of unreleased loads that use it. The entry is erased when
// `shares` falls to 0; anyone still holding the pointer keeps the asset itself alive.
struct CacheEntry {
    std::shared_ptr<void> asset;
    int shares = 0;
};

// Ties an instance to the prefab load it came from. The record owns that load's share, so whoever
// removes the record must also release `templateHandle`, unless the whole cache is dropped as in
// Reset.
struct InstanceRecord {
    ObjRef<GameObject> object;
    ContentHandle templateHandle;
};

// All the state of the store. It is used on the main thread without locks, except `decoders`,
// which the worker also reads and which needs `decoderMutex`.
struct StoreState {
    std::string root;
    std::vector<CatalogEntry> entries;
    // Address to position in `entries`. Positions stay right when Mount grows the vector, where
    // pointers would not; std::less<> lets Find look up a string_view without building a string.
    std::map<std::string, size_t, std::less<>> index;
    std::mutex decoderMutex;
    std::map<std::string, DecoderEntry> decoders;
    std::map<std::string, CacheEntry> cache;  // address + "|" + type name
    std::map<GameObject*, InstanceRecord> instances;
    // Weak, so this list does not keep a scene's record alive; expired ones are pruned on the next
    // scene load or unload.
    std::vector<std::weak_ptr<SceneInstance>> scenes;
    // Starts at 1 and grows by one with each Reset.
    std::atomic<unsigned> generation{1};
    std::int64_t nextSeq = 0;
    bool listening = false;
};

// Built on first use. Start calls this before TheWorker, so the state is constructed earlier and
// destroyed later than the worker that reads it.
StoreState& St() {
    static StoreState s;
    return s;
}

/// The single worker thread with a priority queue.
class Worker {
public:
    // The queue's state is made first so that it outlives the worker at exit.
    Worker() : queueReady_((MainThreadQueue::Pending(), true)), thread_([this] { Run(); }) {}
    // The flag is set under the lock so that the worker cannot miss it between testing its
    // condition and going to sleep. The join waits for a job already running; jobs still queued
    // are discarded.
    ~Worker() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    void Submit(std::shared_ptr<Job> job) {
        MainThreadQueue::WorkStarted();  // fixed-dt frames wait for it (Engine::SetWaitForWorkers)
        {
            std::lock_guard lock(m_);
            queue_.push_back(std::move(job));
            // Keeps the next job at the front. With priority 0 seq 5, priority 0 seq 6 and
            // priority 3 seq 7 queued, the order becomes 7, 5, 6.
            std::stable_sort(queue_.begin(), queue_.end(), [](const auto& a, const auto& b) {
                return a->priority != b->priority ? a->priority > b->priority : a->seq < b->seq;
            });
        }
        cv_.notify_one();
    }

private:
    void Run() {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(m_);
                cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                // Stop is tested before the queue, so exit does not wait for the remaining jobs.
                if (stop_) return;
                job = queue_.front();
                queue_.erase(queue_.begin());
            }
            Outcome out;
            // Runs without the queue lock, so the main thread can submit while a file is decoded.
            // An exception here becomes the operation's failure text; leaving the thread function,
            // it would end the program.
            try {
                out = job->work();
            } catch (const std::exception& e) {
                out.error = e.what();
            }
            {
                // The outcome is stored before `ready` is set, both under the job's lock, so a
                // waiter that sees `ready` also sees the whole outcome.
                std::lock_guard lock(job->m);
                job->outcome = std::move(out);
                job->ready = true;
            }
            job->cv.notify_all();
            MainThreadQueue::Post([job] {
                // For example, a job started in generation 2 is ignored once a Reset has made it
                // 3, so old content cannot enter the emptied cache.
                if (job->generation != St().generation.load()) return;
                // A wait on the main thread may have run the finish already.
                if (job->finished) return;
                job->finished = true;
                job->finish(job->outcome);
            });
            // Comes after the Post, so that by the time the work counts as finished its completion
            // is already in the queue.
            MainThreadQueue::WorkFinished();
        }
    }

    std::mutex m_;
    std::condition_variable cv_;
    std::vector<std::shared_ptr<Job>> queue_;
    bool stop_ = false;
    bool queueReady_ = false;
    // Must stay the last member: members are initialised in declaration order, and Run uses the
    // mutex, the queue and `stop_` as soon as the thread starts.
    std::thread thread_;
};

// The thread starts with the first submitted job, not at program start.
Worker& TheWorker() {
    static Worker w;
    return w;
}

std::shared_ptr<ContentOperation> NewOp(std::string key) {
    auto op = std::make_shared<ContentOperation>();
    op->key = std::move(key);
    return op;
}

/// Marks an operation done and runs its waiting callbacks (main thread).
void Complete(const std::shared_ptr<ContentOperation>& op, std::string error) {
    // Status, error and progress are set before the callbacks run, so a callback sees the final
    // state, and one added from inside a callback is called at once instead of being queued.
    op->status = error.empty() ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed;
    op->error = std::move(error);
    op->percent = 1;
    op->waitHook = nullptr;  // it may hold the operation itself
    // The list is moved out first, so the loop does not depend on the operation's own vector while
    // callbacks run code that may touch the operation.
    auto callbacks = std::move(op->completed);
    op->completed.clear();
    for (auto& cb : callbacks) cb();
}

/// Starts a job whose finish completes `op`; WaitForCompletion on the op finishes it on the spot.
void Start(const std::shared_ptr<ContentOperation>& op, int priority, std::function<Outcome()> work,
           std::function<void(Outcome&)> finish) {
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    job->finish = std::move(finish);
    job->priority = priority;
    // Taken without a lock, so jobs must be started on the main thread.
    job->seq = St().nextSeq++;
    job->generation = St().generation.load();
    // The job's finish holds the operation, so a strong pointer in the operation's hook would
    // close a loop. The job is kept alive by the queue, the worker and then the posted completion.
    std::weak_ptr<Job> weak = job;
    op->waitHook = [weak] {
        auto j = weak.lock();
        if (!j) return;
        {
            std::unique_lock lock(j->m);
            // Sleeps until the worker has run this job, including any jobs ahead of it in the
            // queue. The predicate also covers a job that became ready before the wait began.
            j->cv.wait(lock, [&] { return j->ready; });
        }
        // Another callback may have finished the job; otherwise the flag set here makes the posted
        // completion return without doing anything.
        if (j->finished) return;
        j->finished = true;
        j->finish(j->outcome);
    };
    TheWorker().Submit(job);
}

/// Posts a completion that needs no worker (kept off the caller's stack).
void PostFinish(const std::shared_ptr<ContentOperation>& op, std::function<void()> fn) {
    unsigned gen = St().generation.load();
    // The posted completion owns the finish (which holds the operation); the operation's own
    // hook only points at it. So a completion dropped by a reset, or a queue cleared at exit,
    // frees the operation instead of leaving it in a loop with its own hook.
    auto run = std::make_shared<std::function<void()>>();
    *run = [done = false, fn = std::move(fn)]() mutable {
        if (done) return;
        done = true;
        fn();
    };
    op->waitHook = [weak = std::weak_ptr<std::function<void()>>(run)] {
        // Locking also keeps the function alive while it runs, even though Complete clears the
        // hook on the way.
        if (auto r = weak.lock()) (*r)();
    };
    MainThreadQueue::Post([gen, run] {
        if (gen != St().generation.load()) return;
        (*run)();
    });
}

// Every content read goes through the platform's content files (a folder, or the APK's assets).
std::string ReadFile(const fs::path& path, std::string& error) {
    // An empty file and a failed read both return "", so callers must test `error`, not the text.
    std::string bytes;
    if (!ContentFiles::Read(path.generic_string(), bytes, error)) return {};
    return bytes;
}

// Copies the entry out, so the lock is held only for the lookup and a decoder may be registered
// while another one is busy decoding.
bool FindDecoder(const std::string& typeName, DecoderEntry& out) {
    std::lock_guard lock(St().decoderMutex);
    auto it = St().decoders.find(typeName);
    if (it == St().decoders.end()) return false;
    out = it->second;
    return true;
}

// Decodes the file at `path` into `out`: the type reads it itself, or gets its whole text.
void DecodeAt(const DecoderEntry& dec, const fs::path& path, const std::string& typeName, Outcome& out) {
    if (dec.decodeFile) {
        out.asset = dec.decodeFile(path.generic_string(), out.error);
    } else {
        std::string text = ReadFile(path, out.error);
        if (!out.error.empty()) return;
        out.asset = dec.decode(text, path.string(), out.error);
    }
    // A decoder may return null without saying why; this gives it a text, so an outcome with an
    // empty error has an asset behind it.
    if (!out.asset && out.error.empty()) out.error = path.string() + ": could not be read as " + typeName;
}

// Called from Initialize and from the load methods, so resources can be loaded without a catalog.
// The flag makes the built-in registrations happen once.
void RegisterBuiltins() {
    static bool done = false;
    if (done) return;
    done = true;
    // Keeps the file's text unparsed, so neither the path nor the error is used.
    ContentStore::RegisterAssetType<TextAsset>([](const std::string& text, const std::string&, std::string&) {
        auto t = std::make_shared<TextAsset>();
        t->text = text;
        return t;
    });
    ContentStore::RegisterAssetType<PrefabAsset>([](const std::string& text, const std::string& file, std::string& error) {
        return PrefabAsset::Parse(text, file, error);
    });
    ContentStore::RegisterAssetType<SceneAsset>([](const std::string& text, const std::string& file, std::string& error) {
        return SceneAsset::Parse(text, file, error);
    });
}

// The type is part of the key because one address can be cached twice, for instance as its own
// type and as a TextAsset, with separate shares.
std::string CacheKey(const std::string& address, const std::string& typeName) { return address + "|" + typeName; }

/// Worker side of one asset load: read and decode the file.
Outcome DecodeFile(const std::string& root, const CatalogEntry& entry, const std::string& typeName) {
    Outcome out;
    DecoderEntry dec;
    if (!FindDecoder(typeName, dec)) {
        out.error = entry.address + ": no loader for asset type " + typeName;
        return out;
    }
    // Entries added by Mount carry their own folder; those from Initialize have an empty `root`
    // and use the store's.
    const fs::path path = fs::path(entry.root.empty() ? root : entry.root) / entry.file;
    DecodeAt(dec, path, typeName, out);
    return out;
}

// Returns "" when the entry can be loaded as `typeName`. A TextAsset request fits every entry,
// since any file can be taken as plain text; other requests must name the catalog's type exactly.
std::string TypeMismatch(const CatalogEntry& e, const std::string& typeName) {
    if (typeName == TextAsset::kAssetTypeName || e.type == typeName) return "";
    return e.address + ": is a " + e.type + ", not a " + typeName;
}

// "levels/Arena.scene" gives "Arena". A path that ends in a slash has an empty stem, so "levels/"
// is returned whole.
std::string SceneName(const std::string& address) {
    std::string name = fs::path(address).stem().string();
    return name.empty() ? address : name;
}

// `scene` is null once the unload listener has seen the scene go. A scene that was loaded but not
// activated counts as alive without being looked up; an activated one must still be among the
// loaded scenes, matched by pointer.
bool SceneAlive(const SceneInstance& inst) {
    if (!inst.scene) return false;
    if (!inst.activated) return true;
    for (Scene* s : SceneManager::LoadedScenes())
        if (s == inst.scene) return true;
    return false;
}

/// Drops the records of instances that are gone without ReleaseInstance (their scene was
/// unloaded, or they were destroyed directly) and gives back their templates' shares. Each record
/// holds a weak handle, which keeps the object's memory, and a template share; kept, they would
/// pile up race after race. `alsoQueued` also drops objects whose destruction is only queued.
void ForgetGoneInstances(bool alsoQueued) {
    auto& inst = St().instances;
    for (auto it = inst.begin(); it != inst.end();) {
        // The reference is tested first because IsDestroyQueued may only be asked of an object
        // that still exists.
        if (!it->second.object || (alsoQueued && it->second.object->IsDestroyQueued())) {
            // The template's release hook changes the cache, not this map, so the iterator stays
            // valid until the erase, which returns the next one.
            ContentStore::Release(it->second.templateHandle);
            it = inst.erase(it);
        } else {
            ++it;
        }
    }
}

void ListenForUnloads() {
    // Both Initialize and LoadSceneAsync call this; the flag keeps the listener from being added
    // twice.
    if (St().listening) return;
    St().listening = true;
    SceneManager::AddSceneUnloadedListener([](Scene* scene) {
        auto& scenes = St().scenes;
        // Clears the pointer in the matching record, which makes SceneAlive report false for
        // handles still held, and removes expired records in the same pass.
        std::erase_if(scenes, [scene](const std::weak_ptr<SceneInstance>& w) {
            auto inst = w.lock();
            if (inst && inst->scene == scene) inst->scene = nullptr;
            return !inst;
        });
        // The scene's objects were destroyed on the spot.
        ForgetGoneInstances(false);
    });
}

}  // namespace

namespace {

// Reads `contentRoot`/catalog.json into `entries` (files relative to that folder).
std::string ReadCatalog(const std::string& contentRoot, std::vector<CatalogEntry>& entries) {
    // Returns "" on success, else the failure text. On failure `entries` may already be partly
    // filled, so callers must test the text before using them.
    std::string err;
    const fs::path catalogPath = fs::path(contentRoot) / "catalog.json";
    std::string text = ReadFile(catalogPath, err);
    nlohmann::json j;
    if (err.empty()) {
        // With exceptions turned off, bad JSON comes back as a discarded value, which the next
        // test turns into an error text.
        j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("entries") || !j["entries"].is_array())
            err = catalogPath.string() + ": expected {\"entries\": [...]}";
    }
    if (!err.empty()) return err;
    for (size_t i = 0; i < j["entries"].size() && err.empty(); ++i) {
        const auto& e = j["entries"][i];
        const std::string where = catalogPath.string() + ": /entries/" + std::to_string(i);
        if (!e.is_object() || !e.contains("address") || !e["address"].is_string() || !e.contains("file") ||
            !e["file"].is_string() || !e.contains("type") || !e["type"].is_string()) {
            err = where + ": an entry needs \"address\", \"file\" and \"type\" texts";
            break;
        }
        CatalogEntry ce{e["address"], e["file"], e["type"], {}, {}};
        if (auto l = e.find("labels"); l != e.end()) {
            if (!l->is_array()) err = where + ": \"labels\" must be an array of texts";
            else
                for (auto& label : *l) {
                    if (!label.is_string()) err = where + ": \"labels\" must be an array of texts";
                    else ce.labels.push_back(label);
                }
        }
        // Any ".." in the text is refused, even inside a name such as "a..b.txt". An absolute path
        // is refused because joining it to the content folder would replace the folder.
        if (ce.file.find("..") != std::string::npos || fs::path(ce.file).is_absolute())
            err = where + ": \"file\" must stay inside the content folder";
        entries.push_back(std::move(ce));
    }
    if (err.empty()) {
        // The index holds one position for each address, so a second entry with the same address
        // could not be found by it.
        std::set<std::string> seen;
        for (const auto& e : entries)
            if (!seen.insert(e.address).second) return catalogPath.string() + ": address listed twice: " + e.address;
    }
    return err;
}

}  // namespace

// Replaces the catalog. The old state is dropped before the new catalog is read, so after a
// failure the store has the new root but no entries.
bool ContentStore::Initialize(const std::string& contentRoot, std::string* error) {
    RegisterBuiltins();
    ListenForUnloads();
    Reset();
    auto& s = St();
    s.root = contentRoot;
    s.entries.clear();
    s.index.clear();
    std::vector<CatalogEntry> entries;
    std::string err = ReadCatalog(contentRoot, entries);
    if (!err.empty()) {
        Log::Error("ContentStore: " + err);
        if (error) *error = err;
        return false;
    }
    s.entries = std::move(entries);
    for (size_t i = 0; i < s.entries.size(); ++i) s.index[s.entries[i].address] = i;
    return true;
}

// Adds a second content folder, all or nothing: the catalog is read and compared with the existing
// addresses first, and a failure leaves the store as it was. Cached assets and running loads are
// not disturbed.
bool ContentStore::Mount(const std::string& contentRoot, std::string* error) {
    auto& s = St();
    std::vector<CatalogEntry> entries;
    std::string err = ReadCatalog(contentRoot, entries);
    for (const auto& e : entries)
        if (err.empty() && s.index.count(e.address)) err = contentRoot + ": address already in the store: " + e.address;
    if (!err.empty()) {
        Log::Error("ContentStore: " + err);
        if (error) *error = err;
        return false;
    }
    for (auto& e : entries) {
        e.root = contentRoot;
        // The size before the push is the new entry's position: with 3 entries in the store, the
        // first mounted one gets 3.
        s.index[e.address] = s.entries.size();
        s.entries.push_back(std::move(e));
    }
    return true;
}

const std::string& ContentStore::Root() { return St().root; }

// Returns null for an unknown address. The pointer goes into the entry vector, so it must not be
// kept across Mount or Initialize.
const CatalogEntry* ContentStore::Find(std::string_view address) {
    auto it = St().index.find(address);
    return it == St().index.end() ? nullptr : &St().entries[it->second];
}

const std::vector<CatalogEntry>& ContentStore::Entries() { return St().entries; }

// An entry is listed once even if both its address and a label equal the key. The pointers have
// the same short life as those from Find.
std::vector<const CatalogEntry*> ContentStore::Match(std::string_view key) {
    std::vector<const CatalogEntry*> out;
    for (const auto& e : St().entries)
        if (e.address == key || std::find(e.labels.begin(), e.labels.end(), key) != e.labels.end()) out.push_back(&e);
    return out;
}

// Replaces an earlier decoder of the same type name, of either kind, as the whole entry is
// overwritten.
void ContentStore::RegisterDecoder(const std::string& typeName, std::type_index type, Decoder decoder) {
    std::lock_guard lock(St().decoderMutex);
    St().decoders[typeName] = DecoderEntry{type, std::move(decoder), nullptr};
}

void ContentStore::RegisterFileDecoder(const std::string& typeName, std::type_index type, FileDecoder decoder) {
    std::lock_guard lock(St().decoderMutex);
    St().decoders[typeName] = DecoderEntry{type, nullptr, std::move(decoder)};
}

ContentHandle ContentStore::LoadAsset(const std::string& address, const std::string& typeName, std::type_index type) {
    RegisterBuiltins();
    auto op = NewOp(address);
    // Set from the start because Result compares it with the requested type before casting the
    // untyped pointer.
    op->resultType = type;
    const CatalogEntry* entry = Find(address);
    std::string error;
    if (!entry) error = "no content at address \"" + address + "\"";
    else error = TypeMismatch(*entry, typeName);
    if (!error.empty()) {
        // Failing through a posted completion lets the caller receive the handle and add callbacks
        // before the failure is reported.
        PostFinish(op, [op, error] { Complete(op, error); });
        return ContentHandle(op);
    }
    const std::string key = CacheKey(address, typeName);
    // Takes one share on the main thread. Two loads of an uncached address may both decode it; the
    // first to finish fills the entry, the second drops its copy and uses the cached one. Shares
    // are then 2, and two releases take them to 1 and to 0, which erases the entry.
    auto share = [op, key](std::shared_ptr<void> asset) {
        auto& c = St().cache[key];
        if (!c.asset) c.asset = std::move(asset);
        ++c.shares;
        op->result = c.asset;
        unsigned gen = St().generation.load();
        op->releaseHook = [key, gen] {
            // After a Reset the same key may belong to a newer entry, whose count this old share
            // must not lower.
            if (gen != St().generation.load()) return;
            auto it = St().cache.find(key);
            if (it != St().cache.end() && --it->second.shares <= 0) St().cache.erase(it);
        };
    };
    if (auto it = St().cache.find(key); it != St().cache.end()) {
        // Held by the posted completion, so the asset survives if its last share is released
        // before then; `share` puts it back into the cache.
        std::shared_ptr<void> asset = it->second.asset;
        PostFinish(op, [op, share, asset] {
            share(asset);
            Complete(op, "");
        });
        return ContentHandle(op);
    }
    // The worker gets copies, since the main thread may change the entries or the root while the
    // job runs.
    CatalogEntry copy = *entry;
    std::string root = St().root;
    Start(op, 0, [root, copy, typeName] { return DecodeFile(root, copy, typeName); },
          [op, share](Outcome& out) {
              // The share comes before Complete, so that callbacks find the result in place.
              if (out.error.empty()) share(out.asset);
              Complete(op, out.error);
          });
    return ContentHandle(op);
}

ContentHandle ContentStore::LoadAssets(const std::vector<std::string>& keys, MergeMode mode, const std::string& typeName,
                                       std::type_index type, std::function<void(std::shared_ptr<void>)> each) {
    RegisterBuiltins();
    std::string joined;
    // Used as the operation's key and in messages; the keys "a" and "b" give "a,b,".
    for (const auto& k : keys) joined += k + ",";
    auto op = NewOp(joined);
    op->resultType = type;
    // The matching entries, in catalog order.
    std::vector<CatalogEntry> matched;
    for (const auto& e : St().entries) {
        size_t hits = 0;
        for (const auto& k : keys)
            if (e.address == k || std::find(e.labels.begin(), e.labels.end(), k) != e.labels.end()) ++hits;
        // With keys x and z, an entry labelled x and y has 1 hit: Union takes it, the other mode
        // needs 2 and does not. An empty key list matches nothing in either mode.
        bool take = mode == MergeMode::Union ? hits > 0 : (!keys.empty() && hits == keys.size());
        // Entries of another type are skipped without an error; the load fails only if nothing is
        // left.
        if (take && TypeMismatch(e, typeName).empty()) matched.push_back(e);
    }
    if (matched.empty()) {
        std::string error = "no content of type " + typeName + " under \"" + joined + "\"";
        PostFinish(op, [op, error] { Complete(op, error); });
        return ContentHandle(op);
    }
    std::string root = St().root;
    Start(op, 0,
          [root, matched, typeName] {
              Outcome out;
              for (const auto& e : matched) {
                  Outcome one = DecodeFile(root, e, typeName);
                  // The first file that fails ends the whole load. No shares have been taken yet,
                  // so nothing has to be given back.
                  if (!one.error.empty()) {
                      out.error = one.error;
                      return out;
                  }
                  out.assets.push_back(one.asset);
                  out.addresses.push_back(e.address);
              }
              return out;
          },
          [op, each, typeName](Outcome& out) {
              if (out.error.empty()) {
                  std::vector<std::string> keys;
                  for (size_t i = 0; i < out.assets.size(); ++i) {
                      const std::string key = CacheKey(out.addresses[i], typeName);
                      auto& c = St().cache[key];
                      // The worker does not look in the cache, which belongs to the main thread,
                      // so an asset that is already cached wins over the fresh copy here.
                      if (!c.asset) c.asset = out.assets[i];
                      ++c.shares;
                      op->results.push_back(c.asset);
                      keys.push_back(key);
                  }
                  unsigned gen = St().generation.load();
                  // One release gives back one share for every asset in the list.
                  op->releaseHook = [keys, gen] {
                      if (gen != St().generation.load()) return;
                      for (const auto& key : keys) {
                          auto it = St().cache.find(key);
                          if (it != St().cache.end() && --it->second.shares <= 0) St().cache.erase(it);
                      }
                  };
                  // `each` runs before Complete, so all assets have been passed to it before the
                  // operation's status changes and its callbacks run.
                  if (each)
                      for (auto& a : op->results) each(a);
              }
              Complete(op, out.error);
          });
    return ContentHandle(op);
}

void ContentStore::Release(const ContentHandle& handle) {
    const auto& op = handle.operation();
    if (!op || op->released) return;
    // Copies of a handle share the operation, so this flag makes a second release do nothing. It
    // is set before the hook runs, which also stops a nested release of the same handle.
    op->released = true;
    if (op->releaseHook) op->releaseHook();
    op->releaseHook = nullptr;
}

// Loads the prefab as an ordinary shared asset and makes the instance in that load's completion.
// The share stays with the instance record, so the prefab remains cached as long as the instance
// is on record.
ContentHandle ContentStore::InstantiateAsync(const std::string& address, Transform* parent, bool instantiateInWorldSpace) {
    auto op = NewOp(address);
    op->resultType = typeid(GameObject);
    ContentHandle templ = LoadAssetAsync<PrefabAsset>(address);
    ObjRef<Transform> parentRef(parent);
    // Tells "no parent was asked for" from "the parent has been destroyed since"; the reference is
    // empty in both cases.
    const bool hadParent = parent != nullptr;
    auto finish = [op, templ, parentRef, hadParent, instantiateInWorldSpace](const ContentHandle&) {
        // A failed load took no share, so there is none to release here, unlike in the branch
        // below.
        if (templ.Status() != AsyncOperationStatus::Succeeded) {
            Complete(op, templ.OperationException());
            return;
        }
        if (hadParent && !parentRef) {
            Release(templ);
            Complete(op, op->key + ": the parent was destroyed before the instance was made");
            return;
        }
        auto prefab = templ.Result<PrefabAsset>();
        GameObject* go = nullptr;
        if (instantiateInWorldSpace && hadParent) {
            go = prefab->Instantiate(nullptr);
            go->transform().SetParent(parentRef.get(), true);
        } else {
            go = prefab->Instantiate(parentRef.get());
        }
        // Clearing out dead records before each insert keeps the map from growing when instances
        // vanish with their scenes.
        ForgetGoneInstances(false);
        St().instances[go] = InstanceRecord{ObjRef<GameObject>(go), templ};
        op->result = go->shared_from_this();
        ObjRef<GameObject> ref(go);
        // Releasing the handle goes through ReleaseInstance, which destroys the object and
        // releases the template. If the object is already gone, its record is left for
        // ForgetGoneInstances.
        op->releaseHook = [ref] {
            if (ref) ContentStore::ReleaseInstance(ref.get());
        };
        Complete(op, "");
    };
    op->waitHook = [templ, finish] {
        templ.WaitForCompletion();
        // The template's completion already ran `finish` through its callback list.
    };
    templ.Completed(finish);
    return ContentHandle(op);
}

// Returns false for null, for an object this store did not make and for one already destroyed or
// released.
bool ContentStore::ReleaseInstance(GameObject* instance) {
    if (!instance) return false;
    auto it = St().instances.find(instance);
    if (it == St().instances.end() || !it->second.object) return false;
    // Copied before the erase, which destroys the record that holds it.
    ContentHandle templ = it->second.templateHandle;
    St().instances.erase(it);
    Destroy(instance);
    Release(templ);
    return true;
}

bool ContentStore::IsInstance(GameObject* instance) {
    auto it = St().instances.find(instance);
    // An object waiting to be destroyed no longer counts, although its record may still be there.
    return it != St().instances.end() && it->second.object && !it->second.object->IsDestroyQueued();
}

size_t ContentStore::InstanceCount() {
    // Asking for the count also tidies up: records of destroyed objects and of those queued for
    // destruction go, and their template shares are given back.
    ForgetGoneInstances(true);
    return St().instances.size();
}

// The file is read and parsed on the worker; the scene is created and filled in the finish, on the
// main thread. With `activateOnLoad` false the filled scene stays inactive until
// ActivateSceneAsync is called with this handle.
ContentHandle ContentStore::LoadSceneAsync(const std::string& address, LoadSceneMode mode, bool activateOnLoad, int priority) {
    RegisterBuiltins();
    ListenForUnloads();
    auto op = NewOp(address);
    op->resultType = typeid(SceneInstance);
    const CatalogEntry* entry = Find(address);
    std::string error;
    if (!entry) error = "no content at address \"" + address + "\"";
    else error = TypeMismatch(*entry, SceneAsset::kAssetTypeName);
    if (!error.empty()) {
        PostFinish(op, [op, error] { Complete(op, error); });
        return ContentHandle(op);
    }
    CatalogEntry copy = *entry;
    std::string root = St().root;
    Start(op, priority, [root, copy] { return DecodeFile(root, copy, SceneAsset::kAssetTypeName); },
          [op, address, mode, activateOnLoad](Outcome& out) {
              if (!out.error.empty()) {
                  Complete(op, out.error);
                  return;
              }
              auto asset = std::static_pointer_cast<SceneAsset>(out.asset);
              auto inst = std::make_shared<SceneInstance>();
              inst->address = address;
              // Stored as 0 for Single and 1 otherwise, because a later ActivateSceneAsync has to
              // turn it back into the mode.
              inst->mode = mode == LoadSceneMode::Single ? 0 : 1;
              inst->scene = SceneManager::BeginSceneLoad(SceneName(address));
              asset->Fill(inst->scene);
              std::erase_if(St().scenes, [](const std::weak_ptr<SceneInstance>& w) { return w.expired(); });
              St().scenes.push_back(inst);
              op->result = inst;
              if (activateOnLoad) {
                  SceneManager::ActivateScene(inst->scene, mode);
                  inst->activated = true;
              }
              std::weak_ptr<SceneInstance> weak = inst;
              op->releaseHook = [weak] {
                  // Releasing the load is what unloads the scene; one that has already been
                  // unloaded by other means is left alone.
                  if (auto i = weak.lock(); i && SceneAlive(*i)) SceneManager::UnloadScene(i->scene);
              };
              Complete(op, "");
          });
    return ContentHandle(op);
}

// Works on the spot, so the returned handle is already done and callbacks added to it run at once.
// Activating a scene that is already active succeeds without doing anything.
ContentHandle ContentStore::ActivateSceneAsync(const ContentHandle& sceneLoad) {
    auto op = NewOp(sceneLoad.Key());
    auto inst = sceneLoad.Result<SceneInstance>();
    std::string error;
    // Result is null while the load is running and after a failure, so this test must come before
    // the record is used.
    if (!inst) error = "the scene load has not finished successfully";
    else if (!SceneAlive(*inst)) error = inst->address + ": the scene is no longer loaded";
    if (error.empty() && !inst->activated) {
        SceneManager::ActivateScene(inst->scene, inst->mode == 0 ? LoadSceneMode::Single : LoadSceneMode::Additive);
        inst->activated = true;
    }
    Complete(op, error);
    return ContentHandle(op);
}

// Checks the scene when the posted completion runs, not at the call. Of two unloads requested for
// one handle, the first succeeds and the second finds the load released and fails.
ContentHandle ContentStore::UnloadSceneAsync(const ContentHandle& sceneLoad) {
    auto op = NewOp(sceneLoad.Key());
    auto loadOp = sceneLoad.operation();
    PostFinish(op, [op, loadOp] {
        ContentHandle load(loadOp);
        auto inst = load.Result<SceneInstance>();
        if (!loadOp || loadOp->released || !inst || !SceneAlive(*inst)) {
            Complete(op, (loadOp ? loadOp->key : std::string("scene")) + ": the scene is not loaded");
            return;
        }
        Release(load);  // unloads the scene
        Complete(op, "");
    });
    return ContentHandle(op);
}

// Fetches nothing: it succeeds when the key matches at least one entry and every matched file
// exists. No asset is decoded or cached, and the handle holds no share.
ContentHandle ContentStore::DownloadDependenciesAsync(const std::string& key) {
    auto op = NewOp(key);
    std::vector<CatalogEntry> matched;
    for (const auto* e : Match(key)) matched.push_back(*e);
    std::string root = St().root;
    Start(op, 0,
          [root, matched, key] {
              Outcome out;
              if (matched.empty()) {
                  out.error = "no content under \"" + key + "\"";
                  return out;
              }
              std::string missing;
              for (const auto& e : matched)
                  if (!ContentFiles::Exists((fs::path(e.root.empty() ? root : e.root) / e.file).generic_string())) missing += (missing.empty() ? "" : ", ") + e.file;
              if (!missing.empty()) out.error = "missing content files for \"" + key + "\": " + missing;
              return out;
          },
          [op](Outcome& out) { Complete(op, out.error); });
    return ContentHandle(op);
}

namespace {

// Tries the extensions in order and takes the first file that exists: for "Foo", Foo.prefab wins
// over Foo.json. The empty one at the end serves paths that already include their extension. An
// empty result means not found or refused.
fs::path FindResource(const std::string& root, const std::string& path) {
    if (path.empty() || path.find("..") != std::string::npos) return {};
    const fs::path base = fs::path(root) / "Resources" / path;
    for (const char* ext : {".prefab", ".asset", ".json", ".txt", ".scene", ""}) {
        fs::path p = base;
        // `+=` appends to the file name, whereas `/=` would start a new path part.
        p += ext;
        if (ContentFiles::Exists(p.generic_string())) return p;
    }
    return {};
}

// Touches only its arguments, the files and the locked decoder table, so it can run on the worker
// as well as directly on the caller's thread.
Outcome DecodeResource(const std::string& root, const std::string& path, const std::string& typeName) {
    Outcome out;
    fs::path file = FindResource(root, path);
    if (file.empty()) {
        out.error = "no built-in resource \"" + path + "\"";
        return out;
    }
    DecoderEntry dec;
    if (!FindDecoder(typeName, dec)) {
        out.error = path + ": no loader for asset type " + typeName;
        return out;
    }
    DecodeAt(dec, file, typeName, out);
    return out;
}

}  // namespace

// Reads and decodes before returning, and bypasses the cache, so each call makes a new asset.
std::shared_ptr<void> ContentStore::LoadResourceRaw(const std::string& path, const std::string& typeName, std::type_index) {
    RegisterBuiltins();
    Outcome out = DecodeResource(St().root, path, typeName);
    // A missing resource just returns null; the second lookup limits the warning to files that
    // exist but could not be loaded.
    if (!out.error.empty() && !FindResource(St().root, path).empty()) Log::Warning("ContentStore: " + out.error);
    return out.asset;
}

// Resources take no cache share and set no release hook, so releasing the handle only marks it
// released.
ContentHandle ContentStore::LoadResourceAsyncRaw(const std::string& path, const std::string& typeName, std::type_index type) {
    RegisterBuiltins();
    auto op = NewOp(path);
    op->resultType = type;
    std::string root = St().root;
    Start(op, 0, [root, path, typeName] { return DecodeResource(root, path, typeName); },
          [op](Outcome& out) {
              op->result = out.asset;
              Complete(op, out.error);
          });
    return ContentHandle(op);
}

// Empties the cache whatever the share counts are. Assets still referred to by handles or by the
// game live on through their own pointers, but the next load decodes the file again.
void ContentStore::ReleaseAll() { St().cache.clear(); }

size_t ContentStore::CachedCount() { return St().cache.size(); }

// An asset that is not cached has 0 shares.
int ContentStore::ShareCountRaw(const std::string& address, const std::string& typeName) {
    auto it = St().cache.find(CacheKey(address, typeName));
    return it == St().cache.end() ? 0 : it->second.shares;
}

// Forgets assets, instances and scenes without destroying game objects or unloading scenes. The
// catalog, the root and the decoders stay.
void ContentStore::Reset() {
    auto& s = St();
    // Raised first, so release hooks and posted completions from before this point no longer match
    // and cannot change the state that follows.
    s.generation.fetch_add(1);
    s.cache.clear();
    s.instances.clear();
    s.scenes.clear();
}

}  // namespace nl
