/*
 * Plays one shared controller file on an entity by joining a state machine, which keeps
 * parameters, current state and clip time, to the entities and components the clip writes.
 * OnCreate or SetController builds the machine. Each OnFrame then advances it, applies the pose,
 * calls the events reached and lets at most one transition fire. Bindings are made anew whenever
 * the machine's entry count differs from the one they were made for. Parameter and Play calls that
 * cannot be carried out log a line and change nothing.
 */
#include "engine/anim/AnimationController.h"

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/AnimationControllerLibrary.h"
#include "engine/anim/AnimationEventReceiver.h"

namespace engine {
namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

const char* KindName(AnimationControllerData::Parameter::Kind kind) {
    switch (kind) {
        case AnimationControllerData::Parameter::Kind::Bool:
            return "bool";
        case AnimationControllerData::Parameter::Kind::Trigger:
            return "trigger";
        case AnimationControllerData::Parameter::Kind::Float:
            return "float";
    }
    return "parameter";
}

}  // namespace

// --- setup ----------------------------------------------------------------------------------

void AnimationController::OnCreate() {
    if (machine_ || Controller.Empty()) return;
    AnimationControllerLibrary* library = GetEngine().Find<AnimationControllerLibrary>();
    if (!library) {
        LogOnce(Describe() + " not read: the engine provides no animation library");
        return;
    }
    // The library logs a missing or rejected file itself, once for all controllers.
    SetController(library->Get(Controller.path));
    // Get may have returned null, which leaves machine_ empty; without this test each name would
    // log a line of its own on top of the library's message.
    if (machine_)
        for (const std::string& name : StartBools) SetBool(name, true);
}

// The bindings belong to the old data's clip, so they go with the machine. An event receiver may
// call this in the middle of a step, which is why CallEvents holds on to the data and Step tests
// machine_ again.
void AnimationController::SetController(std::shared_ptr<const AnimationControllerData> data) {
    machine_.reset();
    bindings_.clear();
    boundEntry_ = 0;
    if (data) machine_.emplace(std::move(data));
}

// Other components may read what the first pose sets (a page's active flag) before this
// component's first frame step.
void AnimationController::OnStart() {
    if (machine_) ApplyPose();
}

// --- parameters -----------------------------------------------------------------------------

int AnimationController::Parameter(std::string_view name, ParameterKind wanted, bool orTrigger) const {
    if (!machine_) {
        LogOnce(Describe() + " has no controller; parameter " + Quoted(name) + " ignored");
        return -1;
    }
    const int index = machine_->Data().FindParameter(name);
    if (index < 0) {
        LogOnce(Describe() + " has no parameter " + Quoted(name));
        return -1;
    }
    const ParameterKind kind = machine_->Data().parameters[static_cast<std::size_t>(index)].kind;
    // Triggers are held as 0 or 1 like bools, so GetBool may read one; SetBool leaves orTrigger
    // false and is refused.
    if (kind == wanted || (orTrigger && kind == ParameterKind::Trigger)) return index;
    LogOnce(Describe() + ": parameter " + Quoted(name) + " is a " + KindName(kind) + ", not a " + KindName(wanted));
    return -1;
}

void AnimationController::SetBool(std::string_view name, bool value) {
    // Parameter returns -1 when there is no machine, so an index of 0 or more also proves that
    // machine_ can be used.
    if (const int index = Parameter(name, ParameterKind::Bool); index >= 0)
        machine_->SetValue(index, value ? 1.0f : 0.0f);
}

bool AnimationController::GetBool(std::string_view name) const {
    const int index = Parameter(name, ParameterKind::Bool, true);
    return index >= 0 && machine_->Value(index) != 0.0f;
}

void AnimationController::SetFloat(std::string_view name, float value) {
    if (const int index = Parameter(name, ParameterKind::Float); index >= 0) machine_->SetValue(index, value);
}

