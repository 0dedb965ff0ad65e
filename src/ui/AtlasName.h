#pragma once
// The game's sprite atlases, by the name of their asset.

#include <string>

namespace nl {

enum class AtlasName { atlas_status = 0 };

/// The atlas's asset name ("atlas_status").
inline std::string AtlasNameText(AtlasName atlas) {
    switch (atlas) {
        case AtlasName::atlas_status: return "atlas_status";
    }
    return "";
}

}  // namespace nl
