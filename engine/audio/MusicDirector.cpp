/*
 * Holds one requested track name and keeps trying to turn it into a loop for the mixer. Request
 * tries at once; Update repeats the attempt until a loop arrives, hands it over and then does
 * nothing until another track is requested.
 */
#include "engine/audio/MusicDirector.h"

#include "engine/Log.h"

namespace engine {

MusicDirector::MusicDirector(const MusicLibrary& library, MusicMixer& mixer, Rendering rendering)
    : library_(library), mixer_(mixer), rendering_(rendering) {}

void MusicDirector::Request(std::string_view name) {
    if (!library_.Contains(name)) {
        std::string known;
        for (const std::string& track : library_.Names()) known += " " + track;
        LogWarning("MUSIC MISSING: no track called \"" + std::string(name) + "\"; known:" + known);
        return;
    }
    if (name == requested_) return;
    requested_ = name;
    waiting_ = true;
    Update();
}

void MusicDirector::Update() {
    if (!waiting_) return;
    std::shared_ptr<const MusicLoop> loop;
    switch (rendering_) {
        case Rendering::Worker:
            loop = library_.RenderedLoop(requested_);
            // Null until the worker has finished this loop. The preference is renewed on each
            // attempt, so the worker picks this track next.
            if (!loop) library_.Prefer(requested_);
            break;
        case Rendering::OnRequest:
            loop = library_.Loop(requested_);
            break;
        case Rendering::TimingOnly:
            loop = library_.StandIn(requested_);
            break;
    }
    if (!loop) return;
    LogDebug("music: " + requested_ + (loop->Samples().empty() ? " (timed, silent)" : ""));
    mixer_.Play(std::move(loop));
    waiting_ = false;
}

}  // namespace engine