float AnimationController::GetFloat(std::string_view name) const {
    const int index = Parameter(name, ParameterKind::Float);
    return index >= 0 ? machine_->Value(index) : 0.0f;
}

void AnimationController::SetTrigger(std::string_view name) {
    if (const int index = Parameter(name, ParameterKind::Trigger); index >= 0) machine_->SetValue(index, 1.0f);
}

void AnimationController::ResetTrigger(std::string_view name) {
    if (const int index = Parameter(name, ParameterKind::Trigger); index >= 0) machine_->SetValue(index, 0.0f);
}

// --- playback -------------------------------------------------------------------------------

void AnimationController::SetSpeed(float speed) {
    if (speed < 0.0f) {
        LogOnce(Describe() + ": animation speed " + std::to_string(speed) + " ignored; 0 holds the pose");
        return;
    }
    speed_ = speed;
}

std::string_view AnimationController::CurrentState() const {
    if (!machine_) return {};
    // The view points into the shared data, so it must not be kept across a SetController call
    // that may release that data.
    return machine_->Data().states[static_cast<std::size_t>(machine_->CurrentState())].name;
}

void AnimationController::Play(std::string_view stateName) {
    if (!machine_) {
        LogOnce(Describe() + " has no controller; Play(" + Quoted(stateName) + ") ignored");
        return;
    }
    const int state = machine_->Data().FindState(stateName);
    if (state < 0) {
        LogOnce(Describe() + " has no state " + Quoted(stateName));
        return;
    }
    // Only the machine changes here; nothing is written to the entity until ApplyPose next runs.
    machine_->Enter(state);
}

void AnimationController::OnFrame() {
    if (!machine_) return;
    const float frameSeconds = UnscaledTime ? Time::UnscaledDelta() : Time::Delta();
    // A frame of 0.02 s at speed 2 plays 0.04 s. The speed a state has in the file is not part of
    // this product.
    Step(frameSeconds * speed_);
}

// The pose comes before the events, so a receiver sees the entity as the clip has just set it. The
// transition is tested after them, so a parameter set by a receiver counts in the same step.
void AnimationController::Step(float seconds) {
    reached_.clear();
    machine_->Advance(seconds, reached_);
    ApplyPose();
    CallEvents();
    // A receiver may have removed the controller, hence the second test. FollowTransition is asked
    // once, so a chain of states moves on by one transition per step.
    if (!machine_ || !machine_->FollowTransition()) return;
    reached_.clear();
    // Zero seconds adds no playing time, but gives the machine the chance to report events at the
    // very start of the new clip, which are then called in this step.
    machine_->Advance(0.0f, reached_);
    ApplyPose();
    CallEvents();
}

// --- the pose -------------------------------------------------------------------------------

void AnimationController::ApplyPose() {
    // Binding i serves track i of the current clip, so this must come before the loop below.
    // Comparing entry counts rather than state indices makes a state entered again bind again too.
    if (boundEntry_ != machine_->EntryCount()) Bind();
    const AnimationClip& clip = machine_->CurrentClip();
    const float time = machine_->ClipTime();
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) ApplyTrack(clip.tracks[i], bindings_[i], time);
}

// Targets are looked up at each state entry, so that a hierarchy changed in between is seen.
void AnimationController::Bind() {
    boundEntry_ = machine_->EntryCount();
    const AnimationClip& clip = machine_->CurrentClip();
    // Every track gets a slot, even one whose target is not found, so that the indices stay in
    // line; ApplyTrack skips the empty ones. Fresh slots also forget the sprite key last shown.
    bindings_.assign(clip.tracks.size(), Binding{});
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        Entity* target = FindTarget(track.path);
        if (!target) {
            LogOnce(Describe() + ", clip " + Quoted(clip.name) + ": no child " + Quoted(track.path) + " to animate");
            continue;
        }
        bindings_[i].entity = target;
        // Active, position, scale and rotation need only the entity; the other properties also
        // need a component that can show them.
        if (!track.KeysLook()) continue;
        AnimationTarget* look = target->GetComponent<AnimationTarget>();
        if (!look) {
            LogOnce(Describe() + ", clip " + Quoted(clip.name) + ": " + Quoted(target->Path()) +
                    " has no component that shows a sprite, colour or alpha");
            continue;
        }
        bindings_[i].look = look;
        // The interface pointer is a plain one, so a Ref to the same object as a Component is kept
        // beside it and tested before each use. If the object is no Component, the Ref stays null
        // and the track is skipped.
        bindings_[i].lookOwner = dynamic_cast<Component*>(look);
    }
}

