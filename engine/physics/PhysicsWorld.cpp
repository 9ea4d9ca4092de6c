#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactBook.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SensorOverlaps.h"
#include "engine/physics/ShapeChecks.h"
#include "engine/physics/ShapeSink.h"

namespace engine {
namespace {

// Hand moves this close to each other count as one scroll; the pieces go to their exact places
// after the shift, well inside their broad-phase margins.
constexpr float kSameScroll = 1e-4f;
// Fewer pieces than this moving together are cheaper put back one by one.
constexpr int kScrollWorthShifting = 24;

// A fixture's box is the first member of its broad-phase proxy, which Box2D declares.
const b2FixtureProxy& ProxyOf(const b2Fixture& fixture, int32 child) {
    return reinterpret_cast<const b2FixtureProxy&>(fixture.GetAABB(child));
}

// The broad phase belongs to the world, which is ours; Box2D only hands it out read-only.
b2BroadPhase& BroadPhaseOf(b2World& world) { return const_cast<b2BroadPhase&>(world.GetContactManager().m_broadPhase); }

b2BodyType ToB2BodyType(BodyType type) {
    switch (type) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

void Mark(const Entity& entity, const b2Body& body, PlacementMark& mark) {
    mark.position = entity.Position();
    mark.rotation = entity.Rotation();
    mark.bodyPosition = FromB2(body.GetPosition());
    mark.bodyAngle = body.GetAngle();
}

// Broad-phase pieces of a body: one per shape, one per segment of an edge chain.
int PieceCount(const b2Body& body) {
    int pieces = 0;
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext())
        pieces += fixture->GetShape()->GetChildCount();
    return pieces;
}

// A creature swims a little further each step. Box2D's broad phase gives every shape a margin,
// and a shape that leaves it is taken out of the tree, put back in and searched for new pairs:
// SetTransform alone leaves no room for the way it goes, so a steady swimmer would go through
// that at nearly every step. Told the step, the broad phase stretches the margin along it, as it
// does for bodies that physics moves, and puts the shape back a few times less often. Chains of
// edges are left as they are: their stretched boxes would overlap their neighbours' far more.
void StretchMarginsAlongMove(b2BroadPhase& broadPhase, const b2Body& body, const b2Transform& to) {
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (fixture->GetType() == b2Shape::e_edge || fixture->GetType() == b2Shape::e_chain) continue;
        const b2FixtureProxy& proxy = ProxyOf(*fixture, 0);
        b2AABB after;
        fixture->GetShape()->ComputeAABB(&after, to, 0);
        broadPhase.MoveProxy(proxy.proxyId, after, after.GetCenter() - proxy.aabb.GetCenter());
    }
}

// Box2D makes no new contacts for a sleeping body with shapes that have no body of their own,
// and moving such a shape by hand wakes nothing: a zone at rest would never hear a wall
// scrolled into it. So every body whose broad-phase box reaches a moved shape's new place is
// woken. The sleepers are few and the moved pieces many (a wall of edges): each sleeper's boxes
// are held against the moved pieces, which wakes what a search of the tree from every piece would.
void WakeBodiesUnder(b2World& world, std::span<const b2Body* const> moved) {
    const b2BroadPhase& broadPhase = BroadPhaseOf(world);
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() == b2_staticBody || body->IsAwake() || !body->IsEnabled()) continue;
        const auto reaches = [&] {
            for (const b2Fixture* own = body->GetFixtureList(); own; own = own->GetNext())
                for (int32 i = 0; i < own->GetShape()->GetChildCount(); ++i) {
                    const b2AABB& box = broadPhase.GetFatAABB(ProxyOf(*own, i).proxyId);
                    for (const b2Body* shape : moved)
                        for (const b2Fixture* piece = shape->GetFixtureList(); piece; piece = piece->GetNext())
                            for (int32 j = 0; j < piece->GetShape()->GetChildCount(); ++j)
                                if (b2TestOverlap(box, piece->GetAABB(j))) return true;
                }
            return false;
        };
        if (reaches()) body->SetAwake(true);
    }
}

