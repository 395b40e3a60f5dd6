#pragma once

#include "characters/service/CharacterPackFailure.h"
#include "platform/json/Json.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <expected>
#include <optional>

namespace glimplet {

// The stored state of the character library ("library.json"): the saved characters, their pose packs and
// the one pending generation. Plain values: a copy shares nothing with the original.
//
// Every record is one JSON object keyed by the field names. Optional fields are written only when they
// hold a value and read as absent when missing or null; every other field is required, and a missing
// required key or a value of the wrong kind makes the whole document unreadable. Unknown keys are dropped.

using CharacterOptionMap = QMap<QString, QString>;

// An option map as a JSON object of strings.
QJsonObject characterOptionMapJson(const CharacterOptionMap& map);

struct CharacterPackImage {
    QString assetID; // file name in the library folder
    QString pose;
    std::optional<qint64> poseContractVersion;

    QJsonObject toJson() const;
    static JsonResult<CharacterPackImage> fromJson(const QJsonObject& object, const QString& path = {});
};

struct CharacterPackVersion {
    QString id;
    std::optional<QString> name;
    qint64 revision = 0;
    CharacterOptionMap settings;
    QList<CharacterPackImage> images;
    QString referenceFile;

    QJsonObject toJson() const;
    static JsonResult<CharacterPackVersion> fromJson(const QJsonObject& object, const QString& path = {});
};

struct CharacterPackResult {
    QString id;
    QString versionID;
    QList<CharacterPackImage> images;
    std::optional<qint64> poseVersion;

    QJsonObject toJson() const;
    static JsonResult<CharacterPackResult> fromJson(const QJsonObject& object, const QString& path = {});
};

struct CharacterPackOperation {
    QString id;
    QString kind; // "preview", "pack", "stickers", "replacement"; "expressive" and "emoji" from older files
    QString status; // "ready", "running", "paused", "failed"
    qint64 total = 0;
    std::optional<QString> error;
    QString referenceFile;
    std::optional<QString> baseVersionID;
    CharacterOptionMap settings;
    CharacterOptionMap changes;
    bool photoChanged = false;
    QList<CharacterPackImage> images;
    bool isRevision = false;
    std::optional<QString> requestID;
    std::optional<qint64> poseVersion;
    std::optional<qint64> initialImageCount;
    std::optional<QList<qint64>> additionalServiceIndices;
    std::optional<QStringList> additionalPoseNames;
    std::optional<QString> replacementAssetID;

    // The pose name of the image at `index`, and the service index to request for it; nullopt for an
    // index the operation never asks for.
    std::optional<QString> poseName(qint64 index) const;
    std::optional<qint64> serviceIndex(qint64 index) const;

    QJsonObject toJson() const;
    static JsonResult<CharacterPackOperation> fromJson(const QJsonObject& object, const QString& path = {});
};

struct CharacterPackState {
    std::optional<QString> selectedVersionID;
    QList<CharacterPackVersion> versions;
    std::optional<QList<CharacterPackResult>> packs;
    std::optional<CharacterPackResult> pack;
    std::optional<CharacterPackOperation> operation;

    // No selection, no characters, no packs, no operation.
    static const CharacterPackState& empty();

    // The saved character named by selectedVersionID, if any.
    std::optional<CharacterPackVersion> selectedVersion() const;
    // `packs` in order, then `pack` when no entry of `packs` has its id.
    QList<CharacterPackResult> allPacks() const;
    // The last of allPacks() that belongs to the selected character.
    std::optional<CharacterPackResult> selectedPack() const;

    // The state operations. Each changes the state in place or fails with the message for the user, leaving
    // it as it was (beginStickerUpdate keeps the selection it made before its later checks).
    std::expected<void, CharacterPackFailure> beginGeneration(bool packRequested,
        const std::optional<QString>& photoFile, const CharacterOptionMap& changes, bool freshPhoto);
    std::expected<void, CharacterPackFailure> appendGeneratedImage(const CharacterPackImage& image);
    std::expected<void, CharacterPackFailure> deleteVersion(const QString& id);
    std::expected<void, CharacterPackFailure> selectVersion(const QString& id);
    std::expected<void, CharacterPackFailure> beginStickerUpdate(const std::optional<QString>& id);
    std::expected<void, CharacterPackFailure> beginStickerReplacement(
        const QString& assetID, const QString& id);

    QJsonObject toJson() const;
    static JsonResult<CharacterPackState> fromJson(const QJsonObject& object, const QString& path = {});

    // The whole file: pretty-printed with sorted keys, and back.
    JsonResult<QByteArray> encode() const;
    static JsonResult<CharacterPackState> decode(const QByteArray& bytes);
};

} // namespace glimplet
