#pragma once
// The addressable content store over the content folder and its catalog.
//
// content/catalog.json lists every addressable file:
//     {"entries": [{"address": "Assets/QR7740/...", "file": "Assets/QR7740/...", "type": "Scene",
//                   "labels": ["levels"]}, ...]}
// with `file` relative to the content folder. Loads read and decode files on one worker thread;
// their completion (result, callbacks) is posted to the main thread. Loaded assets are shared by
// address and type while any handle holds them; Release gives a handle's share back.
// Built-in resources live under content/Resources/ and are found by path without the suffix.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/content/ContentHandle.h"
#include "platform/core/Scene.h"

namespace nl {

class GameObject;
class Transform;

/// How the keys of a multi-key load combine.
enum class MergeMode { Union = 0, Intersection = 1 };

/// One catalog entry.
struct CatalogEntry {
    std::string address;
    std::string file;                 ///< relative to the content folder
    std::string type;                 ///< asset type name ("Scene", "GameObject", "SOCoreSource", ...)
    std::vector<std::string> labels;
    std::string root;                 ///< content folder of a mounted catalog ("": the store's root)
};

/// The asset type name used by the catalog and the caches: `T::kAssetTypeName`.
template <class T>
std::string AssetTypeName() {
    return T::kAssetTypeName;
}

class ContentStore {
public:
    /// Turns file text into an asset; runs on the worker thread. Null with `error` on failure.
    using Decoder = std::function<std::shared_ptr<void>(const std::string& text, const std::string& file, std::string& error)>;
    /// Makes an asset from the file at a content path, reading as much of it as it needs through
    /// ContentFiles; runs on the worker thread. Null with `error` on failure.
    using FileDecoder = std::function<std::shared_ptr<void>(const std::string& path, std::string& error)>;

    /// Reads `contentRoot`/catalog.json. Returns false (with `error`) when it is missing or bad;
    /// the store is then empty. Forgets every earlier load.
    static bool Initialize(const std::string& contentRoot, std::string* error = nullptr);
    /// Adds the catalog of a second content folder (`contentRoot`/catalog.json; its files are
    /// relative to that folder), e.g. content generated at build time. Returns false (with
    /// `error`, nothing added) when the catalog is missing or bad or repeats an address already
    /// known. Initialize forgets mounted catalogs.
    static bool Mount(const std::string& contentRoot, std::string* error = nullptr);
    /// The content folder ("" before Initialize).
    static const std::string& Root();
    /// The catalog entry of `address`, or null.
    static const CatalogEntry* Find(std::string_view address);
    /// Every catalog entry, in catalog order.
    static const std::vector<CatalogEntry>& Entries();
    /// Entries matching a key (address or label).
    static std::vector<const CatalogEntry*> Match(std::string_view key);

    /// Registers how files of asset type `T` are decoded (replaces an earlier decoder).
    template <class T>
    static void RegisterAssetType(std::function<std::shared_ptr<T>(const std::string& text, const std::string& file, std::string& error)> decode) {
        RegisterDecoder(AssetTypeName<T>(), typeid(T),
                        [decode](const std::string& text, const std::string& file, std::string& error) -> std::shared_ptr<void> {
                            return decode(text, file, error);
                        });
    }

    /// Registers a type that reads its own files (e.g. keeps a long one open to stream it) instead
    /// of getting their whole text (replaces an earlier decoder).
    template <class T>
    static void RegisterFileAssetType(std::function<std::shared_ptr<T>(const std::string& path, std::string& error)> open) {
        RegisterFileDecoder(AssetTypeName<T>(), typeid(T), [open](const std::string& path, std::string& error) -> std::shared_ptr<void> {
            return open(path, error);
        });
    }