TouchPoints TouchOf(b2Contact& contact) {
    b2WorldManifold manifold;
    contact.GetWorldManifold(&manifold);
    TouchPoints touch;
    touch.count = std::min(contact.GetManifold()->pointCount, static_cast<int32>(touch.points.size()));
    b2Vec2 middle(0.0f, 0.0f);
    for (int i = 0; i < touch.count; ++i) {
        touch.points[i] = FromB2(manifold.points[i]);
        middle += manifold.points[i];
    }
    touch.normal = FromB2(manifold.normal);
    const b2Body& a = *contact.GetFixtureA()->GetBody();
    const b2Body& b = *contact.GetFixtureB()->GetBody();
    if (touch.count > 0)
        middle *= 1.0f / static_cast<float>(touch.count);
    else
        middle = 0.5f * (a.GetWorldCenter() + b.GetWorldCenter());
    touch.relativeVelocity =
        FromB2(b.GetLinearVelocityFromWorldPoint(middle) - a.GetLinearVelocityFromWorldPoint(middle));
    return touch;
}

// Builds a collider's pieces as fixtures on a body. Points come in the collider's entity frame
// (scaled); they are turned and mirrored by the entity's rotation and the sign of its scale,
// then placed relative to the body's entity.
class FixtureSink final : public ShapeSink {
public:
    FixtureSink(Collider& collider, b2Body& body, const Entity& bodyEntity) : collider_(collider), body_(body) {
        const Entity& entity = collider.GetEntity();
        const Vec3 scale = entity.LossyScale();
        scale_ = {std::fabs(scale.x), std::fabs(scale.y)};
        const Quat rotation = entity.Rotation();
        const Vec2 xAxis = Vec2(rotation * kRight) * (scale.x < 0.0f ? -1.0f : 1.0f);
        const Vec2 yAxis = Vec2(rotation * kUp) * (scale.y < 0.0f ? -1.0f : 1.0f);
        const b2Rot toBody(-ZAngle(bodyEntity.Rotation()));
        const Vec3 offset = entity.Position() - bodyEntity.Position();
        xAxis_ = b2Mul(toBody, ToB2(xAxis));
        yAxis_ = b2Mul(toBody, ToB2(yAxis));
        origin_ = b2Mul(toBody, b2Vec2(offset.x, offset.y));
    }

    Vec2 Scale() const override { return scale_; }
    std::vector<b2Fixture*> TakeFixtures() { return std::move(fixtures_); }

    void AddCircle(Vec2 center, float radius) override {
        b2CircleShape circle;
        circle.m_p = Place(center);
        circle.m_radius = radius;
        Add(circle);
    }

    void AddPolygon(std::span<const Vec2> points) override {
        assert(points.size() >= 3 && points.size() <= b2_maxPolygonVertices);
        std::array<Vec2, b2_maxPolygonVertices> placed;
        for (std::size_t i = 0; i < points.size(); ++i) placed[i] = FromB2(Place(points[i]));
        // An entity turned edge-on (about x or y) flattens its shapes to nothing in the plane.
        const std::span<const Vec2> flat(placed.data(), points.size());
        if (auto problem = CheckConvexPolygon(flat, b2_maxPolygonVertices); !problem.empty()) {
            LogWarning(collider_.GetEntity().Path() + ": shape skipped, its entity is turned edge-on: " + problem);
            return;
        }
        std::array<b2Vec2, b2_maxPolygonVertices> corners;
        for (std::size_t i = 0; i < flat.size(); ++i) corners[i] = ToB2(flat[i]);
        b2PolygonShape polygon;
        polygon.Set(corners.data(), static_cast<int32>(flat.size()));
        Add(polygon);
    }

    void AddEdge(Vec2 from, Vec2 to) override {
        b2EdgeShape edge;
        edge.SetTwoSided(Place(from), Place(to));
        Add(edge);
    }

private:
    b2Vec2 Place(Vec2 point) const { return origin_ + point.x * xAxis_ + point.y * yAxis_; }

    void Add(const b2Shape& shape) {
        b2FixtureDef def;
        def.shape = &shape;
        def.density = 1.0f;  // only to find the centre of mass; the body's mass is its setting
        def.isSensor = collider_.IsTrigger;
        def.friction = std::max(collider_.Friction, 0.0f);
        def.userData.pointer = reinterpret_cast<uintptr_t>(&collider_);
        fixtures_.push_back(body_.CreateFixture(&def));
    }

