// The desktop-icon modes on the real executable.
#include <QProcess>

#include <gtest/gtest.h>

TEST(IconModes, InspectDesktopAxWithoutAFileManagerSaysSoAndEndsWithZero) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));  // no desktop windows at all
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NB_AGENT_EXECUTABLE), {QStringLiteral("--inspect-desktop-ax")});
    // The exit code and the output mean something only once the process has finished, so a failed
    // start or a run longer than 30 seconds stops the test here.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()),
              "AXIsProcessTrusted (prompting if needed): false\nthe file manager not running\n");
}
