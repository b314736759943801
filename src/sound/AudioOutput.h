#pragma once
// The system audio output as a pull stream: 32-bit float, one buffer per channel, 44,100 Hz, two
// channels. PortAudioOutput drives a real device; ManualAudioOutput is the twin for tests, where the test
// pulls blocks as the audio thread would.

#include <QString>

#include <memory>
#include <vector>

namespace nb {

// What an output pulls from. render() runs on the audio thread: it must not allocate, free or block.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual void render(float* const* channels, int channelCount, unsigned long frames) = 0;
};

class AudioOutput {
public:
    static constexpr double sampleRate = 44100;
    static constexpr int channelCount = 2;

    virtual ~AudioOutput() = default;
    // Opens and starts the stream pulling from `source`; false with a description of the failure.
    virtual bool start(AudioSource& source, QString* error) = 0;
    // Stops and closes the stream; when it returns the source is no longer called. Harmless when idle.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

// The default output device through PortAudio (initialised on the first start).
class PortAudioOutput : public AudioOutput {
public:
    PortAudioOutput() = default;
    ~PortAudioOutput() override;
    bool start(AudioSource& source, QString* error) override;
    void stop() override;
    bool isRunning() const override { return stream_ != nullptr; }

private:
    void* stream_ = nullptr;
    bool initialized_ = false;
};

class ManualAudioOutput : public AudioOutput {
public:
    bool start(AudioSource& source, QString* error) override;
    void stop() override { source_ = nullptr; }
    bool isRunning() const override { return source_ != nullptr; }

    // The next start fails with this description.
    void failNextStart(const QString& error) { failure_ = error; }
    int startCount() const { return starts_; }

    // One block as the audio thread would pull it; false (nothing rendered) when the stream is not running.
    bool pull(unsigned long frames, std::vector<float>& left, std::vector<float>& right);
    // A block with the buffers as given (fewer than two, or missing data, as an odd device might hand).
    bool pullInto(float* const* channels, int channelCount, unsigned long frames);

private:
    AudioSource* source_ = nullptr;
    QString failure_;
    int starts_ = 0;
};

}  // namespace nb
