#include "window/speech_output.h"

// Windows' speech goes through its own interfaces, which this build does not speak; the
// narration still reaches a screen reader through --narrate.
struct SpeechOutput::Library {};

std::unique_ptr<SpeechOutput> SpeechOutput::Open(std::string& error) {
  error = "speech is not built into the game on Windows (--narrate FILE writes the lines)";
  return nullptr;
}

SpeechOutput::SpeechOutput(std::unique_ptr<Library> library, void* connection)
    : library_(std::move(library)), connection_(connection) {}

SpeechOutput::~SpeechOutput() = default;

void SpeechOutput::Say(const NarrationLine&) {}
