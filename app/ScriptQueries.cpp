#include <algorithm>

#include "app/Observation.h"
#include "app/ScriptRows.h"
#include "sdk/Operations.h"

// The queries of the scenario language, one row each at the end of this
// file; each is answered by the ScenarioRunner member its row names.
namespace stampede::scenario {
namespace {

void checkGet(const Words& words, Query& query) {
    const Token& token = words[0];
    auto [className, rest] = splitMember(token, "Class.field");
    std::string field = rest;
    if (rest.size() > 7 && rest.ends_with(".length")) {
        field = rest.substr(0, rest.size() - 7);
        query.length = true;
    } else if (rest.ends_with("]")) {
        const auto open = rest.find('[');
        if (open == std::string::npos || open == 0) fail("expected Class.field[i], got " + token.raw);
        auto index = parseInteger(std::string_view(rest).substr(open + 1, rest.size() - open - 2));
        if (!index || *index < 0) fail("the index in " + token.raw + " must be a whole number from 0");
        field = rest.substr(0, open);
        query.index = index;
    }
    const engine::ClassInfo& cls = requireClass(className);
    if (engine::Registry::findField(cls, field) == nullptr) fail(className + " has no field " + field);
    query.className = className;
    query.member = field;
}

void checkRaised(const Words& words, Query& query) {
    const Token& token = words[0];
    auto [className, event] = splitMember(token, "Class.event");
    const engine::ClassInfo& cls = requireClass(className);
    if (findStaticEvent(cls, event) == nullptr) fail(className + " has no static event " + event);
    query.className = className;
    query.member = event;
}

void checkSdk(const Words&, Query& query) {
    const std::string& network = query.args[0];
    if (network != "admob" && network != "pelora") fail("sdk expects admob or pelora, got " + network);
    const auto names = sdk::operationNames(network);
    if (std::find(names.begin(), names.end(), query.args[1]) == names.end()) {
        fail("unknown " + network + " operation " + query.args[1]);
    }
}

void checkAxis(const Words& words, Query&) {
    if (words.count() > 1) words.choice(1, {"x", "y", "z"});
}

using R = ScenarioRunner;

// Each query: its word, its usage, how many arguments it takes (and whether
// one more may follow), what checks them before the run, what answers it.
constexpr QueryRow kQueries[] = {
    {"scene", "scene", 0, false, nullptr, &R::sceneQuery},
    {"time", "time", 0, false, nullptr, &R::timeQuery},
    {"frame", "frame", 0, false, nullptr, &R::frameQuery},
    {"prefs", "prefs KEY", 1, false, nullptr, &R::prefsQuery},
    {"get", "get Class.field, or get Class.field[i], or get Class.field.length", 1, false, checkGet,
     &R::getQuery},
    {"text", "text PATH", 1, false, nullptr, &R::textQuery},
    {"active", "active PATH", 1, false, nullptr, &R::activeQuery},
    {"enabled", "enabled PATH", 1, false, nullptr, &R::enabledQuery},
    {"visible", "visible PATH", 1, false, nullptr, &R::visibleQuery},
    {"interactable", "interactable PATH", 1, false, nullptr, &R::interactableQuery},
    {"value", "value PATH", 1, false, nullptr, &R::valueQuery},
    {"position", "position PATH [x|y|z]", 1, true, checkAxis, &R::positionQuery},
    {"rotation", "rotation PATH [x|y|z]", 1, true, checkAxis, &R::rotationQuery},
    {"kinematic", "kinematic PATH", 1, false, nullptr, &R::kinematicQuery},
    {"sdk", "sdk admob|pelora OPERATION [UNIT]", 2, true, checkSdk, &R::sdkQuery},
    {"shown", "shown", 0, false, nullptr, &R::shownQuery},
    {"banners", "banners, or banners UNIT, or banners waiting", 0, true, nullptr, &R::bannersQuery},
    {"covered", "covered", 0, false, nullptr, &R::coveredQuery},
    {"raised", "raised Class.event", 1, false, checkRaised, &R::raisedQuery},
    {"log", "log \"TEXT\"", 1, false, nullptr, &R::logQuery},
    {"errors", "errors \"TEXT\"", 1, false, nullptr, &R::errorsQuery},
    {"analytics", "analytics \"NAME\"", 1, false, nullptr, &R::analyticsQuery},
    {"coins", "coins", 0, false, nullptr, &R::coinsQuery},
};

}  // namespace

std::span<const QueryRow> queryRows() { return kQueries; }

}  // namespace stampede::scenario
