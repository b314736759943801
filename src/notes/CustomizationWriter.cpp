#include "notes/CustomizationWriter.h"

#include "platform/StoredRecord.h"

#include <QHash>

#include <limits>
#include <optional>
#include <utility>

namespace nb {

namespace {

// The stored list of notes, remembering whether any note or line was stored without an id
// (it gets a new one, which must be written back so that whatever refers to it keeps it).
struct StoredNotes {
    std::vector<WallNote> notes;
    bool assignedIds = false;

    static StoredNotes fromJson(const json::Json& j) {
        if (!j.is_array()) throw json::DecodeError("expected an array of notes");
        StoredNotes stored;
        stored.notes.reserve(j.size());
        for (const auto& e : j) stored.notes.push_back(WallNote::fromJson(e, &stored.assignedIds));
        return stored;
    }
    json::Json toJson() const { return json::encode(notes); }
};

// An array of integers (each within int range) as a set; anything else is nothing.
std::optional<std::set<int>> intSet(const DefaultsValue& value) {
    const DefaultsValue::Array* array = value.asArray();
    if (!array) return std::nullopt;
    std::set<int> out;
    for (const DefaultsValue& e : *array) {
        const std::int64_t* v = e.asInt();
        if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return std::nullopt;
        out.insert(int(*v));
    }
    return out;
}

std::optional<int> designInRange(const DefaultsValue& value) {
    const std::int64_t* design = value.asInt();
    if (!design || *design < 1 || *design > 6) return std::nullopt;
    return int(*design);
}

DefaultsValue intArray(const std::set<int>& values) {
    DefaultsValue::Array array;
    for (int v : values) array.emplace_back(v);
    return array;
}

}  // namespace

CustomizationWriter::CustomizationWriter(Defaults& defaults, NotificationHub& hub) : defaults_(defaults), hub_(hub) {
    load();
}

void CustomizationWriter::load() {
    // A value that cannot be taken as it stands is set aside before the first save replaces it.
    bool assignedIds = false;
    SavedCustomization& s = saved_;
    if (auto stored = stored::record<StoredNotes>(defaults_, notesKey, notesBound)) {
        s.notes = std::move(stored->notes);
        assignedIds = stored->assignedIds;
    }
    s.sceneParams =
        stored::record<std::map<int, SceneParams>>(defaults_, sceneParamsKey).value_or(std::map<int, SceneParams>{});
    s.lightNetworkEnabled = stored::lenientBoolean(defaults_, lightNetworkKey).value_or(false);
    s.lightNetworkDesign =
        stored::read(defaults_, lightNetworkDesignKey, {DefaultsValue::Kind::Int}, designInRange).value_or(1);
    s.cornerLightningEnabled = stored::lenientBoolean(defaults_, cornerLightningKey).value_or(false);
    s.audioReactEnabled = stored::boolean(defaults_, audioReactKey).value_or(true);
    s.audioReactDepth = stored::number(defaults_, audioReactDepthKey).value_or(1.0);
    s.manualNetworkEdges =
        stored::record<std::vector<ManualEdge>>(defaults_, manualEdgesKey).value_or(std::vector<ManualEdge>{});
    s.excludedScenes =
        stored::read(defaults_, excludedScenesKey, {DefaultsValue::Kind::Array}, intSet).value_or(std::set<int>{});
    s.hiddenPacks =
        stored::read(defaults_, hiddenPacksKey, {DefaultsValue::Kind::Array}, intSet).value_or(std::set<int>{});

    // Encoded once here, so that the first change among many notes encodes only what it changed.
    // New ids must reach storage before anything binds to them; nothing else is written and
    // nothing is announced, since nothing changed for the user.
    const std::optional<QByteArray> bytes = encodedNotes();
    if (assignedIds && bytes) defaults_.set(notesKey, *bytes);
}

std::optional<QByteArray> CustomizationWriter::encodedNotes() {
    const std::vector<WallNote>& notes = saved_.notes;
    std::vector<EncodedNote> before = std::exchange(encodedNotes_, {});
    std::vector<bool> taken(before.size(), false);
    std::optional<QHash<QUuid, std::size_t>> byId;  // made when a note is not where it was
    bool unchanged = notes.size() == before.size() && !notesBytes_.isNull();
    bool inPlace = unchanged;         // every note where it was, some edited there
    std::vector<std::size_t> edited;  // those, in order
    encodedNotes_.reserve(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        std::optional<std::size_t> kept;
        if (i < before.size() && !taken[i] && identical(before[i].note, notes[i])) {
            kept = i;
        } else if (i < before.size() && before[i].note.id == notes[i].id) {
            unchanged = false;  // the note edited where it stands: encoded again
            edited.push_back(i);
        } else {
            unchanged = false;
            inPlace = false;
            if (!byId) {
                byId.emplace();
                for (std::size_t k = 0; k < before.size(); ++k) byId->insert(before[k].note.id, k);  // the last wins
            }
            const auto found = byId->constFind(notes[i].id);
            if (found != byId->cend() && !taken[*found] && identical(before[*found].note, notes[i])) kept = *found;
        }
        if (kept) {
            taken[*kept] = true;
            encodedNotes_.push_back(std::move(before[*kept]));
            continue;
        }
        std::optional<QByteArray> bytes = encodeNote(notes[i]);
        if (!bytes) {  // kept out of storage: the next save encodes every note again
            encodedNotes_.clear();
            notesBytes_ = QByteArray();
            return std::nullopt;
        }
        encodedNotes_.push_back({notes[i], std::move(*bytes)});
    }
    if (unchanged) return notesBytes_;
    notesBytes_ = inPlace ? spliced(before, edited) : joined();
    return notesBytes_;
}

QByteArray CustomizationWriter::joined() const {
    qsizetype size = 2 + qsizetype(encodedNotes_.size());
    for (const EncodedNote& e : encodedNotes_) size += e.bytes.size();
    QByteArray out;
    out.reserve(size);
    out += '[';
    for (std::size_t i = 0; i < encodedNotes_.size(); ++i) {
        if (i > 0) out += ',';
        out += encodedNotes_[i].bytes;
    }
    out += ']';
    return out;
}

QByteArray CustomizationWriter::spliced(const std::vector<EncodedNote>& before, const std::vector<std::size_t>& edited) const {
    // The last bytes with the edited notes' texts put in where theirs stood: a few copies of long runs
    // rather than one append per note.
    qsizetype size = notesBytes_.size();
    for (std::size_t i : edited) size += encodedNotes_[i].bytes.size() - before[i].bytes.size();
    QByteArray out;
    out.reserve(size);
    qsizetype copied = 0, start = 1;  // in the last bytes: what is copied so far, where note i starts
    auto next = edited.begin();
    for (std::size_t i = 0; i < encodedNotes_.size() && next != edited.end(); ++i) {
        const bool isEdited = *next == i;
        const qsizetype length = (isEdited ? before[i] : encodedNotes_[i]).bytes.size();
        if (isEdited) {
            out.append(notesBytes_.constData() + copied, start - copied);
            out += encodedNotes_[i].bytes;
            copied = start + length;
            ++next;
        }
        start += length + 1;
    }
    out.append(notesBytes_.constData() + copied, notesBytes_.size() - copied);
    return out;
}

void CustomizationWriter::write(const QString& key, DefaultsValue value) {
    const std::optional<DefaultsValue> stored = defaults_.value(key);
    if (stored && *stored == value) return;
    defaults_.set(key, std::move(value));
}

void CustomizationWriter::save() {
    const SavedCustomization& s = saved_;
    if (auto bytes = encodedNotes()) write(notesKey, *bytes);
    if (auto bytes = encodeSceneParams(s.sceneParams)) write(sceneParamsKey, *bytes);
    write(lightNetworkKey, s.lightNetworkEnabled);
    write(lightNetworkDesignKey, s.lightNetworkDesign);
    write(cornerLightningKey, s.cornerLightningEnabled);
    write(audioReactKey, s.audioReactEnabled);
    write(audioReactDepthKey, s.audioReactDepth);
    write(manualEdgesKey, encodeManualEdges(s.manualNetworkEdges));
    write(excludedScenesKey, intArray(s.excludedScenes));
    write(hiddenPacksKey, intArray(s.hiddenPacks));
    hub_.post(notify::customizationChanged);
}

}  // namespace nb
