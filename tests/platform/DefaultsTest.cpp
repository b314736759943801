/*
 * Checks the settings store and its JSON file: what is written and when, and what happens to a
 * file that is damaged, oversized or cannot be read. A typical test writes bytes to a temporary
 * path, opens a Defaults on it, changes a value, flushes and reads the file again, often through a
 * second Defaults. Changes wait for the end of the event loop's turn and are then written by
 * another thread, so tests call processEvents() and flush() before looking at the file. Damage
 * should cost as little as possible, and the old bytes must remain somewhere.
 */
#include "platform/Defaults.h"

#include "platform/Log.h"

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using nb::Defaults;
using nb::DefaultsValue;

namespace {

// Uses EXPECT because ASSERT returns without a value and so needs a void function. A file that
// cannot be opened records a failure and reads as empty.
QByteArray readAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Must be created before the Defaults under test, since damage is logged while the file loads. The
// sink holds a pointer to this object, so the destructor takes it out. It clears the sink and does
// not restore an earlier one, so captures must not be nested.
struct LogCapture {
    QStringList lines;
    LogCapture() { nb::setLogSink([this](const QString& line) { lines << line; }); }
    ~LogCapture() { nb::setLogSink(nullptr); }
};

// Replaces any earlier content. The file is closed on return, so the bytes are there for whoever
// opens the path next.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Counts the times a file is put in place in its folder (created there, or renamed over what was
// there), as the kernel reports them: each is one write of the whole file.
class FileReplacements {
public:
    // The watch is on the folder, because a rename puts a new file under the name and a watch on
    // the old file would not follow it. The folder must exist already, and writes made before this
    // point are not counted.
    explicit FileReplacements(const QString& path)
        : name_(QFile::encodeName(QFileInfo(path).fileName())), fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(::inotify_add_watch(fd_, QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                                      IN_CREATE | IN_MOVED_TO),
                  0);
    }
    ~FileReplacements() { ::close(fd_); }

    // Takes in the events waiting now and returns the total since construction, so a later call
    // never gives less. The descriptor does not block: with nothing waiting, read() returns −1 and
    // the loop ends.
    int count() {
        // The buffer is read as inotify_event records, so it needs their alignment.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // Events for other names in the folder, such as a temporary file's creation, are
                // passed over. The kernel pads the name with zero bytes, and the comparison stops
                // at the first.
                if (event->len > 0 && name_ == event->name) ++count_;
                // Records vary in length: the padded name follows the fixed part, and `len`
                // includes the padding.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count_;
    }
    // The count once it reaches `n`, or after ten seconds: the writer's thread puts the file in place.
    int awaited(int n) {
        // Each round waits at most 100 ms, so 100 rounds make up the ten seconds. An event for
        // another file also ends a wait early, and count() then decides whether to go on.
        for (int tries = 0; count() < n && tries < 100; ++tries) {
            pollfd ready{fd_, POLLIN, 0};
            ::poll(&ready, 1, 100);
        }
        return count();
    }

private:
    QByteArray name_;
    int fd_;
    int count_ = 0;
};

}  // namespace

TEST(Defaults, EveryKindSurvivesTheFile) {
    TempDir tmp;
    const QString path = tmp.file("d/defaults.json");
    DefaultsValue::Dict dict{{"n", DefaultsValue(7)}, {"s", DefaultsValue("x")}};
    // The length is given because the bytes begin with a zero; without it the array would be
    // empty.
    DefaultsValue::Array array{DefaultsValue(true), DefaultsValue(2.5), DefaultsValue(QByteArray("\0\1", 2))};
    {
        // This first Defaults ends with its block, so the values below can come from nowhere but
        // the file.
        auto d = Defaults::atFile(path);
        d->set("b", true);
        // Two to the power of 40 does not fit in 32 bits, so a narrowing on the way out or back
        // would show.
        d->set("i", std::int64_t(1) << 40);
        d->set("one", 1.0);  // a double that looks like an integer stays a double
        d->set("s", QStringLiteral("Grüße 🌙"));
        d->set("data", QByteArray("{\"a\":1}"));
        d->set("arr", array);
        d->set("dict", dict);
        d->flush();
    }
    auto d = Defaults::atFile(path);
    EXPECT_EQ(d->value("b"), DefaultsValue(true));
    EXPECT_EQ(d->value("i"), DefaultsValue(std::int64_t(1) << 40));
    ASSERT_TRUE(d->value("one"));
    EXPECT_EQ(d->value("one")->kind(), DefaultsValue::Kind::Double);
    EXPECT_EQ(d->string("s"), QStringLiteral("Grüße 🌙"));
    EXPECT_EQ(d->data("data"), QByteArray("{\"a\":1}"));
    EXPECT_EQ(d->value("arr"), DefaultsValue(array));
    EXPECT_EQ(d->value("dict"), DefaultsValue(dict));
}

