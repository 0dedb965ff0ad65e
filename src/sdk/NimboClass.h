#pragma once
// Base of every class the SDK creates by its full class name (channel implementations and result
// receivers), and the registry that maps names to factories.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Nimbo {

/// Anything the registry can create.
class NimboClass {
public:
    virtual ~NimboClass() = default;
};

/// Raised when a class name cannot be turned into the object asked for, or the binding fails.
class SdkClassError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Full class name → factory. Holds "Nimbo.NimboTestSdk", "Nimbo.DemoSdk",
/// "Nimbo.NimboSdkPayResult" and "Nimbo.NimboSdkGiftResult" from the start; a channel
/// implementation built into the program (the Android bridge "Nimbo.QLMGoogleSdk") registers itself
/// before the SDK is first used. Safe from any thread.
class SdkClassRegistry {
public:
    using Factory = std::function<std::unique_ptr<NimboClass>()>;

    /// Registers (or replaces) the factory of `fullName`.
    static void Register(const std::string& fullName, Factory factory);
    /// Removes `fullName` (tests).
    static void Unregister(const std::string& fullName);
    /// True when `fullName` has a factory.
    static bool Has(const std::string& fullName);
    /// Creates `fullName` and checks it plays the role T; otherwise raises SdkClassError with
    /// fullName + " 不可转为 " + roleName + ",请检查是否引入" + fullName.
    template <class T>
    static std::unique_ptr<T> Create(const std::string& fullName, const std::string& roleName) {
        std::unique_ptr<NimboClass> made = CreateRaw(fullName);
        if (T* typed = dynamic_cast<T*>(made.get())) {
            made.release();
            return std::unique_ptr<T>(typed);
        }
        throw SdkClassError(fullName + " 不可转为 " + roleName + ",请检查是否引入" + fullName);
    }

private:
    static std::unique_ptr<NimboClass> CreateRaw(const std::string& fullName);
};

}  // namespace Nimbo