    Collider& collider_;
    b2Body& body_;
    Vec2 scale_{1.0f};
    b2Vec2 xAxis_;
    b2Vec2 yAxis_;
    b2Vec2 origin_;
    std::vector<b2Fixture*> fixtures_;
};

}  // namespace

// Only records: the world is locked while Box2D calls these, so nothing may act on it here.
// Box2D also ends the contacts of shapes we take out of the world; by then the book has dropped
// their pairs silently and ignores those ends.
class PhysicsWorld::Listener final : public b2ContactListener {
public:
    explicit Listener(ContactBook& book) : book_(book) {}

    void BeginContact(b2Contact* contact) override {
        Collider* a = ColliderOf(*contact->GetFixtureA());
        Collider* b = ColliderOf(*contact->GetFixtureB());
        if (!a || !b) return;
        if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor())
            book_.AddTouch(*a, *b, true);
        else
            book_.AddTouch(*a, *b, false, TouchOf(*contact));
    }

    // Box2D asks before solving each touching contact: a pass-through shape keeps its contact
    // (and its begin and end) but gives and takes no push, and so does a one-way shape touched
    // from its open side.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        const Collider* a = ColliderOf(*contact->GetFixtureA());
        const Collider* b = ColliderOf(*contact->GetFixtureB());
        if ((a && a->PassThrough) || (b && b->PassThrough) || LetsThrough(*contact, a, b)) contact->SetEnabled(false);
    }

    void EndContact(b2Contact* contact) override {
        letThrough_.erase(contact);
        judged_.erase(contact);
        const Collider* a = ColliderOf(*contact->GetFixtureA());
        const Collider* b = ColliderOf(*contact->GetFixtureB());
        if (!a || !b) return;
        book_.RemoveTouch(*a, *b);
    }

private:
    // A one-way shape judges a touch in its first solved step, by the side the other shape
    // touches it from, and keeps to that until the touch ends: judged again at every step, a
    // body half way through would be pushed back out the side it came from.
    bool LetsThrough(b2Contact& contact, const Collider* a, const Collider* b) {
        const bool oneWayA = a && (a->OneWay.x != 0.0f || a->OneWay.y != 0.0f);
        const bool oneWayB = b && (b->OneWay.x != 0.0f || b->OneWay.y != 0.0f);
        if (!oneWayA && !oneWayB) return false;
        if (judged_.insert(&contact).second) {
            b2WorldManifold manifold;
            contact.GetWorldManifold(&manifold);
            const Vec2 aToB = FromB2(manifold.normal);
            const bool stopped = (!oneWayA || FacesSide(aToB, a->OneWay)) && (!oneWayB || FacesSide(-aToB, b->OneWay));
            if (!stopped) letThrough_.insert(&contact);
        }
        return letThrough_.count(&contact) > 0;
    }

    // Whether a touch whose normal points from the one-way shape along `towardOther` comes from
    // the side `side` stops things on (within 60 degrees of it).
    static bool FacesSide(Vec2 towardOther, Vec2 side) { return glm::dot(towardOther, glm::normalize(side)) > 0.5f; }

    ContactBook& book_;
    std::unordered_set<const b2Contact*> judged_;
    std::unordered_set<const b2Contact*> letThrough_;
};