TEST(Defaults, DataAndTextReadsAreStrictByKind) {
    auto d = Defaults::inMemory();
    d->set("str", QStringLiteral("1"));
    d->set("data", QByteArray("x"));
    EXPECT_FALSE(d->data("str"));  // a string is not data
    EXPECT_FALSE(d->string("data"));
    EXPECT_EQ(d->string("str"), QStringLiteral("1"));
    EXPECT_EQ(d->data("data"), QByteArray("x"));
}

TEST(Defaults, FileIsPrivateAndTaggedByKind) {
    TempDir tmp;
    const QString path = tmp.file("defaults.json");
    auto d = Defaults::atFile(path);
    d->set("k", 3);
    d->flush();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Only the owner may read or write the file, whatever else its folder allows.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(nb::decodeDefaultsFile(readAll(path)).values.at("k"), DefaultsValue(3));
    EXPECT_TRUE(readAll(path).contains("\"int\""));
}

TEST(Defaults, WritesInOneTurnCoalesce) {
    TempDir tmp;
    const QString path = tmp.file("defaults.json");
    // The watch starts before the store is opened, so no write can slip past the count.
    FileReplacements written(path);
    auto d = Defaults::atFile(path);
    for (int i = 0; i < 50; ++i) d->set("k", i);
    EXPECT_EQ(written.count(), 0) << "nothing is written before the turn ends";
    QCoreApplication::processEvents();
    EXPECT_EQ(written.awaited(1), 1) << "the turn's end writes the file, on the writer's thread";
    // A second store reads the file while the first is still open. It finds 49, the last of the
    // fifty values, so the single write carried the final state.
    EXPECT_EQ(Defaults::atFile(path)->value("k"), DefaultsValue(49));

    // Nothing is left pending: neither another turn nor a flush writes the file again.
    QCoreApplication::processEvents();
    d->flush();
    EXPECT_EQ(written.count(), 1);
    // A removal and an addition in one turn make one write, taking the count from 1 to 2.
    d->remove("k");
    d->set("j", 1);
    d->flush();
    EXPECT_EQ(written.count(), 2) << "a flush writes the turn's changes at once";
    // Gives the write scheduled by the two changes its turn, although the flush has already done
    // its work.
    QCoreApplication::processEvents();
    d->flush();  // returns once the writer is done
    EXPECT_EQ(written.count(), 2) << "and the turn's scheduled write finds nothing left";
}

TEST(Defaults, WhatATurnHandedOverIsInTheFileWhenTheDomainEnds) {
    TempDir tmp;
    const QString path = tmp.file("defaults.json");
    auto d = Defaults::atFile(path);
    const QByteArray large(4 << 20, 'n');  // long enough to be written still as the domain ends
    d->set("notes", large);
    QCoreApplication::processEvents();
    // No turn follows this change, so the destructor itself has to hand it over, after the large
    // write that may still be running.
    d->set("k", 2);
    // Destruction must wait for the writer, because the file is read on the very next line.
    d.reset();
    const auto values = nb::decodeDefaultsFile(readAll(path)).values;
    EXPECT_EQ(values.at("notes"), DefaultsValue(large));
    EXPECT_EQ(values.at("k"), DefaultsValue(2));
}

