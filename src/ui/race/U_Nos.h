#pragma once
// The nitro offer popup, shown with the turning car. Once a day it offers one free charge (the
// free form can only be left by taking it); otherwise two charges for 200 coins or for watching
// a rewarded video, with a close button. While it is open the game's time stands still.
// Every way out hides it and lets the race controller stop the car and refresh the nitro count.

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"

namespace nl {

class Button;

class U_Nos : public Behaviour {
public:
    /// Charges and price.
    static constexpr int kFreeCharges = 1, kBoughtCharges = 2, kPrice = 200, kAdvertCharges = 2;

    ObjRef<GameObject> closeBtn, advBtn, btn2, btn1;
    ObjRef<Button> closeBtn_btn, advBtn_btn, btn2_btn, btn1_btn;

    /// The free form on the first offer of the day, else the paid form.
    void Init();
    /// Takes the free charge.
    void OnBtn1();
    /// Buys two charges for 200 coins ("no coin !" with fewer).
    void OnBtn2();
    /// Two charges for a rewarded video ("ad failed" without one).
    void OnAdvBtn();
    /// Closes without taking anything.
    void OnClickClose();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Close();
    int listeners_[4] = {0, 0, 0, 0};
};
NL_COMPONENT_ANCHOR(U_Nos);

}  // namespace nl