PhysicsWorld::PhysicsWorld(Vec2 gravity)
    : book_(std::make_unique<ContactBook>()),
      overlaps_(std::make_unique<SensorOverlaps>()),
      listener_(std::make_unique<Listener>(*book_)),
      world_(std::make_unique<b2World>(engine::ToB2(gravity))) {
    world_->SetContactListener(listener_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world forget it; the Box2D world takes its bodies along.
    for (Collider* c : colliders_) c->ForgetWorld();
    for (RigidBody* body : bodies_) body->ForgetWorld();
    if (Engine::HasCurrent()) {
        Engine& engine = Engine::Current();
        engine.RemoveSubsystem(*this);
        if (engine.Find<PhysicsWorld>() == this) engine.Provide<PhysicsWorld>(nullptr);
    }
}

Vec2 PhysicsWorld::Gravity() const { return FromB2(world_->GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 gravity) { world_->SetGravity(engine::ToB2(gravity)); }

b2Body* PhysicsWorld::BodyOf(const RigidBody& body) { return body.body_; }

b2Body* PhysicsWorld::BodyOf(const Collider& collider) { return collider.body_; }

// --- the step -------------------------------------------------------------------------------

void PhysicsWorld::OnPhysicsWorldStep(float step) {
    PushHandMoves();
    book_->BeginStep();
    world_->Step(step, kVelocityIterations, kPositionIterations);
    WriteBack();
    overlaps_->Update(*world_, colliders_, *book_);
    book_->QueueStays();
    book_->Deliver();
}

void PhysicsWorld::PushHandMoves() {
    // The bodies whose entities were moved since physics last placed them.
    placements_.clear();
    const auto noteIfMoved = [this](const Entity& entity, b2Body& body, PlacementMark& mark, bool ownBody) {
        const Vec3 position = entity.Position();
        const Quat rotation = entity.Rotation();
        if (position.x == mark.position.x && position.y == mark.position.y && rotation == mark.rotation) return;
        placements_.push_back({&entity, &body, &mark, position, rotation, ownBody, false});
    };
    for (RigidBody* body : bodies_)
        if (body->body_->IsEnabled()) noteIfMoved(body->GetEntity(), *body->body_, body->mark_, false);
    for (Collider* collider : ownBodies_)
        noteIfMoved(collider->GetEntity(), *collider->ownBody_, collider->mark_, true);
    ShiftScrollingScenery();
    // The search for sleepers under a moved shape is only worth its cost while some body sleeps.
    const bool anyAsleep = std::any_of(bodies_.begin(), bodies_.end(), [](const RigidBody* body) {
        return body->body_->IsEnabled() && body->body_->GetType() != b2_staticBody && !body->body_->IsAwake();
    });
    movedOwnBodies_.clear();
    for (const HandPlacement& placement : placements_) {
        b2Body& body = *placement.body;
        const b2Vec2 position(placement.position.x, placement.position.y);
        const float angle = ZAngle(placement.rotation);
        if (body.GetType() != b2_dynamicBody && body.IsEnabled() && !placement.scrolled)
            StretchMarginsAlongMove(BroadPhaseOf(*world_), body, b2Transform(position, b2Rot(angle)));
        body.SetTransform(position, angle);
        if (body.GetType() != b2_staticBody) body.SetAwake(true);
        Mark(*placement.entity, body, *placement.mark);
        if (placement.ownBody && anyAsleep) movedOwnBodies_.push_back(&body);
    }
    if (!movedOwnBodies_.empty()) WakeBodiesUnder(*world_, movedOwnBodies_);
}

// Endless scenery scrolls: every wall, rock and creature moved by hand the same way each step.
// Put back one by one, each of their broad-phase pieces (a wall is dozens of edges) would leave
// its margin, be taken out of the tree, put back in and searched for new pairs, nearly every
// step. When most of the world's pieces make the same move, the whole tree is shifted with them
// instead, which keeps its shape, and the pieces of the few bodies that did not make that move
// are held against where they really are. Boxes that moved together keep overlapping or not
// as before, so no pair can start late; the bodies themselves are placed exactly as before, the
// scenery by hand and the rest not at all.
void PhysicsWorld::ShiftScrollingScenery() {
    // How far a plain move (no turn) of static scenery takes its body.
    const auto handShift = [](const HandPlacement& placement) -> std::optional<b2Vec2> {
        const b2Body& body = *placement.body;
        if (body.GetType() != b2_staticBody || !body.IsEnabled() || placement.rotation != placement.mark->rotation)
            return std::nullopt;
        return b2Vec2(placement.position.x, placement.position.y) - body.GetPosition();
    };
    const auto sameMove = [](b2Vec2 a, b2Vec2 b) { return b2DistanceSquared(a, b) <= kSameScroll * kSameScroll; };

    // The move that the most pieces make; a few candidates are enough to find it.
    struct Candidate {
        b2Vec2 shift;
        int pieces;
    };
    std::array<Candidate, 4> candidates{};
    std::size_t candidateCount = 0;
    for (const HandPlacement& placement : placements_) {
        const auto shift = handShift(placement);
        if (!shift) continue;
        const int pieces = PieceCount(*placement.body);
        const auto same = std::find_if(candidates.begin(), candidates.begin() + candidateCount,
                                       [&](const Candidate& c) { return sameMove(c.shift, *shift); });
        if (same != candidates.begin() + candidateCount)
            same->pieces += pieces;
        else if (candidateCount < candidates.size())
            candidates[candidateCount++] = {*shift, pieces};
    }
    const auto most = std::max_element(candidates.begin(), candidates.begin() + candidateCount,
                                       [](const Candidate& a, const Candidate& b) { return a.pieces < b.pieces; });
    if (most == candidates.begin() + candidateCount) return;
    // Pieces that stay behind are put back and searched each step: worth it only while they are fewer.
    const int allPieces = BroadPhaseOf(*world_).GetProxyCount();
    if (most->pieces < kScrollWorthShifting || 2 * most->pieces < allPieces) return;
    const b2Vec2 shift = most->shift;

    scrolled_.clear();
    for (HandPlacement& placement : placements_)
        if (const auto own = handShift(placement); own && sameMove(*own, shift)) {
            placement.scrolled = true;
            scrolled_.push_back(placement.body);
        }
    std::sort(scrolled_.begin(), scrolled_.end());
    // The tree's boxes go along with the scenery; the bodies the shift does not carry never
    // left their places, and their boxes are held against where they are, as a move would.
    b2BroadPhase& broadPhase = BroadPhaseOf(*world_);
    broadPhase.ShiftOrigin(-shift);
    for (const b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        if (!body->IsEnabled() || std::binary_search(scrolled_.begin(), scrolled_.end(), body)) continue;
        for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
            for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child)
                broadPhase.MoveProxy(ProxyOf(*fixture, child).proxyId, fixture->GetAABB(child), b2Vec2_zero);
    }
}

void PhysicsWorld::WriteBack() {
    for (RigidBody* component : bodies_) {
        const b2Body& body = *component->body_;
        if (body.GetType() == b2_staticBody || !body.IsEnabled()) continue;
        PlacementMark& mark = component->mark_;
        const b2Vec2& position = body.GetPosition();
        const float angle = body.GetAngle();
        if (position.x == mark.bodyPosition.x && position.y == mark.bodyPosition.y && angle == mark.bodyAngle) continue;
        Entity& entity = component->GetEntity();
        entity.SetPosition({position.x, position.y, entity.Position().z});
        if (!body.IsFixedRotation() && angle != mark.bodyAngle)
            entity.SetRotation(WithZAngle(entity.Rotation(), angle));
        Mark(entity, body, mark);
    }
}

// --- shapes ---------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
    if (collider.world_ == this) return;
    assert(!collider.world_ && "a collider lives in one physics world");
    collider.world_ = this;
    collider.id_ = nextColliderId_++;
    colliders_.push_back(&collider);
}

