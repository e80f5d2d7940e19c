#include "app/Observation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace stampede::scenario {

const engine::StaticEventInfo* findStaticEvent(const engine::ClassInfo& cls, const std::string& name) {
    if (auto it = cls.events.find(name); it != cls.events.end()) return &it->second;
    for (const auto& base : cls.bases) {
        if (const engine::ClassInfo* baseInfo = engine::Registry::find(base)) {
            if (const auto* found = findStaticEvent(*baseInfo, name)) return found;
        }
    }
    return nullptr;
}

engine::Component* findInstance(const engine::ClassInfo& cls) {
    if (cls.instance) {
        if (engine::Component* found = cls.instance()) return found;
    }
    if (!cls.isInstanceOf) return nullptr;
    for (engine::Scene* scene : engine::SceneManager::loadedScenes()) {
        for (const auto& root : scene->rootObjects()) {
            std::vector<const engine::GameObject*> stack{root.get()};
            while (!stack.empty()) {
                const engine::GameObject* node = stack.back();
                stack.pop_back();
                if (!node->isAlive()) continue;
                for (const auto& component : node->components()) {
                    if (component->isAlive() && cls.isInstanceOf(*component)) return component.get();
                }
                const auto& children = node->children();
                for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
            }
        }
    }
    return nullptr;
}

engine::GameObject* findPath(std::string_view path) {
    if (path.empty()) return nullptr;
    return engine::SceneManager::findObject(path);
}

Observed Observed::integer(long long value) {
    Observed o;
    o.kind = Kind::Int;
    o.shown = o.content = std::to_string(value);
    o.number = static_cast<double>(value);
    return o;
}

Observed Observed::real(float value) {
    Observed o;
    o.kind = Kind::Float;
    o.shown = o.content = formatFloat(value);
    o.number = value;
    return o;
}

Observed Observed::preciseReal(double value) {
    Observed o;
    o.kind = Kind::Double;
    o.shown = o.content = formatDouble(value);
    o.number = value;
    return o;
}

Observed Observed::boolean(bool value) {
    Observed o;
    o.kind = Kind::Bool;
    o.shown = o.content = value ? "true" : "false";
    o.flag = value;
    return o;
}

Observed Observed::word(std::string text) {
    Observed o;
    o.kind = Kind::Word;
    o.shown = o.content = std::move(text);
    return o;
}

Observed Observed::string(std::string text) {
    Observed o;
    o.kind = Kind::String;
    o.shown = quote(text);
    o.content = std::move(text);
    return o;
}

Observed Observed::onOff(bool on, const char* onWord, const char* offWord) {
    Observed o;
    o.kind = Kind::Flag;
    o.shown = o.content = on ? onWord : offWord;
    o.flag = on;
    return o;
}

Observed Observed::list(std::vector<std::string> items, std::string shown) {
    Observed o;
    o.kind = Kind::List;
    o.shown = o.content = std::move(shown);
    o.items = std::move(items);
    return o;
}

std::string objectName(const engine::Object* target) {
    if (target == nullptr || !target->isAlive()) return "null";
    if (const auto* object = dynamic_cast<const engine::GameObject*>(target)) return object->name();
    if (const auto* component = dynamic_cast<const engine::Component*>(target))
        return component->gameObject().name();
    return "?";
}

bool isInteractable(const engine::GameObject& object) {
    const auto* selectable = object.GetComponent<engine::Selectable>();
    if (selectable == nullptr || !selectable->interactable) return false;
    for (const engine::GameObject* node = &object; node != nullptr; node = node->parent()) {
        for (const engine::CanvasGroup* group : node->GetComponents<engine::CanvasGroup>()) {
            if (group->enabled() && !group->interactable) return false;
        }
    }
    return true;
}

