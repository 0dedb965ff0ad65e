#pragma once
// A looping sound the sound manager keeps by name (so it can be stopped or have its volume
// changed later).

#include <string>

#include "platform/core/ObjRef.h"

namespace nl {

class AudioItem;

struct AudioData {
    ObjRef<AudioItem> source;  ///< the pooled item playing it
    std::string clipName;      ///< sound name
    bool isMusic = false;
    bool isLoop = false;
};

}  // namespace nl
