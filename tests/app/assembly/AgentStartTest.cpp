// The program's start before the agent runs, on the real executable: one agent per user, a plain
// word without a display, and the render modes needing neither.
#include "platform/InstanceLock.h"
#include "support/TempDir.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace nb {
namespace {

struct Finished {
    int code = -1;
    QString err;
    qint64 pid = 0;
};

// Runs the program with `runtimeDir` as XDG_RUNTIME_DIR and DISPLAY set to `display` (unset: none).
Finished runProgram(const QString& runtimeDir, const std::optional<QString>& display, const QStringList& args = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    if (display) env.insert(QStringLiteral("DISPLAY"), *display);
    else env.remove(QStringLiteral("DISPLAY"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NB_AGENT_EXECUTABLE), args);
    Finished f;
    if (!p.waitForStarted(30000)) return f;
    f.pid = p.processId();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return f;
    f.code = p.exitCode();
    f.err = QString::fromLocal8Bit(p.readAllStandardError());
    return f;
}

struct StartCase {
    const char* name;
    bool agentRunning;  // the lock is held
    std::optional<QString> display;
    QStringList args;
    int code;
    QString err;
};

TEST(AgentStart, SecondStartNoDisplayAndModes) {
    const StartCase cases[] = {
        {"second start", true, std::nullopt, {}, 0, "Nimbrelune is already running\n"},
        {"no display", false, std::nullopt, {}, 1, "nimbrelune: cannot open the X display (DISPLAY is not set)\n"},
        {"a display that is not there", false, QStringLiteral(":987"), {}, 1,
         "nimbrelune: cannot open the X display (DISPLAY=:987)\n"},
        {"a render mode beside a running agent, without a display", true, std::nullopt, {"--export"}, 2,
         "usage: --export <out.mp4> [--seconds N --fps N --width N --height N --fade N --scene NAME | --scenes "
         "a,b,c]\n"},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir runtime;
        std::unique_ptr<InstanceLock> running;
        if (c.agentRunning) {
            running = std::make_unique<InstanceLock>(runtime.file(QStringLiteral("nimbrelune.lock")));
            ASSERT_EQ(running->state(), InstanceLock::State::held);
        }
        const Finished f = runProgram(runtime.dir.path(), c.display, c.args);
        EXPECT_EQ(f.code, c.code);
        EXPECT_EQ(f.err, c.err);
    }
}

TEST(AgentStart, TheLockOfAnAgentThatIsGoneIsTakenOver) {
    TempDir runtime;
    const QString path = runtime.file(QStringLiteral("nimbrelune.lock"));
    {
        QFile stale(path);  // left by an agent that crashed
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("999999\n");
    }
    // The start gets past the lock and stops only for want of a display.
    const Finished f = runProgram(runtime.dir.path(), std::nullopt);
    EXPECT_EQ(f.code, 1);
    EXPECT_EQ(f.err, "nimbrelune: cannot open the X display (DISPLAY is not set)\n");
    QFile taken(path);
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), QByteArray::number(f.pid) + '\n');
    // Gone again: the next start takes it too.
    EXPECT_EQ(runProgram(runtime.dir.path(), std::nullopt).code, 1);
}

}  // namespace
}  // namespace nb