Observed observeObject(const engine::Object* target) {
    if (target == nullptr || !target->isAlive()) return Observed::word("null");
    if (const auto* canvas = dynamic_cast<const engine::Canvas*>(target)) {
        return Observed::onOff(canvas->enabled(), "enabled", "disabled");
    }
    if (const auto* group = dynamic_cast<const engine::CanvasGroup*>(target))
        return Observed::real(group->alpha);
    if (const auto* text = dynamic_cast<const engine::Text*>(target)) return Observed::string(text->text);
    if (const auto* bar = dynamic_cast<const engine::Scrollbar*>(target)) return Observed::real(bar->value());
    if (const auto* selectable = dynamic_cast<const engine::Selectable*>(target)) {
        return Observed::onOff(isInteractable(selectable->gameObject()), "interactable", "not-interactable");
    }
    if (const auto* object = dynamic_cast<const engine::GameObject*>(target)) {
        return Observed::onOff(object->activeInHierarchy(), "active", "inactive");
    }
    if (const auto* component = dynamic_cast<const engine::Component*>(target)) {
        return Observed::word(component->gameObject().path());
    }
    return Observed::word("?");
}

Observed observeValue(const engine::Value& value) {
    return std::visit(
        [](const auto& v) -> Observed {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return Observed::word("nothing");
            } else if constexpr (std::is_same_v<V, bool>) {
                return Observed::boolean(v);
            } else if constexpr (std::is_same_v<V, std::int32_t>) {
                return Observed::integer(v);
            } else if constexpr (std::is_same_v<V, float>) {
                return Observed::real(v);
            } else if constexpr (std::is_same_v<V, std::string>) {
                return Observed::string(v);
            } else if constexpr (std::is_same_v<V, engine::EnumValue>) {
                Observed o = Observed::word(v.name);
                o.number = v.value;
                return o;
            } else if constexpr (std::is_same_v<V, engine::ObjectValue>) {
                return observeObject(v.target);
            } else {
                std::vector<std::string> names;
                std::string shown = "[";
                for (const engine::Object* item : v.items) {
                    names.push_back(objectName(item));
                    shown += (names.size() == 1 ? "" : ", ") + names.back();
                }
                shown += "]";
                return Observed::list(std::move(names), std::move(shown));
            }
        },
        value);
}

namespace {

// Game time is a sum of frame times; a microsecond absorbs the rounding of
// that sum and of the printed value.
bool nearlyEqual(double a, double b) { return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(b)); }

int order(const Observed& actual, double expected) {
    const double a = *actual.number;
    if (actual.kind == Observed::Kind::Float) {
        const float af = static_cast<float>(a);
        const float ef = static_cast<float>(expected);
        return af < ef ? -1 : (af > ef ? 1 : 0);
    }
    if (actual.kind == Observed::Kind::Double && nearlyEqual(a, expected)) return 0;
    return a < expected ? -1 : (a > expected ? 1 : 0);
}

bool equalTo(const Observed& actual, const Token& expected) {
    if (!expected.quoted) {
        if (auto number = parseNumber(expected.text); number && actual.number)
            return order(actual, *number) == 0;
        if (actual.flag && (expected.text == "true" || expected.text == "false")) {
            return *actual.flag == (expected.text == "true");
        }
    }
    return actual.content == expected.text;
}

}  // namespace

bool compare(const Observed& actual, CompareOp op, const Token& expected) {
    switch (op) {
        case CompareOp::Equal:
            return equalTo(actual, expected);
        case CompareOp::NotEqual:
            return !equalTo(actual, expected);
        case CompareOp::Contains:
            if (actual.kind == Observed::Kind::List) {
                return std::find(actual.items.begin(), actual.items.end(), expected.text) !=
                       actual.items.end();
            }
            return actual.content.find(expected.text) != std::string::npos;
        default:
            break;
    }
    const auto number = expected.quoted ? std::nullopt : parseNumber(expected.text);
    if (!number || !actual.number) return false;
    const int c = order(actual, *number);
    switch (op) {
        case CompareOp::Less:
            return c < 0;
        case CompareOp::LessEqual:
            return c <= 0;
        case CompareOp::Greater:
            return c > 0;
        case CompareOp::GreaterEqual:
            return c >= 0;
        default:
            return false;
    }
}

std::string formatFloat(float value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "?";
    return std::string(buffer, end);
}

std::string formatDouble(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    return buffer;
}

}  // namespace stampede::scenario
