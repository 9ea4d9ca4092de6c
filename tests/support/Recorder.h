/*
 * Records lifecycle hooks as text so tests can check their order across entities. Recorders given
 * the same vector append to it in call order; each holds only a reference, so the vector must
 * outlive them.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Entity.h"

namespace testing_support {

/// Writes "<entity>.<hook>" into a shared journal for every lifecycle hook it gets.
class Recorder : public engine::Component {
public:
    explicit Recorder(std::vector<std::string>& journal) : journal_(journal) {}

    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnPhysicsStep() override { Note("physics"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnRemove() override { Note("remove"); }

    int Count(const std::string& hook) const {
        int n = 0;
        // Compares whole lines: on entity "A", Count("frame") matches "A.frame" only. Recorders on
        // entities of the same name that share a journal are counted together.
        for (const auto& line : journal_)
            if (line == GetEntity().Name() + "." + hook) ++n;
        return n;
    }

private:
    void Note(const char* hook) { journal_.push_back(GetEntity().Name() + "." + hook); }
    std::vector<std::string>& journal_;
};

}  // namespace testing_support
