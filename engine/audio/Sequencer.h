#pragma once

#include "engine/audio/MusicLoop.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/Synthesizer.h"

#include <string>
#include <vector>

namespace engine {

/// Plays a track's notes on the synthesizer, each note one synthesizer voice, into one loop of
/// the track at SoundClip::kSampleRate (full scale = 1.0, before loudness scaling). What rings
/// past the loop's end (a held pad, a cymbal's tail) is added onto its start, as it sounds when
/// the loop repeats, so the end joins the start without a click.
std::vector<float> SequenceTrack(const MusicTrack& track, const Synthesizer& synthesizer = Synthesizer());

/// Sequences the track, halves its rate to MusicLoop::kSampleRate through a low-pass filter that
/// wraps around the loop, scales it to the track's loudness (its peak capped at
/// Synthesizer::kPeakCeilingDb) and quantizes it. A plain function of its inputs: it runs on
/// whatever thread calls it, and the same track always gives the same samples.
MusicLoop RenderMusicLoop(std::string name, const MusicTrack& track, const Synthesizer& synthesizer = Synthesizer());

}  // namespace engine