TEST(Defaults, TheFileIsOneEncodingOfEveryValueAfterEachTurn) {
    // Keys whose order differs between UTF-16 and UTF-8 (U+FF21 and U+1F319), a key to escape, and
    // every kind; changed, removed and added one turn after another.
    const QString fullWidth = QStringLiteral("\uFF21"), moon = QStringLiteral("\U0001F319");
    // The quotes and the line break have to be escaped in the key, not just in values.
    const QString quoted = QStringLiteral("say \"hi\"\n");
    // The steps all act on one store, so each expected text is the result of that step and the
    // ones before it.
    const std::vector<std::pair<const char*, std::function<void(Defaults&)>>> turns = {
        {"every kind",
         [&](Defaults& d) {
             d.set(fullWidth, 1);
             d.set(moon, QStringLiteral("night"));
             d.set(quoted, QByteArray("\0\xff", 2));
             d.set("arr", DefaultsValue::Array{DefaultsValue(QByteArray("x")), DefaultsValue(0.5)});
             d.set("dict", DefaultsValue::Dict{{moon, DefaultsValue(true)}});
             // JSON has no form for NaN, so the number is written as null and its tag still says
             // it is a double.
             d.set("nan", std::numeric_limits<double>::quiet_NaN());
         }},
        {"one changed", [&](Defaults& d) { d.set(moon, QByteArray("day")); }},
        {"one removed", [&](Defaults& d) { d.remove(fullWidth); }},
        {"one back", [&](Defaults& d) { d.set(fullWidth, 2); }},
    };
    // The keys stand in the order of their UTF-8 bytes: U+FF21 begins with EF and U+1F319 with F0,
    // so the letter comes first. In UTF-16 the moon begins with the surrogate D83C, which is less
    // than FF21, and the order would be reversed.
    const QByteArray expected[] = {
        R"({"arr":{"array":[{"data":"eA=="},{"double":0.5}]},"dict":{"dict":{"🌙":{"bool":true}}},)"
        R"("nan":{"double":null},"say \"hi\"\n":{"data":"AP8="},"Ａ":{"int":1},"🌙":{"string":"night"}})",
        R"({"arr":{"array":[{"data":"eA=="},{"double":0.5}]},"dict":{"dict":{"🌙":{"bool":true}}},)"
        R"("nan":{"double":null},"say \"hi\"\n":{"data":"AP8="},"Ａ":{"int":1},"🌙":{"data":"ZGF5"}})",
        R"({"arr":{"array":[{"data":"eA=="},{"double":0.5}]},"dict":{"dict":{"🌙":{"bool":true}}},)"
        R"("nan":{"double":null},"say \"hi\"\n":{"data":"AP8="},"🌙":{"data":"ZGF5"}})",
        R"({"arr":{"array":[{"data":"eA=="},{"double":0.5}]},"dict":{"dict":{"🌙":{"bool":true}}},)"
        R"("nan":{"double":null},"say \"hi\"\n":{"data":"AP8="},"Ａ":{"int":2},"🌙":{"data":"ZGF5"}})",
    };
    TempDir tmp;
    const QString path = tmp.file("defaults.json");
    auto d = Defaults::atFile(path);
    for (std::size_t i = 0; i < turns.size(); ++i) {
        turns[i].second(*d);
        QCoreApplication::processEvents();
        // The turn hands the change to the writer, and the flush waits until it is in the file.
        d->flush();
        EXPECT_EQ(readAll(path), expected[i]) << turns[i].first;
        // Decoding and encoding again gives the same bytes, so equal values have one text however
        // they came about.
        EXPECT_EQ(nb::encodeDefaultsFile(nb::decodeDefaultsFile(readAll(path)).values), expected[i]) << turns[i].first;
    }
}

TEST(Defaults, UnreadableFileIsSetAsideNotOverwritten) {
    // No member in it can be read.
    const QByteArray cases[] = {"not json", "[1, 2]", "", "{\"k\": {\"int\": 3}", "{\"k\" {\"int\": 3}}",
                                "{\"k\": }", "{\"\xff\": {\"int\": 3}}", "{\"k\": {\"int\": 3} x {\"bool\": true}}"};
    // An empty file counts as damage here, unlike a missing one, which starts an empty store with
    // nothing set aside.
    for (const QByteArray& bytes : cases) {
        TempDir tmp;
        const QString path = tmp.file("defaults.json");
        writeAll(path, bytes);
        auto d = Defaults::atFile(path);
        EXPECT_FALSE(d->contains("k")) << bytes.constData();
        // Fatal, because the path is opened on the next line.
        ASSERT_FALSE(d->quarantinedFilePath().isEmpty()) << bytes.constData();
        EXPECT_EQ(readAll(d->quarantinedFilePath()), bytes);
        d->set("k", 1);
        d->flush();
        EXPECT_EQ(readAll(d->quarantinedFilePath()), bytes);  // the user's bytes are kept
    }
}

