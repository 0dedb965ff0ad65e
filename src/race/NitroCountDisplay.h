#pragma once
// What the race controller asks of the race scene's main view: show the nitro stock again (after
// the nitro offer closed). The main view implements it.

namespace nl {

class NitroCountDisplay {
public:
    virtual ~NitroCountDisplay() = default;
    /// Refreshes the nitro stock text.
    virtual void PlayerNitrogenEvent() = 0;
};

}  // namespace nl
