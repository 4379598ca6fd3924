#include "toolkit/FittingCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>

#include "toolkit/FontSetup.h"

namespace tkx::toolkit {
namespace {

// The file: the fingerprint of the font setup on its first line, then a question and its answer
// per line, separated by a TAB (questions and answers never hold a TAB or a line break).
}  // namespace

QString RememberedFittingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/Varnex/tkx40cfg-fonts");
}

namespace {

struct Remembered {
    QHash<QString, QString> answers;
    bool loaded = false;
};

Remembered& Cache() {
    static Remembered cache;
    if (cache.loaded) return cache;
    cache.loaded = true;
    if (FontSetupFingerprint().isEmpty()) return cache;
    QFile file(RememberedFittingsPath());
    if (!file.open(QIODevice::ReadOnly)) return cache;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Answers found under another font setup are dropped: measuring now could give others.
    if (lines.isEmpty() || lines.front() != FontSetupFingerprint()) return cache;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype tab = lines[i].indexOf('\t');
        if (tab < 0) continue;
        cache.answers.insert(QString::fromUtf8(lines[i].left(tab)),
                             QString::fromUtf8(lines[i].mid(tab + 1)));
    }
    return cache;
}

bool Storable(const QString& text) {
    return !text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')) &&
           !text.contains(QLatin1Char('\r'));
}

}  // namespace

std::optional<QString> RememberedFitting(const QString& question) {
    const Remembered& cache = Cache();
    if (const auto it = cache.answers.constFind(question); it != cache.answers.constEnd()) {
        return *it;
    }
    return std::nullopt;
}

void ReloadRememberedFittings() { Cache() = {}; }

void RememberFitting(const QString& question, const QString& answer) {
    if (!Storable(question) || !Storable(answer) || FontSetupFingerprint().isEmpty()) return;
    Remembered& cache = Cache();
    cache.answers.insert(question, answer);
    const QString path = RememberedFittingsPath();
    QDir().mkpath(QFileInfo(path).path());
    // Written whole into a new file renamed over the old one: another window starting meanwhile
    // reads the old cache or the new one, never half of one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    QByteArray text = FontSetupFingerprint() + '\n';
    for (auto it = cache.answers.constBegin(); it != cache.answers.constEnd(); ++it) {
        text += it.key().toUtf8() + '\t' + it.value().toUtf8() + '\n';
    }
    file.write(text);
    file.commit();
}

}  // namespace tkx::toolkit