    /// Loads the asset at `address` as a T. Any file loads as TextAsset; otherwise the catalog
    /// type must be T's type name.
    template <class T>
    static ContentHandle LoadAssetAsync(const std::string& address) {
        return LoadAsset(address, AssetTypeName<T>(), typeid(T));
    }
    /// Loads every asset matching the keys (addresses or labels) combined by `mode`, as T;
    /// `perAsset` runs for each as the list completes. An empty match fails.
    template <class T>
    static ContentHandle LoadAssetsAsync(const std::vector<std::string>& keys, MergeMode mode,
                                         std::function<void(std::shared_ptr<T>)> perAsset = nullptr) {
        std::function<void(std::shared_ptr<void>)> each;
        if (perAsset) each = [perAsset](std::shared_ptr<void> p) { perAsset(std::static_pointer_cast<T>(p)); };
        return LoadAssets(keys, mode, AssetTypeName<T>(), typeid(T), std::move(each));
    }
    /// Gives back a handle's share of its asset (and the scene or instance it made). Invalid or
    /// already released handles are ignored.
    static void Release(const ContentHandle& handle);

    /// Instantiates the template at `address` under `parent` (local placement unless
    /// `instantiateInWorldSpace`). The result is a GameObject; the instance is tracked.
    static ContentHandle InstantiateAsync(const std::string& address, Transform* parent = nullptr,
                                          bool instantiateInWorldSpace = false);
    /// Destroys an instance made by InstantiateAsync and releases its template. False (nothing
    /// done) for objects the store did not make.
    static bool ReleaseInstance(GameObject* instance);
    /// True when the store made `instance` and it was not released.
    static bool IsInstance(GameObject* instance);
    /// Number of live tracked instances.
    static size_t InstanceCount();

    /// Loads a scene file; the result is a SceneInstance. With `activateOnLoad` the scene is
    /// activated in `mode` on completion; else it stays dormant until ActivateSceneAsync.
    /// Loads of higher `priority` are read first when several wait.
    static ContentHandle LoadSceneAsync(const std::string& address, LoadSceneMode mode = LoadSceneMode::Single,
                                        bool activateOnLoad = true, int priority = 100);
    /// Activates the scene of a finished, not yet activated scene load (done at once).
    static ContentHandle ActivateSceneAsync(const ContentHandle& sceneLoad);
    /// Unloads the scene of a scene load and releases the handle; fails when the scene is not
    /// loaded (already unloaded, or replaced by a single-mode load).
    static ContentHandle UnloadSceneAsync(const ContentHandle& sceneLoad);

    /// Makes the packages behind a key (address or label) available; on the desktop they are in
    /// the content folder, so this checks that every file is present. Fails naming missing files.
    static ContentHandle DownloadDependenciesAsync(const std::string& key);

    /// Built-in resource `path` (under content/Resources/, without suffix) decoded as T, or null.
    template <class T>
    static std::shared_ptr<T> LoadResource(const std::string& path) {
        return std::static_pointer_cast<T>(LoadResourceRaw(path, AssetTypeName<T>(), typeid(T)));
    }
    /// The same on the worker thread; the handle's result is the T.
    template <class T>
    static ContentHandle LoadResourceAsync(const std::string& path) {
        return LoadResourceAsyncRaw(path, AssetTypeName<T>(), typeid(T));
    }

    /// Releases every cached asset share (the handles stay, their results stay alive while held).
    static void ReleaseAll();
    /// Number of addresses with a live cached asset.
    static size_t CachedCount();
    /// Number of live shares of (`address`, T).
    template <class T>
    static int ShareCount(const std::string& address) {
        return ShareCountRaw(address, AssetTypeName<T>());
    }
    /// Forgets everything (tests); pending completions are dropped.
    static void Reset();

private:
    static void RegisterDecoder(const std::string& typeName, std::type_index type, Decoder decoder);
    static void RegisterFileDecoder(const std::string& typeName, std::type_index type, FileDecoder decoder);
    static ContentHandle LoadAsset(const std::string& address, const std::string& typeName, std::type_index type);
    static ContentHandle LoadAssets(const std::vector<std::string>& keys, MergeMode mode, const std::string& typeName,
                                    std::type_index type, std::function<void(std::shared_ptr<void>)> each);
    static std::shared_ptr<void> LoadResourceRaw(const std::string& path, const std::string& typeName, std::type_index type);
    static ContentHandle LoadResourceAsyncRaw(const std::string& path, const std::string& typeName, std::type_index type);
    static int ShareCountRaw(const std::string& address, const std::string& typeName);
};

}  // namespace nl
