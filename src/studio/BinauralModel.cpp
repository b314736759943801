/*
 * Keeps the mode and the narration apart from the stored session and joins them only when a full
 * configuration is asked for. Both setters ignore an unchanged value, so their signals mean a real
 * change. The caption reads the same stored session and mode, so it follows the latest settings.
 */
#include "studio/BinauralModel.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace nb {

void BinauralModel::setGenMode(GeneratorMode mode) {
    if (genMode_ == mode) return;
    genMode_ = mode;
    emit genModeChanged();
}

void BinauralModel::setPendingNarration(std::shared_ptr<NarrationTrack> track) {
    if (pendingNarration_ == track) return;
    pendingNarration_ = std::move(track);
    emit pendingNarrationChanged();
}

BinauralConfig BinauralModel::config() const {
    BinauralConfig c = session_;
    // Overwrites whatever mode and narration the stored session carries; session_ itself stays as
    // set.
    c.mode = genMode_ == GeneratorMode::binaural ? ToneMode::binaural : ToneMode::isochronic;
    c.narration = pendingNarration_;
    return c;
}

QString BinauralModel::fmtHz(double hz) {
    const double rounded = std::round(hz * 100) / 100;  // std::round takes halves away from zero
    // 10.004 becomes 10 and prints as "10"; 7.826 becomes 7.83 and goes on to the next line. The
    // bound keeps the cast within qint64, and infinity fails it.
    if (rounded == std::floor(rounded) && std::abs(rounded) < 1e15) return QString::number(qint64(rounded));
    return QString::number(rounded, 'g', QLocale::FloatingPointShortest);
}

QString BinauralModel::summary() const {
    const QString band = Bands::forFreq(session_.beatFreq).name;
    const QString beat = fmtHz(session_.beatFreq), carrier = fmtHz(session_.carrier);
    QString line = genMode_ == GeneratorMode::binaural
                       ? band + " · " + beat + " Hz beat · " + carrier + " Hz carrier"
                       : band + " · " + beat + " Hz isochronic pulse · " + carrier + " Hz tone";
    auto joined = [](const std::set<std::string>& ids) {  // a std::set is already in ascending order
        QStringList names;
        for (const std::string& id : ids) names << QString::fromStdString(id);
        return names.join(QStringLiteral(", "));
    };
    if (!session_.ambiences.empty()) line += " · " + joined(session_.ambiences);
    if (!session_.layers.empty()) line += " + " + joined(session_.layers);
    return line;
}

}  // namespace nb
