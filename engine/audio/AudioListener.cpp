/*
 * Registers the listener while enabled; the destructor's extra removal does nothing if already
 * removed.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"

namespace eng {

AudioListener::~AudioListener() { Audio::removeListener(*this); }
void AudioListener::OnEnable() { Audio::addListener(*this); }
void AudioListener::OnDisable() { Audio::removeListener(*this); }

}  // namespace eng
