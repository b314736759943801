/*
 * Connects an AudioSource to the default playback device through PortAudio, or to a caller that
 * pulls blocks by hand. After start(), PortAudio calls pullCallback() on its own thread, and that
 * renders straight into the device's buffers. The source is held by address, so it must outlive
 * the stream; stop() has to return before it is destroyed.
 */
#include "sound/AudioOutput.h"

#include <portaudio.h>

#ifdef NB_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif
#ifdef NB_HAVE_JACK
#include <jack/jack.h>
#endif

namespace nb {
namespace {

#ifdef NB_HAVE_ALSA
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif
#ifdef NB_HAVE_JACK
void ignoreJackMessage(const char*) {}
#endif

// While alive, the lines ALSA and JACK print for every absent card or server that PortAudio probes stay
// off standard error; PortAudio's result still says what failed.
class QuietProbes {
public:
    QuietProbes() {
#ifdef NB_HAVE_ALSA
        snd_lib_error_set_handler(ignoreAlsaError);
#endif
#ifdef NB_HAVE_JACK
        jack_set_error_function(ignoreJackMessage);
        jack_set_info_function(ignoreJackMessage);
#endif
    }
    ~QuietProbes() {
#ifdef NB_HAVE_ALSA
        // A null handler puts ALSA's own one back.
        snd_lib_error_set_handler(nullptr);
#endif
    }
    // A copy's destructor would restore the handler while the original still needs it off.
    QuietProbes(const QuietProbes&) = delete;
    QuietProbes& operator=(const QuietProbes&) = delete;
};

int pullCallback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                 PaStreamCallbackFlags, void* user) {
    auto* source = static_cast<AudioSource*>(user);
    // Non-interleaved: `output` is an array of one buffer per channel.
    if (output) source->render(static_cast<float* const*>(output), AudioOutput::channelCount, frames);
    // Keeps the stream running until stop() ends it; the source has no way to finish it from here.
    return paContinue;
}

QString paError(PaError error) {
    QString text = QString::fromUtf8(Pa_GetErrorText(error));
    // PortAudio's own text for this code is generic, so the host system's message is added when
    // there is one.
    if (error == paUnanticipatedHostError) {
        if (const PaHostErrorInfo* info = Pa_GetLastHostErrorInfo(); info && info->errorText) {
            text += QStringLiteral(": ") + QString::fromUtf8(info->errorText);
        }
    }
    return text;
}

}  // namespace

PortAudioOutput::~PortAudioOutput() {
    // The stream is closed before the library is shut down, and Pa_Terminate() is called only to
    // match a successful Pa_Initialize().
    stop();
    if (initialized_) Pa_Terminate();
}

bool PortAudioOutput::start(AudioSource& source, QString* error) {
    // Closes an earlier stream, so one object drives one stream at a time. If a later step fails,
    // stream_ stays null and isRunning() is false.
    stop();
    QuietProbes quiet;
    if (!initialized_) {
        if (PaError e = Pa_Initialize(); e != paNoError) {
            if (error) *error = paError(e);
            return false;
        }
        initialized_ = true;
    }
    PaStream* stream = nullptr;
    // No input channels, and a block size left to PortAudio, so the source must accept a frame
    // count that varies between calls.
    PaError e = Pa_OpenDefaultStream(&stream, 0, channelCount, paFloat32 | paNonInterleaved, sampleRate,
                                     paFramesPerBufferUnspecified, pullCallback, &source);
    if (e == paNoError) {
        e = Pa_StartStream(stream);
        // An opened stream that fails to start must still be closed, as stream_ does not hold it
        // yet.
        if (e != paNoError) Pa_CloseStream(stream);
    }
    if (e != paNoError) {
        if (error) *error = paError(e);
        return false;
    }
    stream_ = stream;
    return true;
}

void PortAudioOutput::stop() {
    if (!stream_) return;
    auto* stream = static_cast<PaStream*>(stream_);
    Pa_StopStream(stream);  // waits for a callback in progress
    Pa_CloseStream(stream);
    stream_ = nullptr;
}

bool ManualAudioOutput::start(AudioSource& source, QString* error) {
    // Counts attempts, including those that fail.
    ++starts_;
    if (!failure_.isEmpty()) {
        if (error) *error = failure_;
        // Cleared once reported, so a requested failure affects a single start.
        failure_.clear();
        return false;
    }
    source_ = &source;
    return true;
}

bool ManualAudioOutput::pull(unsigned long frames, std::vector<float>& left, std::vector<float>& right) {
    // Zeroed first, so a stopped stream leaves silence of the requested length.
    left.assign(frames, 0.0f);
    right.assign(frames, 0.0f);
    float* channels[2] = {left.data(), right.data()};
    return pullInto(channels, 2, frames);
}

bool ManualAudioOutput::pullInto(float* const* channels, int channelCount, unsigned long frames) {
    if (!source_) return false;
    source_->render(channels, channelCount, frames);
    return true;
}

}  // namespace nb
