#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Script.h"
#include "engine/Registry.h"
#include "engine/Value.h"

namespace engine {
class Component;
class GameObject;
class Object;
}  // namespace engine

// How the scenario runner finds things in the running game and shows them.
namespace stampede::scenario {

// A static event of the class or of one of its registered bases.
const engine::StaticEventInfo* findStaticEvent(const engine::ClassInfo& cls, const std::string& name);

// The component a script means by a class name: what the class's instance
// accessor returns, else the first one in the loaded scenes (inactive
// objects included, as a button may be bound to any of them).
engine::Component* findInstance(const engine::ClassInfo& cls);

// The object at a slash-separated path from a root of any loaded scene.
engine::GameObject* findPath(std::string_view path);

// A value as a script sees it: how it prints, and what it compares as.
struct Observed {
    enum class Kind { Int, Float, Double, Bool, Flag, Word, String, List };
    Kind kind = Kind::Word;
    std::string shown;    // as `print` writes it
    std::string content;  // what == and contains look at (strings unquoted)
    std::optional<double> number;
    std::optional<bool> flag;  // bools and on/off words (active/inactive...)
    std::vector<std::string> items;

    static Observed integer(long long value);
    static Observed real(float value);
    static Observed preciseReal(double value);
    static Observed boolean(bool value);
    static Observed word(std::string text);
    static Observed string(std::string text);
    static Observed onOff(bool on, const char* onWord, const char* offWord);
    static Observed list(std::vector<std::string> items, std::string shown);
};

Observed observeValue(const engine::Value& value);
// Canvases: enabled/disabled; canvas groups: alpha; texts: their text;
// scroll bars: value; buttons: interactable/not-interactable; objects:
// active/inactive; any other component: its object's path; nothing: null.
Observed observeObject(const engine::Object* target);
// The name a list shows for one element.
std::string objectName(const engine::Object* target);

// The interactable flag as a player meets it: the control's own flag and
// every enclosing canvas group's.
bool isInteractable(const engine::GameObject& object);

// Does `actual OP expected` hold? Numbers compare as numbers (floats at
// their own precision, game time to a microsecond), true/false match
// bools and on/off words, everything else compares as text; `contains`
// looks for an element of a list, else for a part of the text.
bool compare(const Observed& actual, CompareOp op, const Token& expected);

// Shortest text that reads back as the same float.
std::string formatFloat(float value);
std::string formatDouble(double value);

}  // namespace stampede::scenario