// Goes down one child name per slash: "body/arm" asks this entity for "body" and that child for
// "arm". An empty path gives the entity itself, and a name not found ends the walk with null.
Entity* AnimationController::FindTarget(std::string_view path) const {
    Entity* entity = &GetEntity();
    while (entity && !path.empty()) {
        const std::size_t slash = path.find('/');
        entity = entity->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return entity;
}

void AnimationController::ApplyTrack(const AnimationTrack& track, Binding& binding, float time) {
    Entity* entity = binding.entity.Get();
    if (!entity) return;
    using Property = AnimationTrack::Property;
    switch (track.property) {
        case Property::Active:
            // The loader stores true as 1 and false as 0, so 0.5 parts the two.
            entity->SetActive(track.Sample(time).x > 0.5f);
            return;
        case Property::Position:
            entity->SetLocalPosition(Vec3(track.Sample(time)));
            return;
        case Property::Scale:
            entity->SetLocalScale(Vec3(track.Sample(time)));
            return;
        case Property::Rotation:
            entity->SetLocalRotation(EulerDegrees(Vec3(track.Sample(time))));
            return;
        default:
            break;
    }
    if (!binding.lookOwner) return;
    switch (track.property) {
        case Property::Sprite: {
            // Only a change of key is sent: a sprite display may reload its picture on each call.
            const std::size_t key = track.StepKey(time);
            // A new binding holds the largest size_t, which is no key's index, so the first call
            // after binding sends its sprite.
            if (key == binding.shownSpriteKey) return;
            binding.shownSpriteKey = key;
            binding.look->SetAnimatedSprite(track.sprites[key]);
            return;
        }
        case Property::Color: {
            const glm::vec4 color = track.Sample(time);
            binding.look->SetAnimatedColor({color.r, color.g, color.b, color.a});
            return;
        }
        case Property::Alpha:
            binding.look->SetAnimatedAlpha(track.Sample(time).x);
            return;
        default:
            return;
    }
}

void AnimationController::CallEvents() {
    if (reached_.empty()) return;
    // A receiver may swap the controller; the events reached point into this data. Most steps
    // reach no event, and copying the handle costs two atomic counts.
    const auto keepAlive = machine_->SharedData();
    Entity& entity = GetEntity();
    for (const AnimationClip::Event* event : reached_) {
        // By index: a receiver may add components to the entity.
        for (std::size_t i = 0; i < entity.Components().size(); ++i) {
            Component& component = *entity.Components()[i];
            auto* receiver = dynamic_cast<AnimationEventReceiver*>(&component);
            // Liveness is read anew for each event, since a receiver called earlier in these loops
            // may have changed it.
            if (!receiver || !component.IsLive()) continue;
            CallGuarded(component, "OnAnimationEvent", [&] { receiver->OnAnimationEvent(event->call); });
        }
    }
}

// --- messages -------------------------------------------------------------------------------

std::string AnimationController::Describe() const {
    const std::string file = machine_ ? machine_->Data().file : Controller.path;
    return GetEntity().Path() + ": animation controller " + (file.empty() ? "(none)" : Quoted(file));
}

void AnimationController::LogOnce(const std::string& line) const {
    // The whole text is the key: a call repeated each frame logs once, while the same mistake with
    // another name logs again.
    if (logged_.insert(line).second) LogWarning(line);
}

}  // namespace engine
