#include "platform/Defaults.h"

#include "platform/DefaultsWriter.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <QScopeGuard>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace nb {
namespace {

QString defaultPath() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/nimbrelune/defaults.json");
}

}  // namespace

bool DefaultsValue::operator==(const DefaultsValue& other) const {
    const double* a = asDouble();
    const double* b = other.asDouble();
    if (a && b) return *a == *b || (std::isnan(*a) && std::isnan(*b));
    return v_ == other.v_;
}

std::optional<std::int64_t> DefaultsValue::toInteger() const {
    if (auto i = asInt()) return *i;
    if (auto b = asBool()) return *b ? 1 : 0;
    if (auto d = asDouble()) {
        if (!std::isfinite(*d) || std::fabs(*d) >= 9.2e18) return std::nullopt;
        return std::int64_t(*d);
    }
    return std::nullopt;
}

std::optional<bool> DefaultsValue::toBool() const {
    if (auto b = asBool()) return *b;
    if (auto i = asInt()) return *i != 0;
    if (auto d = asDouble()) return std::isfinite(*d) ? std::optional<bool>(*d != 0) : std::nullopt;
    return std::nullopt;
}

Defaults& Defaults::shared() {
    static Defaults* instance = [] {
        auto* d = new Defaults(defaultPath());
        d->load();
        if (auto* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, d, &Defaults::flush);
        // The writer's thread ends with the process: whatever a turn handed it reaches the file first.
        std::atexit([] { Defaults::shared().flush(); });
        return d;
    }();
    return *instance;
}

QString Defaults::sharedFilePath() { return defaultPath(); }

std::unique_ptr<Defaults> Defaults::inMemory() { return std::unique_ptr<Defaults>(new Defaults(QString())); }

std::unique_ptr<Defaults> Defaults::atFile(const QString& path) {
    std::unique_ptr<Defaults> d(new Defaults(path));
    d->load();
    return d;
}

Defaults::Defaults(QString path) : path_(std::move(path)) {}

Defaults::~Defaults() { flush(); }  // the writer then ends its thread

