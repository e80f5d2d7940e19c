#include "gameplay/ScriptLocalization.h"

#include "engine/Component.h"
#include "engine/Registry.h"

namespace stampede {

ENGINE_REGISTER_AS(ScriptLocalization, "ScriptLocalization") {
    cls.staticProperty("LevelTitle", &ScriptLocalization::LevelTitle)
        .staticOperation("Get", &ScriptLocalization::Get);
}

}  // namespace stampede