TEST(Defaults, AnUnreadableValueIsSetAsideAloneAndTheRestIsKept) {
    const QString key = QStringLiteral("nimbrelune_audio_react");
    // Each case is the text of one value. The loop puts it between two good members, so a reader
    // that loses its place fails to find the one after it.
    const QByteArray cases[] = {
        "{\"bool\": \"yes\"}",                                  // wrong value for its kind
        "{\"boolean\": true}",                                  // unknown kind
        "{\"int\": 18446744073709551615}",                      // beyond 64 bits: damage, not a wrapped −1
        "{\"int\": 36893488147419103232}",                      // beyond 64 bits, read as a double
        "{\"array\": [{\"int\": 9223372036854775808}]}",        // within an array
        "{\"data\": \"***\"}",                                  // bad base64
        "{\"string\": \"caf\xe9\"}",                            // bad UTF-8
        "{\"int\": 3, \"double\": 3}",                          // two kinds
        "3",                                                    // no kind
        "{\"int\": 3 4}",                                       // not JSON within
        QByteArray("{\"array\": [").repeated(200) + QByteArray("]}").repeated(200),  // nested past the bound
    };
    const QByteArray notes = QByteArray("[{\"text\": \"keep me\"}]").toBase64();
    for (const QByteArray& value : cases) {
        TempDir tmp;
        const QString path = tmp.file("defaults.json");
        // An earlier copy stands after the value in the file; the new damage replaces it.
        writeAll(path, "{\"nimbrelune_notes\": {\"data\": \"" + notes + "\"}, \"" + key.toUtf8() + "\": " + value +
                           ", \"later\": {\"bool\": false}, \"" + key.toUtf8() + "_corrupt\": {\"int\": 1}}");
        LogCapture log;
        auto d = Defaults::atFile(path);
        // No copy of the file is made, since the damaged text has a key to be kept under.
        EXPECT_TRUE(d->quarantinedFilePath().isEmpty()) << value.constData();
        EXPECT_FALSE(d->contains(key));
        EXPECT_EQ(d->data(key + QStringLiteral("_corrupt")), value) << "the value's own text is kept";
        EXPECT_EQ(d->data(QStringLiteral("nimbrelune_notes")), QByteArray::fromBase64(notes));
        EXPECT_EQ(d->value(QStringLiteral("later")), DefaultsValue(false));
        // One damaged value gives one log line, and that line has to name the key.
        ASSERT_EQ(log.lines.size(), 1);
        EXPECT_TRUE(log.lines[0].contains(key)) << log.lines[0].toStdString();

        // A new value under the damaged key must leave the kept text alone, also after the file
        // has been written and read again.
        d->set(key, true);
        d->flush();
        auto again = Defaults::atFile(path);
        EXPECT_EQ(again->value(key), DefaultsValue(true));
        EXPECT_EQ(again->data(key + QStringLiteral("_corrupt")), value);
        EXPECT_EQ(again->data(QStringLiteral("nimbrelune_notes")), QByteArray::fromBase64(notes));
    }
}

TEST(Defaults, MissingFileStartsEmptyWithoutWriting) {
    TempDir tmp;
    auto d = Defaults::atFile(tmp.file("none/defaults.json"));
    EXPECT_TRUE(d->quarantinedFilePath().isEmpty());
    // With no change made, even an explicit flush must not create the file.
    d->flush();
    EXPECT_FALSE(QFile::exists(tmp.file("none/defaults.json")));
}

TEST(Defaults, NonFiniteDoubleReadsAsNothingAndSurvivesWrites) {
    TempDir tmp;
    const QString path = tmp.file("defaults.json");
    writeAll(path, "{\"seeded\": {\"double\": null}}");
    {
        // There is no flush in this block: the end of the store writes the changes.
        auto d = Defaults::atFile(path);
        d->set("inf", std::numeric_limits<double>::infinity());
        d->set("ok", 1.5);
    }
    // The second round reads what the first one wrote, so null has to become NaN and then null
    // again without loss.
    for (int write = 0; write < 2; ++write) {
        auto d = Defaults::atFile(path);
        EXPECT_TRUE(d->quarantinedFilePath().isEmpty());
        // Stored as null, read back as a NaN, which no store takes as a number.
        for (const char* key : {"inf", "seeded"}) {
            ASSERT_TRUE(d->value(key) && d->value(key)->asDouble()) << key;
            // NaN is not equal to itself, so comparing the values would fail even when all is
            // well.
            EXPECT_TRUE(std::isnan(*d->value(key)->asDouble())) << key;
        }
        EXPECT_EQ(d->value("ok"), DefaultsValue(1.5));
        // The value differs between the rounds, 0 and then 1, so the file is really written again
        // each time.
        d->set("other", write);  // a later write keeps them as they were written
    }
    EXPECT_TRUE(readAll(path).contains("\"seeded\":{\"double\":null}"));
    EXPECT_TRUE(readAll(path).contains("\"inf\":{\"double\":null}"));
}

TEST(Defaults, RemoveAndChangeSignal) {
    auto d = Defaults::inMemory();
    QStringList seen;
    QObject::connect(d.get(), &Defaults::changed, [&](const QString& k) { seen << k; });
    d->set("a", 1);
    d->remove("a");
    d->remove("a");  // nothing to remove: no write, no signal
    EXPECT_FALSE(d->contains("a"));
    // The set gives one signal and the first removal the other. The list is complete without
    // running the event loop, so the signal is sent within the call.
    EXPECT_EQ(seen, QStringList({"a", "a"}));
}

