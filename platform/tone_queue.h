// The speaker's queue of timed tones.
#pragma once

// frequency 0 or 37..32767 Hz; duration in clock ticks, 0 <= d < 65536 (0 stops the sound).
void PlayTone(int frequency, float durationTicks);
// Host seconds at which everything queued so far has played out.
double SoundQueueEnd();
void ResetToneQueue();

// The queue is clocked in steps of 2048 / 1193180 s.
constexpr double QUEUE_STEP_SECONDS = 2048.0 / 1193180.0;
// For the music player: queues a tone (frequency 0: a silence) without PlayTone's wait for
// the sound before it, waiting only while the queue is full.
void QueueSound(int frequency, double seconds);
// For the music player: waits until at most one entry is left unstarted and the sound now
// playing has at most one step left.
void WaitForQueueToDrain();
// The playing mode: in the background PlayTone does not wait for the sound before it.
void SetForegroundPlaying(bool foreground);