namespace {

// The settings file's bytes: nothing with the reason when it is not a regular file of a size a
// settings file can have (a pipe would block the start, a device read without end), or cannot be
// read. Opened without blocking and measured after opening, so the file checked is the file read.
struct FileBytes {
    std::optional<QByteArray> bytes;
    bool missing = false;
    QString whyNot;
};

FileBytes readSettingsFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT && !QFileInfo(path).isSymLink()) return {std::nullopt, true, {}};
        return {std::nullopt, false, QStringLiteral("it cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)))};
    }
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return {std::nullopt, false, QStringLiteral("it cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)))};
    if (!S_ISREG(info.st_mode)) return {std::nullopt, false, QStringLiteral("it is not a regular file")};
    if (info.st_size > Defaults::maxFileBytes)
        return {std::nullopt, false,
                QStringLiteral("it holds %1 bytes, more than the %2 a settings file can").arg(info.st_size).arg(Defaults::maxFileBytes)};
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {std::nullopt, false, QStringLiteral("it cannot be read: %1").arg(file.errorString())};
    // Bounded also when the file grows while it is read.
    QByteArray bytes = file.read(Defaults::maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, false, QStringLiteral("it cannot be read: %1").arg(file.errorString())};
    if (bytes.size() > Defaults::maxFileBytes)
        return {std::nullopt, false, QStringLiteral("it holds more than the %1 bytes a settings file can").arg(Defaults::maxFileBytes)};
    return {std::move(bytes), false, {}};
}

}  // namespace

void Defaults::load() {
    removeInterruptedWrites();
    FileBytes file = readSettingsFile(path_);
    if (file.missing) return;  // a first start
    // Any other failure leaves the file alone, and it is never written through.
    if (!file.bytes) return refuseWrites(file.whyNot);
    try {
        DefaultsFileContents contents = decodeDefaultsFile(*file.bytes);
        values_ = std::move(contents.values);
        for (const QString& value : contents.damaged)
            logLine(QStringLiteral("Nimbrelune: settings value %1 set aside under its key plus \"_corrupt\"").arg(value));
        if (!contents.unplaced.isEmpty()) keepCopy(*file.bytes, contents.unplaced.join(QStringLiteral(", ")));
    } catch (const std::exception& e) {
        // Never overwrite what the user had: move it aside and start empty.
        const QString aside = quarantineName();
        if (!QFile::rename(path_, aside))
            return refuseWrites(
                QStringLiteral("it is unreadable (%1) and cannot be moved to %2").arg(QString::fromUtf8(e.what()), aside));
        quarantinedPath_ = aside;
        logLine(QStringLiteral("Nimbrelune: settings file unreadable (%1), moved to %2")
                    .arg(QString::fromUtf8(e.what()), quarantinedPath_));
    }
}

void Defaults::keepCopy(const QByteArray& bytes, const QString& where) {
    // The damage belongs to no key: the file's bytes are kept whole beside it before the next
    // write replaces it with the values that were read.
    const QString aside = quarantineName();
    const int fd = ::open(QFile::encodeName(aside).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    QFile copy;
    const bool kept = fd >= 0 && copy.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) &&
                      copy.write(bytes) == bytes.size() && copy.flush() && ::fsync(fd) == 0;
    if (fd >= 0 && !copy.isOpen()) ::close(fd);
    if (!kept) {
        // The values read stay in use; the file, the only whole copy, is not written over.
        writable_ = false;
        logLine(QStringLiteral("Nimbrelune: settings file %1 is left as it is, since it is damaged (%2) and cannot be "
                               "copied to %3; changes will not be saved")
                    .arg(path_, where, aside));
        return;
    }
    quarantinedPath_ = aside;
    logLine(QStringLiteral("Nimbrelune: settings file damaged (%1), its readable values read and a copy kept at %2")
                .arg(where, aside));
}

void Defaults::removeInterruptedWrites() const {
    // A write goes to "<name>.XXXXXX" beside the file and is renamed over it; a kill in between
    // leaves that temporary file behind.
    const QFileInfo info(path_);
    const QRegularExpression temporary(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(info.fileName())));
    QDirIterator it(info.absolutePath(), QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    while (it.hasNext()) {
        const QFileInfo leftover = it.nextFileInfo();
        if (temporary.match(leftover.fileName()).hasMatch()) QFile::remove(leftover.filePath());
    }
}

QString Defaults::quarantineName() const {
    // Unique even for two set asides within one second.
    const QString stem =
        path_ + QStringLiteral(".corrupt-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem;
    for (int n = 2; QFileInfo(name).exists() || QFileInfo(name).isSymLink(); ++n)
        name = stem + QLatin1Char('-') + QString::number(n);
    return name;
}

void Defaults::refuseWrites(const QString& why) {
    writable_ = false;
    values_.clear();
    logLine(QStringLiteral("Nimbrelune: settings file %1 is left as it is, since %2; changes will not be saved")
                .arg(path_, why));
}

std::optional<DefaultsValue> Defaults::value(const QString& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool Defaults::contains(const QString& key) const { return values_.count(key) != 0; }

std::optional<QByteArray> Defaults::data(const QString& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.asData()) return std::nullopt;
    return *it->second.asData();
}

std::optional<QString> Defaults::string(const QString& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.asString()) return std::nullopt;
    return *it->second.asString();
}

void Defaults::set(const QString& key, DefaultsValue value) {
    values_.insert_or_assign(key, std::move(value));
    scheduleWrite(key);
    emit changed(key);
}

void Defaults::remove(const QString& key) {
    if (values_.erase(key) == 0) return;
    scheduleWrite(key);
    emit changed(key);
}

void Defaults::scheduleWrite(const QString& key) {
    if (path_.isEmpty()) return;
    pendingKeys_.insert(key);
    if (writeScheduled_) return;
    writeScheduled_ = true;
    // Without an event loop (command-line modes) the write waits for flush() or destruction.
    if (QCoreApplication::instance())
        QTimer::singleShot(0, this, [this] {
            writeScheduled_ = false;
            handOver();
        });
}

void Defaults::handOver() {
    if (pendingKeys_.empty() || path_.isEmpty() || !writable_) return;
    DefaultsWriter::Changes changes;
    if (!writer_) {
        // The writer's first write holds every value, those loaded as well as those changed.
        writer_ = std::make_unique<DefaultsWriter>(path_);
        for (const auto& [key, value] : values_) changes.emplace(key, value);
    } else {
        for (const QString& key : pendingKeys_) {
            const auto it = values_.find(key);
            changes.emplace(key, it == values_.end() ? std::nullopt : std::optional(it->second));
        }
    }
    pendingKeys_.clear();
    writer_->hand(std::move(changes));
}

void Defaults::flush() {
    handOver();
    if (writer_) writer_->wait();
}

}  // namespace nb