namespace {

// A value under "k" nested `depth` tagged arrays deep.
QByteArray nestedArrays(int depth) {
    // A depth of 2 gives {"k": {"array": [{"array": []}]}}, so the innermost array is empty.
    return "{\"k\": " + QByteArray("{\"array\": [").repeated(depth) + QByteArray("]}").repeated(depth) + "}";
}

// Files without read permission cannot be opened while it lives, also by root: its override of
// file permissions is switched off for the thread.
struct NoPermissionOverride {
    // Version 3 splits the capabilities over two 32-bit blocks, hence the arrays of two. The zero
    // process id means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[2]{};
    NoPermissionOverride() {
        ::syscall(SYS_capget, &header, saved);
        __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
        // Both capabilities have numbers below 32, so they are in the first block. They are
        // removed from the effective set and stay permitted, which is what lets the destructor
        // raise them again without extra rights.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ::syscall(SYS_capset, &header, lowered);
    }
    ~NoPermissionOverride() { ::syscall(SYS_capset, &header, saved); }
};

}  // namespace

TEST(Defaults, DeeplyNestedValueIsSetAsideAlone) {
    TempDir tmp;
    const QString path = tmp.file("defaults.json");
    // Each level adds 13 bytes, so this value is about 1.3 million bytes long. A reader that
    // called itself for every level could run out of stack here.
    const QByteArray deep = QByteArray("{\"array\": [").repeated(100000) + QByteArray("]}").repeated(100000);
    writeAll(path, "{\"k\": " + deep + ", \"other\": {\"int\": 1}}");
    auto d = Defaults::atFile(path);
    EXPECT_TRUE(d->quarantinedFilePath().isEmpty());
    EXPECT_FALSE(d->contains("k"));
    // The text is kept byte for byte, however deep it is.
    EXPECT_EQ(d->data("k_corrupt"), deep);
    EXPECT_EQ(d->value("other"), DefaultsValue(1));
}

TEST(Defaults, NestingWithinTheBoundIsReadAndWrittenCompactly) {
    TempDir tmp;
    const QString path = tmp.file("defaults.json");
    // Forty levels are read normally, while the 200 of the earlier test are set aside, so the
    // bound lies between the two.
    writeAll(path, nestedArrays(40));
    {
        auto d = Defaults::atFile(path);
        ASSERT_TRUE(d->contains("k"));
        // Any change will do: it makes the whole file, with the nested value in it, be written
        // when the block ends.
        d->set("other", 1);
    }
    // An indented file grows with the square of the depth; a compact one stays near its input.
    EXPECT_LT(readAll(path).size(), 2 * nestedArrays(40).size());
    EXPECT_TRUE(Defaults::atFile(path)->contains("k"));
}

TEST(Defaults, TwoSetAsidesInOneSecondKeepBothFiles) {
    TempDir tmp;
    const QString path = tmp.file("defaults.json");
    QStringList aside;
    // The first damaged file has been moved away by the time the second is written, so both use
    // the same path one after the other.
    for (const QByteArray& bytes : {QByteArray("{first"), QByteArray("{second")}) {
        writeAll(path, bytes);
        aside << Defaults::atFile(path)->quarantinedFilePath();
    }
    // A name made from the time alone would be the same twice within a second, and the second
    // rename would replace the first file.
    ASSERT_NE(aside[0], aside[1]);
    EXPECT_EQ(readAll(aside[0]), "{first");
    EXPECT_EQ(readAll(aside[1]), "{second");
}

TEST(Defaults, FileThatCannotBeSetAsideIsNotWrittenOver) {
    TempDir tmp;
    // The set-aside name would pass the longest name a folder entry may have, so the rename fails.
    const QString path = tmp.file(QString(240, QLatin1Char('d')) + QStringLiteral(".json"));
    // The file's own name has 240 + 5 = 245 bytes, within Linux's usual limit of 255. An ending
    // such as ".corrupt-20260101-120000" adds 24 and makes 269, which is too long.
    writeAll(path, "{damaged");
    LogCapture log;
    auto d = Defaults::atFile(path);
    EXPECT_TRUE(d->quarantinedFilePath().isEmpty());
    // With the old bytes still in place and no copy of them, the store must give up saving. The
    // change lives in memory and the flush leaves the file alone.
    d->set("k", 1);
    d->flush();
    EXPECT_EQ(readAll(path), "{damaged");
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].contains(QStringLiteral("will not be saved")));
}

