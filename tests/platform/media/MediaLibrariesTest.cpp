// FFmpeg through the program's forwarders: its libraries are opened by the first call, not at start, and
// the calls reach FFmpeg's own functions with their arguments and results intact.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
}

#include <gtest/gtest.h>

#include <link.h>

#include <array>
#include <string>

namespace {

bool loaded(const std::string& library) {
    auto visit = [](dl_phdr_info* info, size_t, void* wanted) {
        return std::string(info->dlpi_name).find(*static_cast<const std::string*>(wanted)) != std::string::npos ? 1 : 0;
    };
    return dl_iterate_phdr(visit, const_cast<std::string*>(&library)) != 0;
}

// Runs first in its process (each test runs alone under CTest).
TEST(MediaLibraries, AreOpenedByTheFirstCall) {
    for (const char* library : {"libavutil.so", "libavcodec.so", "libavformat.so", "libswscale.so", "libswresample.so"})
        EXPECT_FALSE(loaded(library)) << library << " is loaded before any call";
    EXPECT_NE(avcodec_find_encoder_by_name("aac"), nullptr);
    EXPECT_TRUE(loaded("libavcodec.so"));
    EXPECT_TRUE(loaded("libavutil.so"));
    EXPECT_FALSE(loaded("libswscale.so"));
}

TEST(MediaLibraries, PassArgumentsAndResultsThrough) {
    std::array<char, 128> message{};
    EXPECT_EQ(av_strerror(AVERROR(ENOENT), message.data(), message.size()), 0);
    EXPECT_STREQ(message.data(), "No such file or directory");

    AVPacket* packet = av_packet_alloc();
    ASSERT_NE(packet, nullptr);
    packet->pts = 3;
    av_packet_rescale_ts(packet, AVRational{1, 30}, AVRational{1, 90000});  // rationals passed by value
    EXPECT_EQ(packet->pts, 9000);
    av_packet_free(&packet);
    EXPECT_EQ(packet, nullptr);

    // Nine arguments, enums among them: 100 samples at 22,050 Hz make 200 at 44,100 Hz.
    SwrContext* resampler = nullptr;
    AVChannelLayout mono;
    av_channel_layout_default(&mono, 1);
    ASSERT_EQ(swr_alloc_set_opts2(&resampler, &mono, AV_SAMPLE_FMT_FLT, 44100, &mono, AV_SAMPLE_FMT_FLT, 22050, 0,
                                  nullptr),
              0);
    ASSERT_EQ(swr_init(resampler), 0);
    std::array<float, 100> in{};
    std::array<float, 400> out{};
    const auto* source = reinterpret_cast<const uint8_t*>(in.data());
    auto* destination = reinterpret_cast<uint8_t*>(out.data());
    int made = swr_convert(resampler, &destination, int(out.size()), &source, int(in.size()));
    made += swr_convert(resampler, &destination, int(out.size()), nullptr, 0);
    EXPECT_EQ(made, 200);
    swr_free(&resampler);
    EXPECT_EQ(resampler, nullptr);
}

}  // namespace
