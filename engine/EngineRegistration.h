#pragma once

namespace engine {

// Describes the engine's own component classes (bodies, colliders, joints,
// animators, cameras, lights, renderers) to the registry and hands over its
// process-wide resets. The lowest layer: whoever starts the engine calls this
// first, before the layers above register theirs. Running it again changes
// nothing.
void registerEngine();

}  // namespace engine
