#include "gameplay/Rotateobject.h"

#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "gameplay/Angles.h"

namespace stampede {

void Rotateobject::Start() { angles::turnAboutLocalUp(transform(), engine::Random::Range(0.0f, 360.0f)); }

void Rotateobject::Update() { angles::turnAboutLocalUp(transform(), speed * engine::Time::deltaTime()); }

ENGINE_REGISTER(Rotateobject) { cls.base<engine::Behaviour>().field("speed", &Rotateobject::speed); }

}  // namespace stampede