TEST(Defaults, FileThatExistsButCannotBeOpenedIsNotWrittenOver) {
    TempDir tmp;
    const QString path = tmp.file("defaults.json");
    const QByteArray original = nb::encodeDefaultsFile({{"k", DefaultsValue(7)}});
    writeAll(path, original);
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    LogCapture log;
    std::unique_ptr<Defaults> d;
    {
        // The override is lifted just for the load, so the block ends as soon as the store has
        // seen a file it cannot open.
        NoPermissionOverride unreadable;
        d = Defaults::atFile(path);
    }
    // Replacing a file by a rename needs permission on its folder and not on the file, so nothing
    // but the store's own refusal keeps the old content here.
    d->set("other", 1);
    d->flush();
    EXPECT_EQ(readAll(path), original);  // read with the override back on
    ASSERT_FALSE(log.lines.isEmpty());
    EXPECT_TRUE(log.lines.last().contains(path));
}

TEST(Defaults, TemporaryFilesOfAnInterruptedWriteAreRemovedAtStart) {
    TempDir tmp;
    const QString path = tmp.file("defaults.json");
    writeAll(path, nb::encodeDefaultsFile({{"k", DefaultsValue(7)}}));
    // A leftover is the file's name, a dot and six letters or digits. The names kept below each
    // miss that form: a set-aside file, five characters instead of six, another file's name, and a
    // further ending.
    const QStringList leftovers{"defaults.json.a1B2c3", "defaults.json.ZZZZZZ"};
    const QStringList kept{"defaults.json.corrupt-20260101-120000", "defaults.json.a1B2c", "notes.json.a1B2c3",
                           "defaults.json.a1B2c3.txt"};
    for (const QString& name : leftovers + kept) writeAll(tmp.file(name), "x");
    auto d = Defaults::atFile(path);
    EXPECT_EQ(d->value("k"), DefaultsValue(7));
    for (const QString& name : leftovers) EXPECT_FALSE(QFile::exists(tmp.file(name))) << name.toStdString();
    for (const QString& name : kept) EXPECT_TRUE(QFile::exists(tmp.file(name))) << name.toStdString();
}

namespace {

// A realistic settings file's members, each as its key and value text, in file order.
const std::vector<std::pair<QByteArray, QByteArray>> members = {
    {"nimbrelune_scene_index", "{\"int\":12}"},
    {"nimbrelune_audio_react", "{\"bool\":true}"},
    {"nimbrelune_notes", "{\"data\":\"" + QByteArray("[{\"text\":\"keep me\"}]").toBase64() + "\"}"},
    {"nimbrelune_light_network_design", "{\"data\":\"" + QByteArray("{\"nodes\":[1,2]}").toBase64() + "\"}"},
    {"nimbrelune_cycle_pack", "{\"string\":\"say \\\"hi\\\", \\\"k\\\":{\\\"int\\\":1}\"}"},
    {"nimbrelune_excluded_scenes", "{\"array\":[{\"int\":3},{\"int\":4}]}"},
    {"nimbrelune_quick_keys", "{\"dict\":{\"a\":{\"int\":1},\"b\":{\"double\":2.5}}}"},
    {"nimbrelune_brain_dump", "{\"data\":\"" + QByteArray("[{\"title\":\"call\"}]").toBase64() + "\"}"},
};

QByteArray fileOf(const std::vector<std::pair<QByteArray, QByteArray>>& list) {
    QByteArray text = "{";
    // A comma goes before each member but the first, which is recognised by the text still being
    // the single brace. No spaces are added, and the tests below count on that when they work out
    // positions.
    for (const auto& [key, value] : list) text += (text.size() > 1 ? "," : "") + ("\"" + key + "\":" + value);
    return text + "}";
}

}  // namespace

