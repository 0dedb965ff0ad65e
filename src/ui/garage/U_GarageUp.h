#pragma once
// The garage screen: the current car's name and stars, three upgrade tracks (control, top speed,
// acceleration) bought step by step with coins, the step pips of the star level, a rewarded video
// for 250 coins and the way back to the race. When all three tracks of a star level are full the
// car gains a star: the counters restart, the car line's next model may take over, and the
// showroom's star-up show plays while the bars are slid away and the close button is locked.
//
// A track panel ("upCarBtn1".."upCarBtn3") holds "upanniu" (the buy button, with the price text
// "upanniu/qian"), "max_txt", "jindu/jindu_fill" (the progress fill) and "limt_txt" (the step
// counter). It lives in the repair station scene and sets itself up once when it starts.

#include <array>
#include <optional>
#include <string>

#include "data/CarUpAttribute.h"
#include "data/CarsExcelItem.h"
#include "platform/core/ObjRef.h"
#include "ui/ViewBase.h"

namespace nl {

class GridLayoutGroup;
class RectTransform;
class Slider;
class Text;

class U_GarageUp : public ViewBase {
public:
    static constexpr const char* maxColorStr = "#02C939";
    static constexpr const char* no_maxColorStr = "#00ddff";
    static constexpr const char* lv_onColorStr = "#52E8FD";
    static constexpr const char* lv_offColorStr = "#08172C";
    static constexpr const char* starOnColorStr = "#FFE01A";
    static constexpr const char* starOffColorStr = "#0D3765";
    static constexpr float lvsWidth = 400;
    static constexpr float lvsSpacing = 0;
    /// The advert's coin gift.
    static constexpr int kAdvertCoins = 250;

    /// The close button works (clear only while a star-up show plays).
    bool canClose = true;
    ObjRef<RectTransform> btn_1, btn_2;  ///< the two tab buttons
    ObjRef<Text> carName;
    std::array<ObjRef<Text>, 3> cardata;          ///< figure texts (control, top speed, acceleration)
    std::array<ObjRef<Slider>, 3> dataSlider;     ///< figure bars
    std::array<ObjRef<GameObject>, 3> cardataBar; ///< gain labels ("+" and the gain per step)
    std::array<ObjRef<GameObject>, 3> upCarBtn;   ///< the track panels
    ObjRef<Transform> stars1, stars2, stars3;     ///< star rows
    ObjRef<Transform> lvs;                        ///< the row of step pips
    ObjRef<GridLayoutGroup> lvs_glg;
    ObjRef<RectTransform> topbBars, botBars;
    /// The car table row of the car line, and the player's record of that car.
    std::optional<CarsExcelItem> carItem;
    std::optional<CarUpAttribute> carUpAttribute;
    int p_control = 0, p_maxSpeed = 0, p_accelSpeed = 0;  ///< base figures in use
    /// A rewarded video was asked for.
    bool isAdv = false;

    void Awake() override;
    /// OpenUI once.
    void Start() override;
    /// Banner, the car and its figures, the gain labels, the music; reports entering the garage.
    void OpenUI(const std::vector<std::any>& args) override;
    void OnClickBUt(const std::string& btnName) override;

    void UpdateCar();
    void UpdateControl() { UpdateTrack(0); }
    void UpdateMaxSpeed() { UpdateTrack(1); }
    void UpdateAcceleration() { UpdateTrack(2); }
    void UpdateLvs();
    void UPdateStar();
    /// Star-up after a purchase, when all three tracks are full.
    void CheckUpStar();
    /// Slides the bars in / out (0.25 s).
    void ShowView();
    void HideView();
    /// Tab `index` gets height 164, the other 134, and its page shows.
    void ClickChangedBtn(int index);
    /// The chosen tab's page: 0 UPGRADE (the shop), 1 CAR (the car's figures alone).
    void ShowTab();
    int tab = 0;

    /// The figure shown for track `k` (as in `cardata`), and its bar value.
    float Figure(int k) const;
    float BarValue(int k) const;
    /// Steps per track at the current star level (0 without a record).
    int Steps() const;

private:
    void UpdateTrack(int k);
    void Buy(int k);
    void Advert();
    void SlideBars(float topY, float botY);
    GameObject* Descendant(GameObject* panel, const std::string& path) const;
};

NL_COMPONENT_ANCHOR(U_GarageUp);

}  // namespace nl
