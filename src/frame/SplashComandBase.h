#pragma once
// Base of the boot's load commands: tells the loading view what is being loaded and how far it
// has got ("progressLoadingTxt_Event", "progressUpdate_Event").

#include <memory>
#include <string>

#include "frame/LoadCommand.h"

namespace nl {

class SplashComandBase : public LoadCommand, public std::enable_shared_from_this<SplashComandBase> {
public:
    /// Posts the line shown under the loading bar.
    static void SetLoadingText(const std::string& text);
    /// Posts the loading bar's value (0..1; above 1 shows full).
    static void SetLoadingProcess(float process);
};

}  // namespace nl
