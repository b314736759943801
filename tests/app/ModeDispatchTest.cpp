/*
 * Checks how the command line selects a mode: filterCliArgs strips the launch options, findMode
 * picks the mode from what is left, and runMode returns 2 when the output path is missing.
 */
#include "app/CommandLine.h"
#include "app/ModeDispatch.h"

#include <gtest/gtest.h>

using nb::Mode;

// The position on the command line does not decide: with --export ahead of --export-audio the
// result is still ExportAudio. An argument has to match as a whole, so --exports selects nothing.
TEST(ModeDispatch, FirstModeInRecognitionOrderWins) {
    struct Case {
        QStringList args;
        std::optional<Mode> mode;
    };
    const Case cases[] = {
        {{"nimbrelune"}, std::nullopt},
        {{"nimbrelune", "--export", "a.mp4", "--export-audio", "b.wav"}, Mode::ExportAudio},
        {{"nimbrelune", "--cinematic-preview", "a.png"}, Mode::CinematicPreview},
        {{"nimbrelune", "--tanpura-wav", "--export"}, Mode::TanpuraWav},
        {{"nimbrelune", "--Export", "a.mp4"}, std::nullopt},  // letter case matters: the agent starts
        {{"nimbrelune", "--exports"}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(nb::findMode(c.args), c.mode) << c.args.join(' ').toStdString();
}

TEST(ModeDispatch, AMissingOutputPathIsAUsageError) {
    EXPECT_EQ(nb::runMode(Mode::LnPreview, {"nimbrelune", "--ln-preview"}), 2);
    EXPECT_EQ(nb::runMode(Mode::Liquid, {"nimbrelune", "--liquid", "--seconds", "2"}), 2);  // no file "--seconds"
}

TEST(ModeDispatch, LaunchOptionsNeverReachTheModes) {
    const QStringList filtered =
        nb::filterCliArgs({"nimbrelune", "--open-export", "--export-audio", "--win", "800", "600", "x.wav"});
    EXPECT_EQ(nb::findMode(filtered), Mode::ExportAudio);
    EXPECT_FALSE(filtered.contains("--open-export"));
    EXPECT_FALSE(filtered.contains("--win"));
}
