#include "gameplay/Rotateobject.h"

#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace stampede {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

}  // namespace

void Rotateobject::Start() { transform().Rotate(kUp, engine::Random::Range(0.0f, 360.0f)); }

void Rotateobject::Update() { transform().Rotate(kUp, speed * engine::Time::deltaTime()); }

ENGINE_REGISTER_AS(Rotateobject, "Rotateobject") {
    cls.base<engine::Behaviour>().field("speed", &Rotateobject::speed);
}

}  // namespace stampede
