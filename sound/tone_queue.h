// The speaker's queue of timed tones.
#pragma once

// frequency 0 or 37..32767 Hz; duration in clock ticks, 0 <= d < 65536 (0 stops the sound).
void PlayTone(int frequency, float durationTicks);
// Host seconds at which everything queued so far has played out.
double SoundQueueEnd();
void ResetToneQueue();
