/*
 * Holds the non-template part of the event bus: lookups, clearing and the report of a payload
 * mismatch. The templates in the header call ThrowSignatureMismatch when an entry's key differs,
 * and it logs the readable type lists before throwing.
 */
#include "frame/MPI.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/Log.h"

namespace nl {
namespace {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // A failed demangling falls back to the raw name. The demangled buffer comes from malloc,
    // hence the free, which accepts null.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (name == "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >") name = "std::string";
    return name;
}

std::string Signature(const std::vector<const std::type_info*>& types) {
    std::string text = "(";
    for (size_t i = 0; i < types.size(); ++i) {
        if (i > 0) text += ", ";
        text += TypeName(*types[i]);
    }
    return text + ")";
}

}  // namespace

void MPI::Clear() { e_Dic.clear(); }

size_t MPI::ListenerCount(std::string_view _code) const {
    auto it = e_Dic.find(_code);
    return it == e_Dic.end() ? 0 : it->second->Count();
}

bool MPI::HasEntry(std::string_view _code) const { return e_Dic.find(_code) != e_Dic.end(); }

void MPI::ThrowSignatureMismatch(std::string_view code, const IEventInfo& entry,
                                 std::vector<const std::type_info*> used) {
    // Reads, for example: event "KMH_Event" carries (int) but was used with (float).
    std::string text = "MPI: event \"" + std::string(code) + "\" carries " + Signature(entry.PayloadTypes()) +
                       " but was used with " + Signature(used);
    Log::Error(text);
    throw EventSignatureError(text);
}

}  // namespace nl