TEST(Defaults, OneDamagedByteLeavesEveryOtherValueReadable) {
    const QByteArray intact = fileOf(members);
    const auto expected = nb::decodeDefaultsFile(intact).values;
    // All keys must be distinct and readable before any damage, or the comparisons below would
    // test fewer members than listed.
    ASSERT_EQ(expected.size(), members.size());
    // Where each member's text (with the comma after it) ends in the file.
    std::vector<qsizetype> ends;
    // First collects where each member begins. Dropping the first start and adding the file's size
    // turns the start of each member into the end of the one before it.
    for (const auto& member : members) ends.push_back(intact.indexOf("\"" + member.first + "\""));
    ends.erase(ends.begin());
    ends.push_back(intact.size());
    // Four of these characters carry structure in JSON and one does not. Each is tried at every
    // position of the file, save where it already stands.
    for (const char damage : {'x', '"', '{', '}', ','}) {
        for (qsizetype at = 0; at < intact.size(); ++at) {
            if (intact[at] == damage) continue;
            QByteArray bytes = intact;
            bytes[at] = damage;
            // Finds the member that holds the damaged byte. The first byte of the second member
            // equals ends[0], and upper_bound then gives 1; the comma before it still gives 0. The
            // opening brace counts to the first member and the closing one to the last.
            const std::size_t hit = std::upper_bound(ends.begin(), ends.end(), at) - ends.begin();
            const QString hitKey = QString::fromUtf8(members[std::min(hit, members.size() - 1)].first);
            const std::string where = "'" + std::string(1, damage) + "' at " + std::to_string(at) + ": " + bytes.toStdString();
            nb::DefaultsFileContents read;
            // Damage has to be reported in the result: the decoder must not throw for any of these
            // files.
            ASSERT_NO_THROW(read = nb::decodeDefaultsFile(bytes)) << where;
            for (const auto& [key, value] : expected) {
                if (key == hitKey) continue;
                EXPECT_EQ(read.values.count(key) ? read.values.at(key) : DefaultsValue(false), value)
                    << key.toStdString() << ", " << where;
            }
            // The damaged value is read, or kept aside under its key or in a copy of the file, and
            // the copy under its key holds no other member.
            const QString aside = hitKey + QStringLiteral("_corrupt");
            // Damage inside a key leaves a readable value under a different name, and that counts
            // as kept too.
            const bool renamed = std::any_of(read.values.begin(), read.values.end(), [&](const auto& entry) {
                return !expected.count(entry.first) && !entry.first.endsWith(QStringLiteral("_corrupt"));
            });
            EXPECT_TRUE(read.values.count(hitKey) || read.values.count(aside) || !read.unplaced.isEmpty() || renamed)
                << where;
            if (read.values.count(aside) && read.values.at(aside).asData()) {
                // Text set aside for one key must end where its member ends. Finding another
                // member's key in it would mean that the reader had swallowed a good neighbour.
                for (const auto& member : members)
                    EXPECT_FALSE(read.values.at(aside).asData()->contains(member.first)) << where;
            }
        }
    }
}

TEST(Defaults, ADamagedQuoteIsKeptAloneAndTheFileStaysInPlace) {
    // The quote before a kind (the value keeps its key), and the quote that opens a key (no key can
    // keep it: a copy of the file is kept beside it).
    struct Case {
        QByteArray damagedKey;
        // True when the whole file is expected to be copied, because the damaged member no longer
        // has a key to be kept under.
        bool copied;
    };
    for (const Case& c : {Case{"nimbrelune_audio_react", false}, Case{"nimbrelune_notes", true}}) {
        TempDir tmp;
        const QString path = tmp.file("defaults.json");
        QByteArray bytes = fileOf(members);
        // From the key's opening quote it is the key's length plus 4 to the quote before the kind:
        // past the opening quote, the key, the closing quote, the colon and the brace. The value
        // then reads {xbool":true}, as expected below.
        const qsizetype at = c.copied ? bytes.indexOf("\"" + c.damagedKey + "\"")
                                      : bytes.indexOf("\"" + c.damagedKey + "\"") + c.damagedKey.size() + 4;
        bytes[at] = 'x';
        writeAll(path, bytes);
        LogCapture log;
        auto d = Defaults::atFile(path);
        EXPECT_EQ(readAll(path), bytes) << "the file is not moved";
        ASSERT_EQ(log.lines.size(), 1) << log.lines.join('\n').toStdString();
        const QString key = QString::fromUtf8(c.damagedKey);
        EXPECT_FALSE(d->contains(key));
        for (const auto& member : members) {
            if (member.first != c.damagedKey) {
                EXPECT_TRUE(d->contains(QString::fromUtf8(member.first))) << member.first.constData();
            }
        }
        if (c.copied) {
            ASSERT_FALSE(d->quarantinedFilePath().isEmpty());
            EXPECT_EQ(readAll(d->quarantinedFilePath()), bytes);
            // With no readable key to name, the log line points to the copy instead.
            EXPECT_TRUE(log.lines[0].contains(d->quarantinedFilePath()));
        } else {
            EXPECT_TRUE(d->quarantinedFilePath().isEmpty());
            EXPECT_EQ(d->data(key + QStringLiteral("_corrupt")), "{xbool\":true}");
            EXPECT_TRUE(log.lines[0].contains(key));
        }
        // A save follows, which the store may do here because everything it could not read has
        // been kept elsewhere.
        d->set(QStringLiteral("nimbrelune_edge_hud"), true);
        d->flush();
        // In the copied case the notes are gone from the file in use and remain in the copy alone;
        // in the other case they come through the save unchanged.
        EXPECT_EQ(Defaults::atFile(path)->data(QStringLiteral("nimbrelune_notes")),
                  c.copied ? std::nullopt : std::optional(QByteArray("[{\"text\":\"keep me\"}]")));
    }
}