void PhysicsWorld::AttachCollider(Collider& collider) {
    assert(!world_->IsLocked());
    if (collider.attached_) return;
    Register(collider);
    if (RigidBody* owner = collider.GetEntity().GetComponentInParent<RigidBody>()) {
        if (!owner->body_) return;  // the body adopts its shapes once it is made
        collider.owner_ = owner;
        collider.body_ = owner->body_;
        BuildFixtures(collider, owner->GetEntity());
        owner->shapes_.push_back(&collider);
        ApplyMass(*owner);
    } else {
        const Entity& entity = collider.GetEntity();
        const Vec3 position = entity.Position();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(position.x, position.y);
        def.angle = ZAngle(entity.Rotation());
        collider.ownBody_ = collider.body_ = world_->CreateBody(&def);
        Mark(entity, *collider.ownBody_, collider.mark_);
        BuildFixtures(collider, entity);
        ownBodies_.push_back(&collider);
    }
    collider.attached_ = true;
}

void PhysicsWorld::BuildFixtures(Collider& collider, const Entity& bodyEntity) {
    FixtureSink sink(collider, *collider.body_, bodyEntity);
    collider.BuildShapes(sink);
    collider.fixtures_ = sink.TakeFixtures();
}

void PhysicsWorld::DetachCollider(Collider& collider) {
    assert(!world_->IsLocked());
    if (!collider.attached_) return;
    ForgetContacts(collider);
    if (collider.ownBody_) {
        world_->DestroyBody(collider.ownBody_);
    } else {
        for (b2Fixture* fixture : collider.fixtures_) collider.body_->DestroyFixture(fixture);
    }
    collider.fixtures_.clear();
    if (collider.ownBody_) std::erase(ownBodies_, &collider);
    RigidBody* owner = collider.owner_;
    collider.attached_ = false;
    collider.owner_ = nullptr;
    collider.body_ = collider.ownBody_ = nullptr;
    if (owner) {
        std::erase(owner->shapes_, &collider);
        ApplyMass(*owner);
    }
}

