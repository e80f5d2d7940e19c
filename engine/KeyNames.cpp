#include "engine/KeyNames.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr std::array<std::string_view, 41> kNamedKeys = {
    "Return",      "Escape",    "Backspace",  "Tab",
    keys::kSpace,  "Delete",    "Insert",     "Home",
    "End",         "PageUp",    "PageDown",   "Left",
    "Right",       "Up",        "Down",       keys::kLeftShift,
    "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt",
    "Right Alt",   "CapsLock",  "Menu",       "Keypad Enter",
    "-",           "=",         "[",          "]",
    "\\",          ";",         "'",          ",",
    ".",           "/",         "`",          "Keypad +",
    "Keypad -",    "Keypad *",  "Keypad /",   "Keypad .",
    "PrintScreen",
};

bool isFunctionKey(std::string_view name) {
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return false;
    int number = 0;
    for (char digit : name.substr(1)) {
        if (digit < '0' || digit > '9') return false;
        number = number * 10 + (digit - '0');
    }
    return name[1] != '0' && number >= 1 && number <= 12;
}

}  // namespace

bool isKeyName(std::string_view name) {
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) {
        return true;
    }
    return isFunctionKey(name) || std::find(kNamedKeys.begin(), kNamedKeys.end(), name) != kNamedKeys.end();
}

}  // namespace engine
