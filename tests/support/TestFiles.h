#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace glimplet {

// Writes `bytes` to `name` inside `dir` and returns the path; a failure to write fails the test.
inline QString writeTestFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    EXPECT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
    return path;
}

// A user defaults file in `dir` that holds `key` with a value given as its JSON text, the way the file
// stores it (plain JSON, or a tagged object such as {"data": "<Base64>"}), so that a test can start from a
// value of any kind, as a hand-edited file or an older version would leave it. Returns the path.
inline QString defaultsFileWith(const QTemporaryDir& dir, const QString& key, const QByteArray& jsonValue)
{
    return writeTestFile(dir, QStringLiteral("defaults.json"), "{\"" + key.toUtf8() + "\": " + jsonValue + "}");
}

// The names of the files in `folder`, hidden ones included, in name order.
inline QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace glimplet
