#include "swimmer/SinkWhenDead.h"

#include "engine/Entity.h"
#include "level/GameManager.h"

namespace game {

void SinkWhenDead::OnFrame() {
    engine::RigidBody* body = GetEntity().GetComponent<engine::RigidBody>();
    if (!body || !body->IsSimulated()) return;
    if (sinking_) {
        Settle(*body);
        return;
    }
    const GameManager* manager = _GameManager.Get();
    if (manager && manager->getLifeState()) Sink(*body);
}

// A body that is moved by its velocity alone takes no forces: the push after death changes
// nothing, and the body keeps the slow sink it is given here.
void SinkWhenDead::Sink(engine::RigidBody& body) {
    body.SetType(engine::BodyType::Kinematic);
    body.SetVelocity({0.0f, GetEntity().Position().y > Floor ? -SinkSpeed : 0.0f});
    sinking_ = true;
}

void SinkWhenDead::Settle(engine::RigidBody& body) {
    const engine::Vec3 at = GetEntity().Position();
    if (at.y > Floor || body.Velocity().y == 0.0f) return;
    body.SetVelocity({0.0f, 0.0f});
    GetEntity().SetPosition({at.x, Floor, at.z});
}

}  // namespace game
