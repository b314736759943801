#include "platform/Defaults.h"

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/StoredRecord.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace nb {
namespace {

using json::Json;

Json tagged(const DefaultsValue& v);

Json taggedArray(const DefaultsValue::Array& a) {
    Json out = Json::array();
    for (const auto& e : a) out.push_back(tagged(e));
    return out;
}

Json taggedDict(const DefaultsValue::Dict& d) {
    Json out = Json::object();
    for (const auto& [k, e] : d) out[k.toStdString()] = tagged(e);
    return out;
}

Json tagged(const DefaultsValue& v) {
    switch (v.kind()) {
    case DefaultsValue::Kind::Bool: return {{"bool", *v.asBool()}};
    case DefaultsValue::Kind::Int: return {{"int", *v.asInt()}};
    case DefaultsValue::Kind::Double: {
        // JSON has no infinities or NaN: a non-finite double is stored as null, which every read takes as nothing.
        double d = *v.asDouble();
        return std::isfinite(d) ? Json{{"double", d}} : Json{{"double", nullptr}};
    }
    case DefaultsValue::Kind::String: return {{"string", v.asString()->toStdString()}};
    case DefaultsValue::Kind::Data: return {{"data", v.asData()->toBase64().toStdString()}};
    case DefaultsValue::Kind::Array: return {{"array", taggedArray(*v.asArray())}};
    case DefaultsValue::Kind::Dict: return {{"dict", taggedDict(*v.asDict())}};
    }
    return nullptr;
}

[[noreturn]] void malformed(const std::string& why) { throw std::runtime_error("defaults file: " + why); }

DefaultsValue untagged(const Json& j) {
    if (!j.is_object() || j.size() != 1) malformed("a value is not a one-key kind object");
    auto first = j.begin();
    const std::string kind = first.key();
    const Json& v = first.value();
    if (kind == "bool" && v.is_boolean()) return DefaultsValue(v.get<bool>());
    if (kind == "int" && v.is_number_integer()) {
        try {
            return DefaultsValue(json::toInt(v));  // beyond 64 bits is damage, not a wrapped number
        } catch (const json::DecodeError& e) {
            malformed(e.what());
        }
    }
    // Kept as it was written (a non-finite double writes as null again), so that a later write
    // does not drop it; every read takes it as nothing.
    if (kind == "double" && v.is_null()) return DefaultsValue(std::numeric_limits<double>::quiet_NaN());
    if (kind == "double" && v.is_number()) return DefaultsValue(v.get<double>());
    if (kind == "string" && v.is_string()) return DefaultsValue(QString::fromStdString(v.get<std::string>()));
    if (kind == "data" && v.is_string()) {
        auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(v.get<std::string>()),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) malformed("bad base64 data");
        return DefaultsValue(*decoded);
    }
    if (kind == "array" && v.is_array()) {
        DefaultsValue::Array out;
        out.reserve(v.size());
        for (const auto& e : v) out.push_back(untagged(e));
        return DefaultsValue(std::move(out));
    }
    if (kind == "dict" && v.is_object()) {
        DefaultsValue::Dict out;
        for (const auto& [k, e] : v.items()) out.emplace(QString::fromStdString(k), untagged(e));
        return DefaultsValue(std::move(out));
    }
    malformed("unknown kind or wrong value for kind \"" + kind + "\"");
}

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

QByteArray encodeDefaultsFile(const std::map<QString, DefaultsValue>& values) {
    Json out = Json::object();
    for (const auto& [k, v] : values) out[k.toStdString()] = tagged(v);
    // Compact: an indented dump grows with the square of the nesting.
    return QByteArray::fromStdString(out.dump());
}

std::map<QString, DefaultsValue> decodeDefaultsFile(const QByteArray& bytes, QStringList* damaged) {
    std::vector<json::MemberText> members;
    try {
        members = json::objectMembers(bytes);
    } catch (const json::DecodeError& e) {
        malformed(e.what());
    }
    std::map<QString, DefaultsValue> values;
    std::map<QString, QByteArray> unreadable;
    for (json::MemberText& member : members) {
        const QString key = QString::fromStdString(member.key);
        try {
            // Bounded nesting keeps the recursive reading safe.
            values.insert_or_assign(key, untagged(json::parse(member.value)));
            unreadable.erase(key);
        } catch (const std::exception& e) {
            values.erase(key);
            unreadable.insert_or_assign(key, std::move(member.value));
            if (damaged) *damaged << QStringLiteral("\"%1\" (%2)").arg(key, QString::fromUtf8(e.what()));
        }
    }
    // Only these values are lost to the program; their text is kept as a record's is, over an
    // earlier copy wherever that stood in the file.
    for (auto& [key, text] : unreadable) values.insert_or_assign(stored::corruptKey(key), DefaultsValue(std::move(text)));
    return values;
}

Defaults& Defaults::shared() {
    static Defaults* instance = [] {
        auto* d = new Defaults(defaultPath());
        d->load();
        if (auto* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, d, &Defaults::flush);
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

Defaults::~Defaults() { flush(); }

void Defaults::load() {
    removeInterruptedWrites();
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        // Only a missing file means a first start; any other failure leaves the file alone.
        if (QFileInfo(path_).exists() || QFileInfo(path_).isSymLink())
            refuseWrites(QStringLiteral("it cannot be read: %1").arg(file.errorString()));
        return;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return refuseWrites(QStringLiteral("it cannot be read: %1").arg(file.errorString()));
    file.close();
    try {
        QStringList damaged;
        values_ = decodeDefaultsFile(bytes, &damaged);
        for (const QString& value : damaged)
            logLine(QStringLiteral("Nimbrelune: settings value %1 unreadable, kept under its key plus \"_corrupt\"")
                        .arg(value));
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
    scheduleWrite();
    emit changed(key);
}

void Defaults::remove(const QString& key) {
    if (values_.erase(key) == 0) return;
    scheduleWrite();
    emit changed(key);
}

void Defaults::scheduleWrite() {
    if (path_.isEmpty()) return;
    dirty_ = true;
    if (writeScheduled_) return;
    writeScheduled_ = true;
    // Without an event loop (command-line modes) the write waits for flush() or destruction.
    if (QCoreApplication::instance())
        QTimer::singleShot(0, this, [this] {
            writeScheduled_ = false;
            flush();
        });
}

void Defaults::flush() {
    if (!dirty_ || path_.isEmpty() || !writable_) return;
    if (writeFile()) dirty_ = false;
}

bool Defaults::writeFile() {
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        logLine(QStringLiteral("Nimbrelune: cannot write settings file %1: %2").arg(path_, file.errorString()));
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(encodeDefaultsFile(values_));
    if (!file.commit()) {
        logLine(QStringLiteral("Nimbrelune: cannot write settings file %1: %2").arg(path_, file.errorString()));
        return false;
    }
    return true;
}

}  // namespace nb
