#pragma once

#include "characters/service/CharacterPackFailure.h"
#include "characters/service/CharacterPackState.h"

#include <QByteArray>
#include <QString>
#include <expected>
#include <optional>

namespace glimplet {

// Holds the library lock from a successful CharacterPackLibrary::lock until it is destroyed or released.
class CharacterPackLibraryLock {
public:
    CharacterPackLibraryLock() = default;
    explicit CharacterPackLibraryLock(int descriptor)
        : m_descriptor(descriptor)
    { }
    CharacterPackLibraryLock(CharacterPackLibraryLock&& other) noexcept;
    CharacterPackLibraryLock& operator=(CharacterPackLibraryLock&& other) noexcept;
    ~CharacterPackLibraryLock() { release(); }

    bool isHeld() const { return m_descriptor >= 0; }
    // Unlocks, then closes the descriptor.
    void release();

private:
    int m_descriptor = -1;
};

template <typename T> using CharacterLibraryResult = std::expected<T, CharacterPackFailure>;

// The character library folder: its lock, its state file, and every file written into it, atomically and
// readable by the owner only. Nothing here deletes a file of the library.
class CharacterPackLibrary {
public:
    static constexpr const char* kStateFileName = "library.json";
    static constexpr const char* kLockFileName = "library.lock";

    // "Glimplet/CharacterPacks" in the user's data folder.
    static QString defaultRoot();

    explicit CharacterPackLibrary(std::optional<QString> root = std::nullopt);

    const QString& root() const { return m_root; }

    // Creates the folder and its missing parents with mode 0700; an existing folder stays as it is.
    CharacterLibraryResult<void> ensureRoot() const;

    // Takes the library lock without waiting. Fails when another process, or another descriptor of this
    // one, holds it.
    CharacterLibraryResult<CharacterPackLibraryLock> lock() const;

    // Writes the state file, pretty-printed with sorted keys.
    CharacterLibraryResult<void> save(const CharacterPackState& state) const;

    // Writes one file of the library atomically, mode 0600.
    CharacterLibraryResult<void> write(const QByteArray& bytes, const QString& name) const;

    // The path of a library file, refusing names that could reach outside the folder.
    CharacterLibraryResult<QString> fileURL(const QString& name) const;
    static bool isValidFileName(const QString& name);

    // The stored state: the empty state when there is no state file; normalised after reading.
    // A file that cannot be read or decoded is an error and is left as it is.
    std::expected<CharacterPackState, QString> loadState() const;

    // Brings the pose labels of images stored by earlier releases up to date, in memory only.
    void normalize(CharacterPackState& state) const;

private:
    QString m_root;
};

} // namespace glimplet
