#include "app/ScenarioRunner.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

#include "ads/ADMobID.h"
#include "ads/AdmobAdsManager.h"
#include "app/BannerClearance.h"
#include "app/GameSession.h"
#include "app/ScriptRows.h"
#include "app/TraceWriter.h"
#include "core/DataController.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Visibility.h"
#include "gameplay/Autopilot.h"
#include "sdk/Pelora.h"
#include "sdk/simulated/Simulation.h"
#include "ui/AutopilotButtons.h"

namespace stampede::scenario {
namespace {

std::string loadedSceneNames() {
    std::string names;
    for (engine::Scene* scene : engine::SceneManager::loadedScenes()) {
        names +=
            (names.empty() ? "" : ", ") + (scene->name().empty() ? std::string("(untitled)") : scene->name());
    }
    return names.empty() ? "none" : names;
}

std::string noObjectAt(const std::string& path) {
    return "no object " + quote(path) + " in the loaded scenes (" + loadedSceneNames() + ")";
}

engine::Value argumentValue(const Token& token, const engine::ParameterType& type) {
    switch (type.type) {
        case engine::ValueType::Int:
            return static_cast<std::int32_t>(*parseInteger(token.text));
        case engine::ValueType::Float:
            return static_cast<float>(*parseNumber(token.text));
        case engine::ValueType::Bool:
            return token.text == "true";
        case engine::ValueType::Enum:
            break;
        default:
            return token.text;
    }
    // An enumeration member by number or by name.
    if (auto number = parseInteger(token.text); number &&
                                                *number >= std::numeric_limits<std::int32_t>::min() &&
                                                *number <= std::numeric_limits<std::int32_t>::max()) {
        return static_cast<std::int32_t>(*number);
    }
    return token.text;
}

engine::NetworkReachability toReachability(Reachability reachability) {
    switch (reachability) {
        case Reachability::None:
            return engine::NetworkReachability::NotReachable;
        case Reachability::Carrier:
            return engine::NetworkReachability::ReachableViaCarrierDataNetwork;
        case Reachability::Lan:
            return engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

sdk::AdNetworkSimulation& network(const std::string& name) {
    if (name == "admob") return sdk::Networks::admob();
    return sdk::Networks::pelora();
}

}  // namespace

ScenarioRunner::ScenarioRunner(GameSession& session, const Script& script, RunnerOptions options,
                               std::ostream& out, std::ostream& err)
    : session_(session), script_(script), options_(options), out_(out), err_(err) {}

int ScenarioRunner::run() {
    session_.start();
    engine::Screen::setSize(options_.windowSize);
    if (auto failure = checkOverrides()) {
        // An argument's fault, reported as the other argument errors are.
        err_ << "stampede: " << failure->message << '\n';
        return failure->code;
    }
    for (const Command& command : script_.commands) {
        std::optional<Failure> failure;
        try {
            line_ = command.line;
            failure = std::visit([this](const auto& body) { return run(body); }, command.body);
        } catch (const std::exception& error) {
            failure = Failure{kScriptError, std::string("internal error: ") + error.what()};
        } catch (...) {
            failure = Failure{kScriptError, "internal error: unknown exception"};
        }
        if (failure) {
            err_ << script_.file << ':' << command.line << ": " << failure->message << '\n';
            return failure->code;
        }
    }
    return kPassed;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::checkOverrides() {
    if (auto problem = session_.overrideError()) return Failure{kScriptError, *problem};
    return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::run(const commands::Wait& command) {
    return runFor(command.seconds);
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::run(const commands::Frames& command) {
    return runFrames(command.count);
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::run(const commands::Key& command) {
    session_.runtime().input().setKey(command.name, command.down);
    return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::run(const commands::Button& command) {
    session_.runtime().input().setPointerButton(command.button, command.down);
    return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::run(const commands::Axis& command) {
    session_.runtime().input().setAxis(command.name, static_cast<float>(command.value));
    return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::run(const commands::Pointer& command) {
    session_.runtime().input().addPointerMotion(static_cast<float>(command.dx),
                                                static_cast<float>(command.dy));
    return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::run(const commands::App& command) {
    engine::Application::requestPause(command.pause);
    return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::run(const commands::Network& command) {
    engine::Application::setInternetReachability(toReachability(command.reachability));
    return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::runFrames(std::int64_t frames) {
    if (frames > options_.maxFramesPerCommand) {
        return Failure{kScriptError, "frames " + std::to_string(frames) + " is more than the " +
                                         std::to_string(options_.maxFramesPerCommand) +
                                         " frames one command may run"};
    }
    for (std::int64_t i = 0; i < frames; ++i) {
        session_.tick(options_.frameSeconds);
        if (auto failure = checkOverrides()) return failure;
    }
    return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::runFor(double seconds) {
    engine::Runtime& runtime = session_.runtime();
    // Game time counts; while the application stands still (paused, or the
    // game stopped its clock) the frame's real time counts instead, as the
    // player's wait goes on either way.
    double waited = 0.0;
    std::int64_t frames = 0;
    constexpr double kSlack = 1e-9;
    while (waited + kSlack < seconds) {
        if (frames >= options_.maxFramesPerCommand) {
            return Failure{kScriptError, "wait " + formatDouble(seconds) + " did not end within " +
                                             std::to_string(options_.maxFramesPerCommand) + " frames"};
        }
        const bool frozen = runtime.isFrozen();
        const double before = runtime.time().time;
        session_.tick(options_.frameSeconds);
        ++frames;
        const double advanced = runtime.time().time - before;
        waited += (frozen || advanced <= 0.0) ? options_.frameSeconds : advanced;
        if (auto failure = checkOverrides()) return failure;
    }
    return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::run(const commands::Call& command) {
    const engine::ClassInfo* cls = engine::Registry::find(command.className);
    const engine::OperationInfo* op =
        cls ? engine::Registry::findOperation(*cls, command.operation) : nullptr;
    if (op == nullptr)
        return Failure{kScriptError, command.className + " has no operation " + command.operation};
    std::vector<engine::Value> arguments;
    for (std::size_t i = 0; i < command.args.size(); ++i) {
        arguments.push_back(argumentValue(command.args[i], op->parameterTypes.at(i)));
    }
    engine::Component* self = nullptr;
    if (!op->isStatic) {
        self = findInstance(*cls);
        if (self == nullptr) {
            return Failure{kScriptError, "no " + command.className + " in the loaded scenes (" +
                                             loadedSceneNames() + ") to call " + command.operation + " on"};
        }
    }
    const std::string where = command.className + "." + command.operation;
    try {
        op->invoke(self, arguments);
    } catch (const engine::RegistryError& error) {
        const std::string problem = error.what();
        return Failure{kScriptError,
                       "call " + (problem.starts_with(where) ? problem : where + ": " + problem)};
    } catch (const std::exception& error) {
        // As a game callback would: the error log, then on.
        engine::Debug::LogError(where + ": " + error.what());
    } catch (...) {
        engine::Debug::LogError(where + ": unknown exception");
    }
    return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::run(const commands::Click& command) {
    engine::GameObject* object = findPath(command.path);
    if (object == nullptr) return Failure{kScriptError, "click: " + noObjectAt(command.path)};
    auto* button = object->GetComponent<engine::Button>();
    if (button == nullptr) return Failure{kScriptError, "click: " + quote(command.path) + " is not a button"};
    // Press logs a handler's exception itself, as a frame callback would.
    if (auto reason = button->Press()) {
        return Failure{kExpectationFailed, "cannot click " + command.path + ": " + *reason};
    }
    return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::run(const commands::Scroll& command) {
    engine::GameObject* object = findPath(command.path);
    if (object == nullptr) return Failure{kScriptError, "scroll: " + noObjectAt(command.path)};
    auto* bar = object->GetComponent<engine::Scrollbar>();
    if (bar == nullptr)
        return Failure{kScriptError, "scroll: " + quote(command.path) + " is not a scroll bar"};
    if (auto reason = bar->Drag(static_cast<float>(command.value))) {
        return Failure{kExpectationFailed, "cannot scroll " + command.path + ": " + *reason};
    }
    return std::nullopt;
}

// Switches a component on or off as the editor's checkbox would, for what
// no control in the game does (a controller disabled by a designer).
std::optional<ScenarioRunner::Failure> ScenarioRunner::run(const commands::Enable& command) {
    engine::GameObject* object = findPath(command.path);
    if (object == nullptr) return Failure{kScriptError, "enable: " + noObjectAt(command.path)};
    const engine::ClassInfo* cls = engine::Registry::find(command.className);
    for (const auto& component : object->components()) {
        auto* behaviour = dynamic_cast<engine::Behaviour*>(component.get());
        if (behaviour == nullptr || !behaviour->isAlive() || !cls->isInstanceOf(*behaviour)) continue;
        behaviour->setEnabled(command.on);
        return std::nullopt;
    }
    return Failure{kScriptError, "enable: " + quote(command.path) + " has no " + command.className +
                                     " that can be switched"};
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::run(const commands::Autopilot& command) {
    Autopilot::enabled = command.mode != AutopilotMode::Off;
    AutopilotButtons::pressesButtons = command.mode != AutopilotMode::Drive;
    return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::run(const commands::Bodies& command) {
    engine::GameObject* object = findPath(command.path);
    if (object == nullptr) return Failure{kScriptError, "bodies: " + noObjectAt(command.path)};
    int found = 0;
    std::vector<engine::GameObject*> stack{object};
    while (!stack.empty()) {
        engine::GameObject* node = stack.back();
        stack.pop_back();
        for (engine::physics::Rigidbody* body : node->GetComponents<engine::physics::Rigidbody>()) {
            body->setIsKinematic(command.kinematic);
            ++found;
        }
        for (const auto& child : node->children()) stack.push_back(child.get());
    }
    if (found == 0) return Failure{kScriptError, "bodies: " + quote(command.path) + " has no rigid body"};
    return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::run(const commands::Load& command) {
    if (!session_.runtime().isRegistered(command.scene)) {
        return Failure{kScriptError, "load: no scene is called " + quote(command.scene)};
    }
    engine::SceneManager::LoadScene(command.scene);
    return std::nullopt;
}

ScenarioRunner::Unit ScenarioRunner::resolveUnit(const std::string& unit) {
    if (unit == sdk::AdNetworkSimulation::kAnyUnit) return {unit, {}};
    // The asset's own field names, so a field added to it is known here too.
    // Id fields start empty (ids are filled per build); the banner anchors
    // and the orientation always hold a value.
    static const nlohmann::json kDefaults = nlohmann::json::parse(toJson(ADMobID{}));
    if (!kDefaults.contains(unit)) return {unit, {}};
    if (kDefaults[unit] != "") return {{}, "ADMobID." + unit + " is not an ad unit"};
    AdmobAdsManager* manager = AdmobAdsManager::instance();
    if (manager == nullptr) {
        return {{}, "no AdmobAdsManager is loaded, so the ad unit " + unit + " cannot be looked up"};
    }
    const nlohmann::json active = nlohmann::json::parse(toJson(manager->ADMOB_ID));
    const std::string id = active.value(unit, std::string());
    if (id.empty()) return {{}, "the active ad configuration has no id for " + unit};
    return {id, {}};
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::run(const commands::Ads& command) {
    Unit unit = resolveUnit(command.unit);
    if (!unit.error.empty()) return Failure{kScriptError, "ads " + command.network + ": " + unit.error};
    network(command.network).setBehaviour(unit.id, command.behaviour);
    return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::run(const commands::AdsInit& command) {
    network(command.network).setInitBehaviour(command.init);
    return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::run(const commands::Ad& command) {
    static constexpr const char* kNames[] = {"close", "reward", "complete", "skip"};
    const std::string what = std::string("ad ") + kNames[static_cast<int>(command.action)];
    const auto shown = sdk::Networks::shownAd();
    if (!shown) return Failure{kExpectationFailed, what + ": no full-screen ad is on screen"};
    bool done = false;
    switch (command.action) {
        case AdAction::Close:
            done = sdk::Networks::closeShownAd();
            break;
        case AdAction::Reward:
            done = sdk::Networks::rewardShownAd();
            break;
        case AdAction::Complete:
            done = sdk::Networks::completeShownAd(sdk::PeloraShowCompletionState::COMPLETED);
            break;
        case AdAction::Skip:
            done = sdk::Networks::completeShownAd(sdk::PeloraShowCompletionState::SKIPPED);
            break;
    }
    if (!done)
        return Failure{kExpectationFailed, what + ": the ad on screen (" + *shown + ") does not allow it"};
    return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::run(const commands::Expect& command) {
    Answer answer = evaluate(command.query);
    if (!answer.value) return Failure{kScriptError, command.query.text + ": " + answer.error};
    const bool held = compare(*answer.value, command.op, command.expected);
    if (TraceWriter* trace = session_.trace()) {
        trace->write("expect", {{"line", line_},
                                {"query", command.query.text},
                                {"op", toString(command.op)},
                                {"value", command.expected.text},
                                {"actual", answer.value->shown},
                                {"ok", held}});
    }
    if (held) return std::nullopt;
    return Failure{kExpectationFailed, "expected " + command.query.text + " " + toString(command.op) + " " +
                                           command.expected.raw + ", got " + answer.value->shown};
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::run(const commands::Print& command) {
    Answer answer = evaluate(command.query);
    if (!answer.value) return Failure{kScriptError, command.query.text + ": " + answer.error};
    out_ << command.query.text << " = " << answer.value->shown << '\n';
    return std::nullopt;
}

ScenarioRunner::Answer ScenarioRunner::evaluate(const Query& query) {
    return (this->*query.row->answer)(query);
}

ScenarioRunner::Answer ScenarioRunner::sceneQuery(const Query&) {
    engine::Scene* scene = session_.runtime().activeScene();
    return {Observed::word(scene != nullptr ? scene->name() : "none"), {}};
}

ScenarioRunner::Answer ScenarioRunner::timeQuery(const Query&) {
    return {Observed::preciseReal(session_.runtime().time().time), {}};
}

ScenarioRunner::Answer ScenarioRunner::frameQuery(const Query&) {
    return {Observed::integer(static_cast<long long>(session_.runtime().time().frameCount)), {}};
}

ScenarioRunner::Answer ScenarioRunner::prefsQuery(const Query& query) {
    const auto stored = session_.runtime().preferences().read(query.args[0]);
    if (!stored) return {Observed::word("absent"), {}};
    if (const auto* i = std::get_if<std::int32_t>(&*stored)) return {Observed::integer(*i), {}};
    return {Observed::real(std::get<float>(*stored)), {}};
}

ScenarioRunner::Answer ScenarioRunner::sdkQuery(const Query& query) {
    std::optional<std::string_view> unit;
    Unit resolved;
    if (query.args.size() == 3) {
        resolved = resolveUnit(query.args[2]);
        if (!resolved.error.empty()) return {std::nullopt, resolved.error};
        unit = resolved.id;
    }
    return {Observed::integer(sdk::Networks::calls(query.args[0], query.args[1], unit)), {}};
}

ScenarioRunner::Answer ScenarioRunner::shownQuery(const Query&) {
    return {Observed::word(sdk::Networks::shownAd().value_or("none")), {}};
}

ScenarioRunner::Answer ScenarioRunner::bannersQuery(const Query& query) {
    // Unit ids sorted and comma-separated, or none.
    auto listed = [](std::vector<std::string> units) {
        std::sort(units.begin(), units.end());
        std::string text;
        for (const auto& unit : units) text += (text.empty() ? "" : ",") + unit;
        return std::pair{units, units.empty() ? std::string("none") : text};
    };
    if (query.args.size() == 1 && query.args[0] == "waiting") {
        // Shown views that hold no ad yet: nothing on screen until it comes.
        std::vector<std::string> waiting;
        for (const auto& view : sdk::Networks::admob().banners())
            if (view.shown && !view.loaded) waiting.push_back(view.unit);
        auto [units, text] = listed(std::move(waiting));
        return {Observed::list(units, text), {}};
    }
    const std::vector<sdk::BannerInfo> views = sdk::Networks::admob().visibleBannerViews();
    if (query.args.size() == 1) {
        // Where the unit's banner is on screen, or hidden.
        const Unit resolved = resolveUnit(query.args[0]);
        if (!resolved.error.empty()) return {std::nullopt, resolved.error};
        for (const auto& view : views) {
            if (view.unit == resolved.id) return {Observed::word(sdk::toString(view.position)), {}};
        }
        return {Observed::word("hidden"), {}};
    }
    std::vector<std::string> visible;
    for (const auto& view : views) visible.push_back(view.unit);
    auto [units, text] = listed(std::move(visible));
    // Each banner also as UNIT@POSITION, so `contains` can check where it is.
    for (const auto& view : views) units.push_back(view.unit + "@" + sdk::toString(view.position));
    return {Observed::list(units, text), {}};
}

ScenarioRunner::Answer ScenarioRunner::coveredQuery(const Query&) {
    std::vector<std::string> paths = app::elementsNearBanners(options_.windowSize);
    std::string shown;
    for (const auto& path : paths) shown += (shown.empty() ? "" : ",") + path;
    return {Observed::list(std::move(paths), shown.empty() ? "none" : shown), {}};
}

ScenarioRunner::Answer ScenarioRunner::raisedQuery(const Query& query) {
    const engine::ClassInfo* cls = engine::Registry::find(query.className);
    const engine::StaticEventInfo* event = cls ? findStaticEvent(*cls, query.member) : nullptr;
    if (event == nullptr) return {std::nullopt, query.className + " has no static event " + query.member};
    return {Observed::integer(static_cast<long long>(event->event->raiseCount())), {}};
}

ScenarioRunner::Answer ScenarioRunner::logQuery(const Query& query) {
    return {Observed::integer(session_.debugLinesContaining(query.args[0])), {}};
}

ScenarioRunner::Answer ScenarioRunner::errorsQuery(const Query& query) {
    return {Observed::integer(session_.errorLinesContaining(query.args[0])), {}};
}

ScenarioRunner::Answer ScenarioRunner::analyticsQuery(const Query& query) {
    return {Observed::integer(session_.analyticsNamed(query.args[0])), {}};
}

ScenarioRunner::Answer ScenarioRunner::coinsQuery(const Query&) {
    DataController* store = DataController::instance();
    if (store == nullptr) {
        return {std::nullopt,
                "no DataController (the save data store) in the loaded scenes (" + loadedSceneNames() + ")"};
    }
    return {Observed::integer(store->coins()), {}};
}

ScenarioRunner::Answer ScenarioRunner::getQuery(const Query& query) {
    const engine::ClassInfo* cls = engine::Registry::find(query.className);
    const engine::FieldInfo* field = cls ? engine::Registry::findField(*cls, query.member) : nullptr;
    if (field == nullptr) return {std::nullopt, query.className + " has no field " + query.member};
    const engine::Component* self = nullptr;
    if (!field->isStatic) {
        self = findInstance(*cls);
        if (self == nullptr)
            return {std::nullopt,
                    "no " + query.className + " in the loaded scenes (" + loadedSceneNames() + ")"};
    }
    engine::Value value;
    try {
        value = field->get(self);
    } catch (const std::exception& error) {
        return {std::nullopt, std::string("reading it failed: ") + error.what()};
    }
    if (!query.length && !query.index) return {observeValue(value), {}};
    const auto* list = std::get_if<engine::ObjectListValue>(&value);
    if (list == nullptr) {
        return {std::nullopt, query.className + "." + query.member + " is not a list (it is " +
                                  engine::describeValueType(value) + ")"};
    }
    if (query.length) return {Observed::integer(static_cast<long long>(list->items.size())), {}};
    if (*query.index >= static_cast<std::int64_t>(list->items.size())) {
        return {std::nullopt, "index " + std::to_string(*query.index) + " is past the end (length " +
                                  std::to_string(list->items.size()) + ")"};
    }
    return {observeObject(list->items[static_cast<std::size_t>(*query.index)]), {}};
}

engine::GameObject* ScenarioRunner::objectAt(const Query& query, Answer& missing) {
    engine::GameObject* object = findPath(query.args[0]);
    if (object == nullptr) missing = {std::nullopt, noObjectAt(query.args[0])};
    return object;
}

ScenarioRunner::Answer ScenarioRunner::textQuery(const Query& query) {
    Answer missing;
    engine::GameObject* object = objectAt(query, missing);
    if (object == nullptr) return missing;
    // A button's text is on its label below it.
    const engine::Text* text = object->GetComponent<engine::Text>();
    if (text == nullptr) text = object->GetComponentInChildren<engine::Text>(true);
    if (text == nullptr) return {std::nullopt, quote(query.args[0]) + " has no text"};
    return {Observed::string(text->text), {}};
}

ScenarioRunner::Answer ScenarioRunner::activeQuery(const Query& query) {
    Answer missing;
    engine::GameObject* object = objectAt(query, missing);
    if (object == nullptr) return missing;
    return {Observed::onOff(object->activeInHierarchy(), "active", "inactive"), {}};
}

ScenarioRunner::Answer ScenarioRunner::enabledQuery(const Query& query) {
    Answer missing;
    engine::GameObject* object = objectAt(query, missing);
    if (object == nullptr) return missing;
    const auto* canvas = object->GetComponent<engine::Canvas>();
    if (canvas == nullptr) return {std::nullopt, quote(query.args[0]) + " has no canvas"};
    return {Observed::onOff(canvas->enabled(), "enabled", "disabled"), {}};
}

ScenarioRunner::Answer ScenarioRunner::visibleQuery(const Query& query) {
    Answer missing;
    engine::GameObject* object = objectAt(query, missing);
    if (object == nullptr) return missing;
    return {Observed::onOff(engine::ui::isVisible(*object), "visible", "hidden"), {}};
}

ScenarioRunner::Answer ScenarioRunner::interactableQuery(const Query& query) {
    Answer missing;
    engine::GameObject* object = objectAt(query, missing);
    if (object == nullptr) return missing;
    if (object->GetComponent<engine::Selectable>() == nullptr) {
        return {std::nullopt, quote(query.args[0]) + " is not a control"};
    }
    return {Observed::onOff(isInteractable(*object), "interactable", "not-interactable"), {}};
}

ScenarioRunner::Answer ScenarioRunner::valueQuery(const Query& query) {
    Answer missing;
    engine::GameObject* object = objectAt(query, missing);
    if (object == nullptr) return missing;
    const auto* bar = object->GetComponent<engine::Scrollbar>();
    if (bar == nullptr) return {std::nullopt, quote(query.args[0]) + " is not a scroll bar"};
    return {Observed::real(bar->value()), {}};
}

ScenarioRunner::Answer ScenarioRunner::vectorAnswer(const Query& query, const glm::vec3& value) {
    if (query.args.size() > 1) return {Observed::real(value[query.args[1][0] - 'x']), {}};
    return {Observed::word("(" + Observed::real(value.x).shown + ", " + Observed::real(value.y).shown + ", " +
                           Observed::real(value.z).shown + ")"),
            {}};
}

ScenarioRunner::Answer ScenarioRunner::positionQuery(const Query& query) {
    Answer missing;
    engine::GameObject* object = objectAt(query, missing);
    if (object == nullptr) return missing;
    return vectorAnswer(query, object->transform().position());
}

ScenarioRunner::Answer ScenarioRunner::rotationQuery(const Query& query) {
    Answer missing;
    engine::GameObject* object = objectAt(query, missing);
    if (object == nullptr) return missing;
    return vectorAnswer(query, object->transform().eulerAngles());
}

ScenarioRunner::Answer ScenarioRunner::kinematicQuery(const Query& query) {
    Answer missing;
    engine::GameObject* object = objectAt(query, missing);
    if (object == nullptr) return missing;
    const auto* body = object->GetComponent<engine::physics::Rigidbody>();
    if (body == nullptr) return {std::nullopt, quote(query.args[0]) + " has no rigid body"};
    return {Observed::boolean(body->isKinematic()), {}};
}

}  // namespace stampede::scenario
