#pragma once
// What the race screens share: localised labels from the text table and money amounts, both
// written through FixedMult's text setter (so a money text is formatted the region's way), a
// search for a named object anywhere under a view, the player's record and the game state.

#include <string>

#include "frame/IngameState.h"
#include "platform/core/ObjRef.h"

namespace nl {

class GameObject;
class Text;
class Transform;
struct Player_Data;

class RaceScreenHelpers {
public:
    /// The text table's entry for `key` with "{0}" replaced by `arg`.
    static std::string Format(const std::string& key, const std::string& arg);
    /// Writes `text` into the label (through FixedMult's setter, else straight into the text).
    static void Set(Text* label, const std::string& text);
    /// A finishing place in the current language ("1st", "1º", "ที่ 1", "1位"): the number at
    /// `numberSize`, the words around it at `wordSize` (canvas units; 0 keeps the label's size).
    static std::string PlaceText(int place, int numberSize, int wordSize);
    /// Writes a coin amount into the label, thousands grouped ("1,250").
    static void SetMoney(Text* label, int amount);
    /// The first object named `name` under `root` (depth first, inactive ones included).
    static Transform* FindDeep(Transform& root, const std::string& name);
    /// Shows or hides the object, if there is one.
    static void Show(const ObjRef<GameObject>& go, bool on);
    /// The player's record (null before the records are read).
    static Player_Data* Player();
    /// The game state (Ingame_None without a game manager).
    static IngameState State();
};

}  // namespace nl
