#pragma once

#include "TestGIF.h"
#include "app/model/AppState.h"
#include "app/model/CaptureKey.h"
#include "core/AppSettings.h"
#include "platform/defaults/UserDefaults.h"
#include "support/FakeCaptureEnvironment.h"
#include "support/FakeTextRecognizer.h"
#include "support/TemporaryDataHome.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace glimplet {

// A capture library on disk for the shell's views: image files in a temporary captures folder, with labels,
// text and stacks stored before the model starts, so no analysis runs unless a test asks for one.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override { QDir().mkpath(home.capturesFolder()); }

    QString capturePath(const QString& name) const { return home.capturesFolder() + QLatin1Char('/') + name; }

    // Writes a capture into the captures folder; later calls are newer. GIF names get a real one-frame GIF.
    QUrl write(const QString& name, QSize size = { 40, 30 }, QColor colour = Qt::darkCyan)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = capturePath(name);
        const QByteArray format = QFileInfo(name).suffix().toLower() == "gif" ? "GIF" : "PNG";
        if (format == "GIF") {
            // Qt reads GIF but does not write it: the smallest valid one-pixel GIF.
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs="));
        } else {
            EXPECT_TRUE(image.save(path, format));
        }
        // Distinct, increasing times so "newest first" is the order of writing also where the file
        // system keeps no creation time.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(m_written++), QFileDevice::FileModificationTime);
        m_stamped.insert(QFileInfo(path).absoluteFilePath());
        return QUrl::fromLocalFile(path);
    }

    static QUrl writePNG(const QString& path, QSize size = { 40, 30 }, QColor colour = Qt::red)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path, "PNG"));
        return QUrl::fromLocalFile(path);
    }

    static QUrl writeGIF(const QString& path, QSize size = { 20, 10 }, int frames = 3)
    {
        return writeTestGIF(path, size, frames);
    }

    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    void store(const QString& name, QStringList labels, QStringList suggestions = {}, QString text = {})
    {
        m_metadata.insert(captureKey(QUrl::fromLocalFile(capturePath(name))),
            CaptureMetadata { std::move(labels), std::move(suggestions), std::move(text) });
        CaptureMetadataStore(defaults, nullptr).save(m_metadata);
    }

    void stack(const QStringList& names)
    {
        const QUuid id = QUuid::createUuid();
        CaptureStackStore stacks(defaults);
        for (const QString& name : names)
            stacks.assign(QUrl::fromLocalFile(capturePath(name)), id);
    }

    AppState& state()
    {
        if (!m_state) {
            // The library orders by creation time. Files written by write() in one test are a moment apart,
            // so their order comes from the modification times write() set instead.
            auto service = std::make_unique<CaptureService>(
                settings, captureFakes.environment(), captureFakes.overlays);
            service->setBirthTimeReader([this](const QFileInfo& info) {
                return m_stamped.contains(info.absoluteFilePath()) ? QDateTime() : info.birthTime();
            });
            m_state = std::make_unique<AppState>(settings,
                std::make_unique<CaptureMetadataStore>(defaults, recognizer),
                std::make_unique<CaptureStackStore>(defaults), std::move(service));
        }
        return *m_state;
    }

    CaptureItem item(const QString& name)
    {
        for (const CaptureItem& item : state().captures()) {
            if (QFileInfo(item.url.path()).fileName() == name)
                return item;
        }
        ADD_FAILURE() << "no capture " << name.toStdString();
        return {};
    }

    // Adds the capture to the library and lets its analysis finish, so nothing runs after the test.
    CaptureItem add(const QUrl& url, std::optional<QUuid> stack = std::nullopt)
    {
        const int before = recognizer->callCount();
        const CaptureItem item = state().addCapture(url, stack);
        EXPECT_TRUE(QTest::qWaitFor([&] { return recognizer->callCount() > before; }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return recognizer->pendingCount() == 0; }, 5000));
        return item;
    }

    // Waits until `count` recognitions have run in all and none is held, then lets their results land.
    void waitForAnalyses(int count)
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return recognizer->callCount() >= count && recognizer->pendingCount() == 0; }, 5000));
        QTest::qWait(10);
    }

    static QStringList namesOf(const QList<CaptureItem>& items)
    {
        QStringList names;
        for (const CaptureItem& item : items)
            names.append(QFileInfo(item.url.path()).fileName());
        return names;
    }

    TemporaryDataHome home;
    UserDefaults defaults { QString() };
    AppSettings settings { defaults };
    std::shared_ptr<FakeTextRecognizer> recognizer = std::make_shared<FakeTextRecognizer>();
    FakeCaptureEnvironment captureFakes;

private:
    QMap<QString, CaptureMetadata> m_metadata;
    QSet<QString> m_stamped;
    std::unique_ptr<AppState> m_state;
    int m_written = -1000;
};

} // namespace glimplet