TEST(Defaults, OfTwoCopiesOfAKeyTheReadableOneIsUsedAndTheOtherKept) {
    const QByteArray good = "{\"data\":\"" + QByteArray("[{\"text\":\"six notes\"}]").toBase64() + "\"}";
    const QByteArray damaged = "{\"data\":\"@@\"}";
    const QByteArray older = "{\"data\":\"" + QByteArray("[]").toBase64() + "\"}";
    struct Case {
        QByteArray first, second, kept;
    };
    // The first two cases show that the order does not matter when one copy is damaged. In the
    // third both can be read: the later one is used and the earlier one is kept.
    for (const Case& c : {Case{good, damaged, damaged}, Case{damaged, good, damaged}, Case{older, good, older}}) {
        TempDir tmp;
        const QString path = tmp.file("defaults.json");
        writeAll(path, "{\"nimbrelune_notes\":" + c.first + ",\"other\":{\"int\":1},\"nimbrelune_notes\":" + c.second + "}");
        LogCapture log;
        auto d = Defaults::atFile(path);
        EXPECT_EQ(d->data(QStringLiteral("nimbrelune_notes")), "[{\"text\":\"six notes\"}]") << c.first.constData();
        EXPECT_EQ(d->data(QStringLiteral("nimbrelune_notes_corrupt")), c.kept);
        // One line is logged in each case, also when the copy that was put aside was readable.
        EXPECT_EQ(log.lines.size(), 1);
        // Nothing is lost at the next save either.
        d->set(QStringLiteral("other"), 2);
        d->flush();
        // Opening the file again shows that both copies were in it, and not just in the first
        // store's memory.
        auto again = Defaults::atFile(path);
        EXPECT_EQ(again->data(QStringLiteral("nimbrelune_notes")), "[{\"text\":\"six notes\"}]");
        EXPECT_EQ(again->data(QStringLiteral("nimbrelune_notes_corrupt")), c.kept);
    }
}

namespace {

// Runs `check` in a child process that may take at most ten seconds (a load that blocks or reads
// without end fails instead of hanging the test); its exit code, or -1 when it was stopped.
template <class Check>
int inBoundedChild(Check check) {
    // The check runs in a copy of the process, so a hang or an exhausted memory ends the child
    // alone. Failures recorded by the test framework there would not reach the parent, so the
    // check reports through its return value.
    const pid_t child = ::fork();
    // The alarm's signal ends the child when time is up, since nothing handles it. The child
    // leaves through _exit so that it does not run the parent's exit handlers a second time.
    if (child == 0) {
        ::alarm(10);
#if !defined(__SANITIZE_ADDRESS__)
        // Limits the address space to 2 GiB, so a read without end fails to get memory before it
        // burdens the machine. It is left out under the address sanitizer, which reserves far more
        // address space than that for itself.
        const rlimit memory{rlim_t(2) << 30, rlim_t(2) << 30};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit code, so it gives −1, which differs from each code the
    // check returns.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(Defaults, ASpecialOrOversizedFileIsLeftAsItIsAndNeverWrittenThrough) {
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {
        {"a pipe", [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
        {"a link to /dev/zero", [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); }},
        {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }},
        {"a file past the bound", [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // The file begins with a well-formed object, so a reader that looked at the start and
             // ignored the size would find "k" and fail the check.
             f.write("{\"k\":{\"int\":1}}");
             ASSERT_TRUE(f.resize(Defaults::maxFileBytes + 1));  // sparse: no disk taken
         }},
    };
    for (const Case& c : cases) {
        TempDir tmp;
        const QString path = tmp.file("defaults.json");
        c.make(path);
        // lstat describes the link itself and not its target, so a link that was replaced or
        // followed can be told from one left alone.
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);
        // The codes tell the failures apart: 2 when something was read or the file was moved, 3
        // when the log did not hold exactly one line with the path. A −1 means that the load or
        // the save never came back.
        const int result = inBoundedChild([&] {
            LogCapture log;
            auto d = Defaults::atFile(path);
            if (d->contains("k") || !d->quarantinedFilePath().isEmpty()) return 2;
            if (log.lines.size() != 1 || !log.lines[0].contains(path)) return 3;
            // Even a changed value must not be saved here: writing would go into the pipe or
            // through the link, or replace what stands at the path.
            d->set("k", 2);
            d->flush();
            return 0;
        });
        EXPECT_EQ(result, 0) << c.what;
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
        // Putting a new file at the path would give it another inode, so an equal number shows
        // that the same entry is still there.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what << " is still in place, untouched";
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
        EXPECT_EQ(after.st_size, before.st_size) << c.what;
    }
}
