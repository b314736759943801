// The agent started on a settings file far larger than a person makes (a long list under one key,
// and more brain-dump items, habits and notes than are real) still answers SIGTERM: it ends,
// saving the file, with the oversized records kept aside and every other value as it was.
// Skipped without a display.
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

TEST(AgentOnLargeSettings, EndsOnSigtermAndKeepsTheFile) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    TempDir home;
    const QString path = home.file(QStringLiteral("config/nimbrelune/defaults.json"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));

    DefaultsValue::Array longList;
    for (int i = 0; i < 400000; ++i) longList.emplace_back(DefaultsValue::Dict{{QStringLiteral("n"), DefaultsValue(i)}});
    const QByteArray dump = record(100000, [](int i) {
        return json::Json{{"id", uuid(i).toStdString()}, {"text", "item"}, {"horizon", "week"}, {"createdAt", 7e8}};
    });
    const QByteArray habits = record(10000, [](int i) {
        return json::Json{{"id", uuid(i).toStdString()}, {"name", "habit"}, {"kind", "build"}};
    });
    const QByteArray notes = record(10000, [](int i) {
        return json::Json{{"id", uuid(i).toStdString()}, {"text", "note"}, {"slot", i % 9}};
    });
    const std::map<QString, DefaultsValue> seeded{
        {QStringLiteral("nimbrelune_long_list"), DefaultsValue(longList)},
        {QStringLiteral("nimbrelune_brain_dump"), DefaultsValue(dump)},
        {QStringLiteral("nimbrelune_habits"), DefaultsValue(habits)},
        {QStringLiteral("nimbrelune_notes"), DefaultsValue(notes)},
        {QStringLiteral("nimbrelune_audio_react"), DefaultsValue(false)},
    };
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encodeDefaultsFile(seeded));
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Private folders: the settings above, and a lock of its own beside any agent already running.
    const std::pair<const char*, const char*> folders[] = {{"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
                                                           {"XDG_CACHE_HOME", "cache"}, {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto& [variable, folder] : folders) {
        ASSERT_TRUE(QDir().mkpath(home.file(QLatin1String(folder))));
        env.insert(QLatin1String(variable), home.file(QLatin1String(folder)));
    }
    env.insert(QStringLiteral("NB_NO_PAUSE"), QStringLiteral("1"));
    QProcess agent;
    agent.setProcessEnvironment(env);
    agent.start(QStringLiteral(NB_AGENT_EXECUTABLE), {});
    ASSERT_TRUE(agent.waitForStarted(30000));
    // While the start-up is under way.
    agent.waitForFinished(1000);
    ASSERT_EQ(agent.state(), QProcess::Running) << agent.readAllStandardError().toStdString();
    ::kill(pid_t(agent.processId()), SIGTERM);
    // Generous for a loaded machine; reading the long list alone took the old start-up 48 s.
    const bool ended = agent.waitForFinished(25000);
    if (!ended) agent.kill();
    ASSERT_TRUE(ended) << "SIGTERM unanswered";
    EXPECT_EQ(agent.exitStatus(), QProcess::NormalExit);

    auto saved = Defaults::atFile(path);
    EXPECT_TRUE(saved->quarantinedFilePath().isEmpty());
    EXPECT_EQ(saved->value(QStringLiteral("nimbrelune_audio_react")), DefaultsValue(false));
    EXPECT_EQ(saved->value(QStringLiteral("nimbrelune_long_list")), DefaultsValue(longList));
    // Too many to be real: each record is kept whole, aside as damaged data is once start-up got
    // that far, else still at its key (a signal during start-up ends the agent before it saves).
    const std::pair<const char*, const QByteArray*> records[] = {
        {"nimbrelune_brain_dump", &dump}, {"nimbrelune_habits", &habits}, {"nimbrelune_notes", &notes}};
    for (const auto& [key, bytes] : records) {
        const QString name = QLatin1String(key);
        EXPECT_TRUE(saved->data(stored::corruptKey(name)) == *bytes || saved->data(name) == *bytes) << key;
    }
}

}  // namespace
}  // namespace nb
