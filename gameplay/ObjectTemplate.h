#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/GameObject.h"

namespace stampede {

// Something a scene can make copies of while it runs, such as the puff of
// dust a hit leaves: a name and the builder of one copy below a parent.
struct ObjectTemplate {
    std::string name;
    std::function<engine::GameObject&(engine::GameObject& parent)> build;
};

using ObjectTemplatePtr = std::shared_ptr<const ObjectTemplate>;

}  // namespace stampede
