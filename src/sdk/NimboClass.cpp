/*
 * Holds a process-wide map from class name to factory, filled with four entries on first use and
 * changed through Register and Unregister. The registry methods take one mutex around the map.
 * Creating an object looks the factory up by its exact name and then runs it.
 */
#include "sdk/NimboClass.h"

#include <map>
#include <mutex>

#include "sdk/DemoSdk.h"
#include "sdk/NimboSdkGiftResult.h"
#include "sdk/NimboSdkPayResult.h"
#include "sdk/NimboTestSdk.h"

namespace Nimbo {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, SdkClassRegistry::Factory> factories;
    Registry() {
        factories["Nimbo.NimboTestSdk"] = [] { return std::make_unique<NimboTestSdk>(); };
        factories["Nimbo.DemoSdk"] = [] { return std::make_unique<DemoSdk>(); };
        factories["Nimbo.NimboSdkPayResult"] = [] { return std::make_unique<NimboSdkPayResult>(); };
        factories["Nimbo.NimboSdkGiftResult"] = [] { return std::make_unique<NimboSdkGiftResult>(); };
    }
};

Registry& TheRegistry() {
    // Built on the first call, so registering from another file's static initialiser works
    // whatever the initialisation order.
    static Registry registry;
    return registry;
}

}  // namespace

void SdkClassRegistry::Register(const std::string& fullName, Factory factory) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.factories[fullName] = std::move(factory);
}

void SdkClassRegistry::Unregister(const std::string& fullName) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.factories.erase(fullName);
}

bool SdkClassRegistry::Has(const std::string& fullName) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.factories.count(fullName) > 0;
}

std::unique_ptr<NimboClass> SdkClassRegistry::CreateRaw(const std::string& fullName) {
    // The factory is copied out under the lock and run after its release, because a factory that
    // used the registry itself would deadlock on the non-recursive mutex. An unknown name gives
    // null, which Create turns into SdkClassError.
    Factory factory;
    {
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        auto it = r.factories.find(fullName);
        if (it != r.factories.end()) factory = it->second;
    }
    return factory ? factory() : nullptr;
}

}  // namespace Nimbo
