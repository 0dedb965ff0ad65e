#pragma once
// The reward popup: a gem amount with a claim button. One gem flies from the world origin to the
// gem bar and the popup closes at once; with a multiple of 2 or more a gem burst pays
// reward × multiple, counted up on the gem bar, and the popup stays open.

#include "platform/core/ObjRef.h"
#include "ui/ViewBase.h"

namespace nl {

class Button;
class Image;
class Text;

class Pop1 : public ViewBase {
public:
    ObjRef<Text> title;
    ObjRef<Text> txt1;
    ObjRef<Image> img;
    /// Gems paid.
    int reward = 0;
    /// Pay factor (the burst from 2 on).
    int multiple = 1;
    /// The claim button (not a "#" widget: it calls GetReward).
    ObjRef<Button> claimBtn;

    void Awake() override;
    /// Title colour and the gem picture.
    void Initialize() override;
    void SetReward(int r);
    void GetReward();
    void OpenUI(const std::vector<std::any>& args) override;
    void OnClickBUt(const std::string& btnName) override;
};
NL_COMPONENT_ANCHOR(Pop1);

}  // namespace nl
