// The agent started on a settings file far larger than a person makes (a long list under one key,
// and more brain-dump items and habits than are real, with the most notes the wall keeps or one
// more) still answers SIGTERM: it ends, saving the file, with the oversized records kept aside and
// every other value as it was.
// Skipped without a display.
#include "notes/CustomizationWriter.h"
#include "platform/Defaults.h"
#include "platform/Json.h"
#include "platform/StoredRecord.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <memory>
#include <vector>
#include <utility>

namespace nb {
namespace {

// A data value holding the JSON array of `count` objects made by `item`.
template <class Item>
QByteArray record(int count, Item item) {
    json::Json list = json::Json::array();
    for (int i = 0; i < count; ++i) list.push_back(item(i));
    return json::dump(list);
}

QString uuid(int i) { return QStringLiteral("00000000-0000-0000-0000-%1").arg(i, 12, 10, QLatin1Char('0')); }

// The agent started on the seeded settings file and ended by SIGTERM while its start-up is under
// way; the settings file as it left it.
std::unique_ptr<Defaults> endedOnSigterm(const TempDir& home, const std::map<QString, DefaultsValue>& seeded) {
    const QString path = home.file(QStringLiteral("config/nimbrelune/defaults.json"));
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encodeDefaultsFile(seeded));
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Private folders: the settings above, and a lock of its own beside any agent already running.
    const std::pair<const char*, const char*> folders[] = {{"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
                                                           {"XDG_CACHE_HOME", "cache"}, {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto& [variable, folder] : folders) {
        EXPECT_TRUE(QDir().mkpath(home.file(QLatin1String(folder))));
        // Qt refuses a runtime folder others may read, and the single-instance lock then falls back to a shared one.
        QFile(home.file(QLatin1String(folder)))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QLatin1String(variable), home.file(QLatin1String(folder)));
    }
    env.insert(QStringLiteral("NB_NO_PAUSE"), QStringLiteral("1"));
    QProcess agent;
    agent.setProcessEnvironment(env);
    agent.start(QStringLiteral(NB_AGENT_EXECUTABLE), {});
    if (!agent.waitForStarted(30000)) {
        ADD_FAILURE() << "the agent did not start";
        return nullptr;
    }
    // While the start-up is under way.
    agent.waitForFinished(1000);
    if (agent.state() != QProcess::Running) {
        ADD_FAILURE() << agent.readAllStandardError().toStdString();
        return nullptr;
    }
    ::kill(pid_t(agent.processId()), SIGTERM);
    // Generous for a loaded machine; reading the long list alone took the old start-up 48 s.
    const bool ended = agent.waitForFinished(25000);
    if (!ended) agent.kill();
    EXPECT_TRUE(ended) << "SIGTERM unanswered";
    EXPECT_EQ(agent.exitStatus(), QProcess::NormalExit) << agent.readAllStandardError().toStdString();
    return Defaults::atFile(path);
}

TEST(AgentOnLargeSettings, EndsOnSigtermAndKeepsTheFile) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    DefaultsValue::Array longList;
    for (int i = 0; i < 400000; ++i) longList.emplace_back(DefaultsValue::Dict{{QStringLiteral("n"), DefaultsValue(i)}});
    const QByteArray dump = record(100000, [](int i) {
        return json::Json{{"id", uuid(i).toStdString()}, {"text", "item"}, {"horizon", "week"}, {"createdAt", 7e8}};
    });
    const QByteArray habits = record(10000, [](int i) {
        return json::Json{{"id", uuid(i).toStdString()}, {"name", "habit"}, {"kind", "build"}};
    });
    // The most notes the wall keeps, which the agent takes, and one more, which it sets aside.
    const int keptNotes = int(CustomizationWriter::notesBound.items);
    for (const int noteCount : {keptNotes, keptNotes + 1}) {
        SCOPED_TRACE(noteCount);
        const QByteArray notes = record(noteCount, [](int i) {
            return json::Json{{"id", uuid(i).toStdString()}, {"text", "note"}, {"slot", i % 9}};
        });
        const std::map<QString, DefaultsValue> seeded{
            {QStringLiteral("nimbrelune_long_list"), DefaultsValue(longList)},
            {QStringLiteral("nimbrelune_brain_dump"), DefaultsValue(dump)},
            {QStringLiteral("nimbrelune_habits"), DefaultsValue(habits)},
            {CustomizationWriter::notesKey, DefaultsValue(notes)},
            {QStringLiteral("nimbrelune_audio_react"), DefaultsValue(false)},
        };
        TempDir home;
        const std::unique_ptr<Defaults> saved = endedOnSigterm(home, seeded);
        ASSERT_TRUE(saved);
        EXPECT_TRUE(saved->quarantinedFilePath().isEmpty());
        EXPECT_EQ(saved->value(QStringLiteral("nimbrelune_audio_react")), DefaultsValue(false));
        EXPECT_EQ(saved->value(QStringLiteral("nimbrelune_long_list")), DefaultsValue(longList));
        // Too many to be real: each record is kept whole, aside as damaged data is once start-up got
        // that far, else still at its key (a signal during start-up ends the agent before it saves).
        std::vector<std::pair<QString, const QByteArray*>> aside = {{QStringLiteral("nimbrelune_brain_dump"), &dump},
                                                                    {QStringLiteral("nimbrelune_habits"), &habits}};
        if (noteCount > keptNotes) aside.emplace_back(CustomizationWriter::notesKey, &notes);
        for (const auto& [key, bytes] : aside)
            EXPECT_TRUE(saved->data(stored::corruptKey(key)) == *bytes || saved->data(key) == *bytes) << key.toStdString();
        if (noteCount > keptNotes) continue;
        // The notes the wall keeps stay at their key, every one (a save may have written them anew).
        EXPECT_FALSE(saved->data(stored::corruptKey(CustomizationWriter::notesKey)));
        const std::optional<QByteArray> kept = saved->data(CustomizationWriter::notesKey);
        ASSERT_TRUE(kept);
        EXPECT_EQ(json::parse(*kept).size(), std::size_t(keptNotes));
    }
}

}  // namespace
}  // namespace nb
