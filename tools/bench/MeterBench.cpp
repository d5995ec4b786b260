// The meter's cost per frame, beside the original meter's, over varied audio
// (tools/bench/BenchAudio.h):
//   (o) the original meter: the two rows' peaks and the stepped value of eight lights;
//   (d) the meter with every setting at its default, eight lights (the same values as (o));
//   (e) the meter with everything on: eight lights on every band of both channels, gain, auto
//       gain, the VU response and a delay;
//   (e') the same with the peak response and the lights on the bass only (two filter lanes).
// Frames are timed in batches on the steady clock; the figure is the median over the batches
// of the batch's time per frame. Windows-free: it builds for any host.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "meter/Meter.h"
#include "meter/SteppedTable.h"
#include "plugin/MeterMath.h"
#include "tools/bench/BenchAudio.h"

namespace {

// Allocations through operator new while a batch runs (the meter's code has no other way).
long g_Allocations = 0;

constexpr int kAudioFrames = 64;  // distinct frames of audio, played round and round
constexpr double kFrameMs = 25;
unsigned char g_Rows[kAudioFrames][2][kWaveformSamples];

void FillAudio() {
    for (int f = 0; f < kAudioFrames; ++f)
        for (int channel = 0; channel < 2; ++channel) bench::FillAudioRow(g_Rows[f][channel]);
}

struct Figures {
    double medianNs, lowestNs;
    long frames;
    double allocationsPerFrame;
};

template <typename Step>
Figures Measure(long frames, int batch, Step step) {
    for (int f = 0; f < 2000; ++f) step(f);  // warm up
    std::vector<double> perFrame;
    perFrame.reserve(static_cast<size_t>(frames / batch + 1));
    const long allocationsBefore = g_Allocations;
    int next = 0;
    for (long done = 0; done < frames; done += batch) {
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < batch; ++f) step(next++);
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        perFrame.push_back(ns / batch);
    }
    const long measured = static_cast<long>(perFrame.size()) * batch;
    std::sort(perFrame.begin(), perFrame.end());
    return {perFrame[perFrame.size() / 2], perFrame.front(), measured,
            static_cast<double>(g_Allocations - allocationsBefore) / measured};
}

void Print(const char* title, const Figures& f) {
    std::printf("%-62s median %9.1f ns  lowest %9.1f ns  frames %ld  allocations/frame %.4f\n", title, f.medianNs,
                f.lowestNs, f.frames, f.allocationsPerFrame);
}

// The original meter: each light's channel value through the stepped table.
volatile int g_Sink;
void OriginalFrame(int f) {
    const int left = ChannelPeak(g_Rows[f % kAudioFrames][0]);
    const int right = ChannelPeak(g_Rows[f % kAudioFrames][1]);
    const int both = BothChannels(left, right);
    const int values[3] = {left, right, both};
    int sum = 0;
    for (int light = 0; light < kMeterLights; ++light) {
        const int value = values[light % 3];
        if (value >= 0) sum += MapLevel(value);
    }
    g_Sink = sum;
}

Meter g_Meter;

void MeterFrameAt(int f) {
    MeterFrame frame;
    frame.rows[0] = g_Rows[f % kAudioFrames][0];
    frame.rows[1] = g_Rows[f % kAudioFrames][1];
    frame.sampleRate = 44100;
    frame.peaks[0] = ChannelPeak(frame.rows[0]);
    frame.peaks[1] = ChannelPeak(frame.rows[1]);
    frame.clockMs = f * kFrameMs;
    g_Meter.Frame(frame);
    int sum = 0;
    for (int light = 0; light < kMeterLights; ++light) {
        const int value = g_Meter.Value(light);
        if (value >= 0) sum += MapLevel(value);
    }
    g_Sink = sum;
}

MeterSettings EightLights(bool everything, int response, bool bassOnly) {
    MeterSettings settings;
    const MeterChannel channels[3] = {MeterChannel::kLeft, MeterChannel::kRight, MeterChannel::kBoth};
    for (int light = 0; light < kMeterLights; ++light) {
        settings.lights[light].channel = channels[light % 3];
        if (everything) settings.lights[light].band = bassOnly ? kBandBass : 1 + light % 3;
    }
    if (everything) {
        settings.gainDb = 6;
        settings.autoGain = 1;
        settings.response = response;
        settings.delayMs = 200;
    }
    return settings;
}

}  // namespace

void* operator new(std::size_t size) {
    ++g_Allocations;
    if (void* block = std::malloc(size ? size : 1)) return block;
    std::abort();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

int main() {
    FillAudio();
    Print("(o)  the original meter, eight lights", Measure(1000000, 1000, OriginalFrame));
    g_Meter.Configure(EightLights(false, kResponseOriginal, false));
    Print("(d)  the meter, every setting at its default, eight lights", Measure(1000000, 1000, MeterFrameAt));
    g_Meter.Configure(EightLights(true, kResponseVu, false));
    Print("(e)  eight lights, every band of both rows, gain, auto, VU, delay", Measure(100000, 100, MeterFrameAt));
    g_Meter.Configure(EightLights(true, kResponsePeak, true));
    Print("(e') the same on the bass only, Peak response", Measure(100000, 100, MeterFrameAt));
    return 0;
}
