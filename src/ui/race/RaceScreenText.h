#pragma once
// Texts of the race screens: localised labels from the text table and money amounts, both
// written through FixedMult's text setter (so a money text is formatted the region's way), and
// a search for a named object anywhere under a view.

#include <string>

namespace nl {

class GameObject;
class Text;
class Transform;

class RaceScreenText {
public:
    /// The text table's entry for `key` with "{0}" replaced by `arg`.
    static std::string Format(const std::string& key, const std::string& arg);
    /// Writes `text` into the label (through FixedMult's setter, else straight into the text).
    static void Set(Text* label, const std::string& text);
    /// Writes a whole amount of money into the label in the region's money format.
    static void SetMoney(Text* label, int amount);
    /// The first object named `name` under `root` (depth first, inactive ones included).
    static Transform* FindDeep(Transform& root, const std::string& name);
};

}  // namespace nl