void PhysicsWorld::ForgetCollider(Collider& collider) {
    DetachCollider(collider);
    std::erase(colliders_, &collider);
    collider.world_ = nullptr;
}

void PhysicsWorld::ForgetContacts(Collider& collider) {
    book_->Forget(collider);
    overlaps_->Forget(collider);
}

// --- bodies ---------------------------------------------------------------------------------

void PhysicsWorld::MakeLive(RigidBody& component) {
    assert(!world_->IsLocked());
    component.world_ = this;
    if (component.body_) {
        component.body_->SetEnabled(true);
        AdoptShapes(component);
        return;
    }
    if (!(component.BodyMass > 0.0f)) {
        LogWarning(component.GetEntity().Path() + ": RigidBody Mass must be above 0, not " +
                   std::to_string(component.BodyMass) + "; using 1");
        component.BodyMass = 1.0f;
    }
    const Entity& entity = component.GetEntity();
    const Vec3 position = entity.Position();
    b2BodyDef def;
    def.type = ToB2BodyType(component.Type);
    def.position.Set(position.x, position.y);
    def.angle = ZAngle(entity.Rotation());
    def.gravityScale = component.GravityScale;
    def.linearDamping = component.LinearDamping;
    def.fixedRotation = component.FixedRotation;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&component);
    component.body_ = world_->CreateBody(&def);
    Mark(entity, *component.body_, component.mark_);
    bodies_.push_back(&component);
    ApplyMass(component);
    AdoptShapes(component);
}

// Takes over the live shapes below the body's entity that have no nearer body: shapes that were
// waiting for it, or that had a static body of their own (or an outer body's) until now.
void PhysicsWorld::AdoptShapes(RigidBody& component) {
    Entity& root = component.GetEntity();
    std::vector<Entity*> stack{&root};
    while (!stack.empty()) {
        Entity* entity = stack.back();
        stack.pop_back();
        if (!entity->ActiveInHierarchy()) continue;
        if (entity != &root && entity->GetComponent<RigidBody>()) continue;  // that body's shapes
        for (Collider* collider : entity->GetComponents<Collider>()) {
            if (!collider->IsLive() || (collider->attached_ && collider->owner_ == &component)) continue;
            if (collider->world_ && collider->world_ != this) continue;
            DetachCollider(*collider);
            AttachCollider(*collider);
        }
        for (Entity* child : entity->Children()) stack.push_back(child);
    }
}

void PhysicsWorld::MakeDormant(RigidBody& component) {
    if (!component.body_) return;
    for (Collider* collider : component.shapes_) ForgetContacts(*collider);
    component.body_->SetEnabled(false);
}

void PhysicsWorld::DestroyBody(RigidBody& component, bool reattachShapes) {
    assert(!world_->IsLocked());
    if (component.body_) {
        const std::vector<Collider*> shapes = component.shapes_;
        for (Collider* collider : shapes) DetachCollider(*collider);
        world_->DestroyBody(component.body_);  // no shapes left: no contacts to end
        component.body_ = nullptr;
        std::erase(bodies_, &component);
        // Shapes that stay live fall to an outer body or get a static body of their own.
        if (reattachShapes)
            for (Collider* collider : shapes)
                if (collider->IsLive()) AttachCollider(*collider);
    }
    component.world_ = nullptr;
}

void PhysicsWorld::ApplyMass(RigidBody& component) {
    b2Body& body = *component.body_;
    if (body.GetType() != b2_dynamicBody) return;
    // Box2D's own mass data gives the centre of mass and the spread of the shapes; the total is
    // the setting, and the rotational inertia scales with it.
    body.ResetMassData();
    b2MassData mass;
    body.GetMassData(&mass);
    if (mass.mass > 0.0f) mass.I *= component.BodyMass / mass.mass;
    mass.mass = component.BodyMass;
    body.SetMassData(&mass);
}

void PhysicsWorld::ChangeType(RigidBody& component) {
    assert(!world_->IsLocked());
    component.body_->SetType(ToB2BodyType(component.Type));
    ApplyMass(component);
}

}  // namespace engine
